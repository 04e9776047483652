// tessaloom-qc: the check for digitizing errors from the command line. Reads
// a landmark file (TPS or CSV, as tessaloom-convert reads them), superimposes
// the sample and writes the flagged landmarks as CSV on standard output.
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <span>
#include <vector>

#include "multivariate/gpa.h"
#include "multivariate/landmark_outliers.h"
#include "platform/files/errors.h"
#include "platform/files/files.h"
#include "platform/displays/progress_line.h"
#include "platform/machine/worker_pool.h"
#include "tools/convert/csv_reader.h"
#include "tools/convert/import_checks.h"
#include "tools/convert/tps_reader.h"
#include "tools/tool_exit.h"

namespace {

constexpr const char* kUsage =
    "Usage: tessaloom-qc FILE [--cutoff X] [--method resistant|ls] [--gpa OUT.csv] [--threads N]\n"
    "\n"
    "Superimposes the specimens of FILE (a .csv file with the header\n"
    "specimen,landmark,x,y; any other file is read as TPS) and writes the\n"
    "landmarks whose residual lies beyond the landmark's median plus X times\n"
    "its scaled median absolute deviation, as CSV on standard output:\n"
    "specimen,landmark,residual,score,swapped_with, highest score first.\n"
    "\n"
    "  --cutoff X        how many scaled deviations above the median (default 5)\n"
    "  --method M        resistant (default) or ls (least squares)\n"
    "  --gpa OUT.csv     also write the superimposed coordinates to OUT.csv\n"
    "                    (specimen,landmark,x,y)\n"
    "  --threads N       processors to use (default: all)\n"
    "  --help            show this text\n"
    "  --version         show the version\n"
    "\n"
    "Exit status: 0 the check was made (whether or not anything is flagged);\n"
    "2 bad usage, unreadable or unfit input, or an output not written.\n";

int UsageError(const std::string& message) { return tl::ToolUsageError("tessaloom-qc", message); }

int Failure(const std::string& message) { return tl::ToolFailure("tessaloom-qc", message); }

// Ignores case, so DATA.CSV counts as CSV too. The length test comes first because size() - 4
// would wrap around for a shorter name.
bool EndsWithCsv(const std::string& s) {
  if (s.size() < 4) return false;
  std::string e = s.substr(s.size() - 4);
  for (char& c : e) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return e == ".csv";
}

// The whole text must be a number: "5x" fails because strtod stops before the end, and empty text
// is refused separately since there *end is already 0. The isfinite test refuses "inf", "nan" and
// overflowing text such as 1e999. `out` is overwritten even when the result is false.
bool ParseNumber(const std::string& text, double& out) {
  char* end = nullptr;
  out = std::strtod(text.c_str(), &end);
  return !text.empty() && end && *end == 0 && std::isfinite(out);
}

// Ten significant digits; even with sign and a three-digit exponent the text fits easily in the
// buffer.
std::string Number(double v) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.10g", v);
  return buf;
}

// The values that hold when no option is given. An empty `gpa` means no coordinate file, and
// `threads` 0 means the whole pool.
struct Options {
  std::string input, gpa;
  double cutoff = 5;
  tl::GpaMethod method = tl::GpaMethod::kResistant;
  int threads = 0;
};

// Runs the check from reading to writing and returns the exit status. The flagged rows go to
// standard output last, after every other step that can fail, so a refused input or an unwritten
// --gpa file leaves standard output empty.
int Check(const Options& o) {
  std::string error;
  const auto text = tl::ReadWholeFile(o.input, &error);
  if (!text) return Failure(error);
  tl::LandmarkInput in = EndsWithCsv(o.input) ? tl::ReadLandmarkCsv(*text) : tl::ReadTps(*text);
  // Only the first problem is reported, with the file name and its line in front.
  if (!in.problems.empty())
    return Failure(o.input + ":" + std::to_string(in.problems.front().line) + ": " + in.problems.front().text);
  if (in.specimens.empty()) return Failure(o.input + ": no specimen");
  const size_t k = in.specimens.front().landmarks.size();
  // Each specimen is prepared before its landmarks are counted, and the first to be refused or to
  // differ from k ends the run. The packing below relies on this: it reads exactly k landmarks
  // from each specimen.
  for (tl::Specimen& s : in.specimens) {
    tl::PrepareSpecimen(s, {});
    if (!s.refusals.empty())
      return Failure(o.input + ":" + std::to_string(s.refusals.front().line) + ": specimen " +
                     tl::SpecimenLabel(s) + ": " + s.refusals.front().text);
    if (s.landmarks.size() != k)
      return Failure(o.input + ":" + std::to_string(s.line) + ": specimen " + tl::SpecimenLabel(s) + " has " +
                     std::to_string(s.landmarks.size()) + " landmarks, the first " + std::to_string(k) +
                     ": a sample has one count");
  }
  const int n = static_cast<int>(in.specimens.size());
  // Each specimen takes 2k consecutive values, all its x and then all its y. With k = 3, the
  // second landmark (j = 1) of the second specimen (i = 1) has x at 1*6 + 1 = 7 and y at 7 + 3 =
  // 10.
  std::vector<double> data(static_cast<size_t>(n) * 2 * k);
  for (int i = 0; i < n; ++i)
    for (size_t j = 0; j < k; ++j) {
      data[i * 2 * k + j] = in.specimens[i].landmarks[j].x;
      data[i * 2 * k + k + j] = in.specimens[i].landmarks[j].y;
    }
  // The view points into `data`, which must stay alive and unresized until the outliers have been
  // found.
  tl::SampleView sample{data.data(), static_cast<int>(k), n};
  if (std::string problem = tl::SampleProblem(sample); !problem.empty()) {
    // The problem text counts specimens from 1, while the user knows them by their labels. In
    // "specimen 3 ..." the number starts 9 characters after `at`, atoi gives 3, so i = 2, and the
    // text is kept from the space after the number. A number outside the sample leaves the message
    // as it was.
    const size_t at = problem.find("specimen ");
    if (at != std::string::npos) {
      // Name the specimen as the file does.
      const int i = std::atoi(problem.c_str() + at + 9) - 1;
      if (i >= 0 && i < n) problem = problem.substr(0, at) + "specimen " + tl::SpecimenLabel(in.specimens[i]) +
                                     problem.substr(problem.find(' ', at + 9));
    }
    return Failure(o.input + ": " + problem);
  }

  tl::WorkerPool& pool = tl::WorkerPool::Shared();
  // A request larger than the pool is cut down to the pool's size.
  const int threads = o.threads > 0 ? std::min(o.threads, pool.Threads()) : pool.Threads();
  tl::GpaOptions g;
  g.pieces = [&](int count, const tl::PieceBody& body) { pool.For(count, 1, threads, body); };
  tl::ProgressLine progress;
  // Counts landmarks over the whole sample: 1000 specimens of 100 landmarks just reach the limit.
  // Below it no progress callback is set.
  const bool longInput = static_cast<long>(n) * static_cast<long>(k) >= 100000;
  if (longInput && progress.Shown())
    g.progress = [&](int it, double change) {
      progress.Show("tessaloom-qc: superimposing, iteration " + std::to_string(it) + ", change " + Number(change));
    };
  tl::GpaResult r;
  try {
    r = tl::SuperimposeSample(sample, o.method, g);
  } catch (const std::runtime_error& e) {
    return Failure(o.input + ": " + e.what());
  }
  // Ended before the warning below, which goes to standard error.
  progress.End();
  // Not settling is only a warning: the last result is still used for the flags and the status
  // stays 0.
  if (!r.converged)
    std::fprintf(stderr, "tessaloom-qc: warning: the superimposition did not settle in %d iterations\n",
                 r.iterations);
  const tl::OutlierReport report = tl::FindLandmarkOutliers(sample, r, o.method, o.cutoff);

  if (!o.gpa.empty()) {
    // The superimposed coordinates are read with the same layout as `data`, x in the first k
    // values of a specimen and y in the next k. Landmarks are numbered from 1 in the file.
    std::string csv = "specimen,landmark,x,y\n";
    for (int i = 0; i < n; ++i)
      for (size_t j = 0; j < k; ++j)
        csv += tl::CsvField(tl::SpecimenLabel(in.specimens[i])) + "," + std::to_string(j + 1) + "," +
               Number(r.rotated[i * 2 * k + j]) + "," + Number(r.rotated[i * 2 * k + k + j]) + "\n";
    try {
      tl::WriteFileAtomically(o.gpa, std::span(reinterpret_cast<const uint8_t*>(csv.data()), csv.size()), TL_HERE);
    } catch (const tl::RunError& e) {
      return Failure(o.gpa + ": not written (DOS error " + std::to_string(e.code) + ")");
    }
  }
  // Landmark indexes count from 0 inside and from 1 in the output, so index 4 is written as 5. A
  // negative swappedWith leaves the last field empty. An infinite score is spelled "Inf" here,
  // because printf would write "inf".
  std::string out = "specimen,landmark,residual,score,swapped_with\n";
  for (const tl::LandmarkFlag& f : report.flags)
    out += tl::CsvField(tl::SpecimenLabel(in.specimens[f.specimen])) + "," + std::to_string(f.landmark + 1) + "," +
           Number(f.residual) + "," + (std::isinf(f.score) ? std::string("Inf") : Number(f.score)) + "," +
           (f.swappedWith < 0 ? std::string() : std::to_string(f.swappedWith + 1)) + "\n";
  std::fwrite(out.data(), 1, out.size(), stdout);
  // Flushing now brings a failed write of buffered text to light while the exit status can still
  // report it.
  if (std::fflush(stdout) != 0) return Failure("standard output: write failed");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  std::vector<std::string> args(argv + 1, argv + argc);
  for (size_t a = 0; a < args.size(); ++a) {
    const std::string& s = args[a];
    // Takes the next argument as the option's value and moves `a` past it, so the loop doesn't
    // read it again as an option or file. A value starting with '-' is taken as it stands:
    // "--cutoff -1" gets this far and is refused by the range test.
    auto value = [&](std::string& out) {
      if (a + 1 >= args.size()) return false;
      out = args[++a];
      return true;
    };
    std::string v;
    // Arguments are handled in order, so --help and --version end the run at once, but a usage
    // error in an earlier argument comes first.
    if (s == "--help") {
      std::fputs(kUsage, stdout);
      return 0;
    } else if (s == "--version") {
      std::printf("tessaloom-qc %s\n", TESSALOOM_VERSION);
      return 0;
    } else if (s == "--cutoff") {
      if (!value(v) || !ParseNumber(v, o.cutoff) || o.cutoff < 0) return UsageError("--cutoff needs a number of at least 0");
    } else if (s == "--method") {
      if (!value(v) || (v != "resistant" && v != "ls")) return UsageError("--method needs resistant or ls");
      o.method = v == "ls" ? tl::GpaMethod::kLeastSquares : tl::GpaMethod::kResistant;
    } else if (s == "--gpa") {
      if (!value(o.gpa) || o.gpa.empty()) return UsageError("--gpa needs a file name");
    } else if (s == "--threads") {
      double t = 0;
      // Comparing with the truncated value refuses fractions: 2.5 becomes 2 and differs, while
      // "4.0" and "1e1" pass.
      if (!value(v) || !ParseNumber(v, t) || t < 1 || t != static_cast<int>(t))
        return UsageError("--threads needs a whole number of at least 1");
      o.threads = static_cast<int>(t);
    } else if (s.size() > 1 && s[0] == '-') {
      // A lone "-" doesn't reach this point; it is taken as a file name.
      return UsageError("unknown option " + s);
    } else if (o.input.empty()) {
      o.input = s;
    } else {
      return UsageError("one input file only");
    }
  }
  if (o.input.empty()) return UsageError("no input file");
  return Check(o);
}
