// tessaloom-convert: landmark files of digitising programs (TPS, CSV) in and
// out of the program's shape files and list files.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "csv_reader.h"
#include "ids_file.h"
#include "landmark_writer.h"
#include "list_file.h"
#include "platform/files/errors.h"
#include "platform/files/file_writer.h"
#include "platform/files/files.h"
#include "shape_names.h"
#include "shapes/list_file_format.h"
#include "shapes/shape_codec.h"
#include "import_checks.h"
#include "text_lines.h"
#include "tps_reader.h"
#include "tools/tool_exit.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kUsage =
    "Usage: tessaloom-convert import FILE.tps [--list NAME] [--scale] [--missing-negative] [--force]\n"
    "       tessaloom-convert import FILE.csv [--list NAME] [--missing-negative] [--force]\n"
    "       tessaloom-convert export NAME.LST --to FILE.tps|FILE.csv [--force]\n"
    "\n"
    "import  writes one shape file per specimen into the working directory and\n"
    "        the list NAME.LST naming them in order (NAME defaults to the base\n"
    "        name of FILE). A .csv file has the header specimen,landmark,x,y;\n"
    "        any other file is read as TPS (LM=, CURVES=/POINTS= as accent\n"
    "        points, ID=, IMAGE=, SCALE=). Shape files are named from ID=, else\n"
    "        from IMAGE=, else NAME and the specimen number, at most 8\n"
    "        characters; NAME.ids beside the list holds each name's ID\n"
    "        (lines name,ID).\n"
    "export  reads the list and its shape files and writes them as TPS or CSV\n"
    "        (chosen by the extension of --to), under the IDs of NAME.ids\n"
    "        where the list has one.\n"
    "\n"
    "  --list NAME         name of the list file to write (.LST is added)\n"
    "  --scale             multiply coordinates by the specimen's SCALE=\n"
    "  --missing-negative  refuse specimens with a negative landmark coordinate\n"
    "                      (the mark of a missing landmark)\n"
    "  --force             replace existing files instead of choosing new names\n"
    "                      (import) or refusing (the list and its .ids, and\n"
    "                      the --to file)\n"
    "  --help              show this text\n"
    "  --version           show the version\n"
    "\n"
    "Exit status: 0 everything written; 1 some specimens (or listed shape\n"
    "files) refused, the others written; 2 bad usage, unreadable input, every\n"
    "specimen refused, or an output that could not be written or would replace\n"
    "a file without --force.\n";

int UsageError(const std::string& message) { return tl::ToolUsageError("tessaloom-convert", message); }

int Failure(const std::string& message) { return tl::ToolFailure("tessaloom-convert", message); }

std::optional<std::string> ReadText(const std::string& path, std::string& error) {
  return tl::ReadWholeFile(path, &error);
}

// Writes a whole file or nothing (platform/files/file_writer.h), the name matched
// as the program matches DOS names; returns an empty string or the problem.
std::string WriteWhole(const std::string& path, std::span<const uint8_t> bytes) {
  tl::WriteProblem problem;
  if (tl::WriteWholeFile(tl::ResolveDosPath(path), bytes, &problem)) return "";
  return problem.reason;
}

std::string WriteWhole(const std::string& path, const std::string& text) {
  return WriteWhole(path, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

// The length test comes first because size() - suffix.size() would wrap around for a string
// shorter than the suffix.
bool EndsWithNoCase(const std::string& s, const std::string& suffix) {
  return s.size() >= suffix.size() && tl::UpperAscii(s.substr(s.size() - suffix.size())) == tl::UpperAscii(suffix);
}

// Names of the entries of a directory, by their upper case.
std::map<std::string, std::string> ExistingNames(const fs::path& dir) {
  // Keys are upper case so that callers can match names as DOS does, while the value keeps the
  // spelling on disk. Of two entries that differ only in case, the first one visited stays.
  std::map<std::string, std::string> names;
  std::error_code ec;
  // An empty path means the working directory, since parent_path() of a bare file name is empty. A
  // directory that cannot be opened yields no entries, as ec takes the error.
  for (const auto& entry : fs::directory_iterator(dir.empty() ? fs::path(".") : dir, ec)) {
    const std::string name = entry.path().filename().string();
    names.emplace(tl::UpperAscii(name), name);
  }
  return names;
}

std::string Where(const std::string& file, int line) {
  return line > 0 ? file + ":" + std::to_string(line) : file;
}

struct Options {
  std::string input, list, to;
  bool scale = false, missingNegative = false, force = false;
};

// Runs in three stages: read the input, settle the list and IDs paths, then prepare and write the
// specimens one at a time. The path checks come before the first write, so a clash over the list
// leaves the directory untouched. The list and IDs files come last and name only shapes that were
// written.
int Import(const Options& o) {
  std::string error;
  auto text = ReadText(o.input, error);
  if (!text) return Failure(error);
  const bool csv = EndsWithNoCase(o.input, ".csv");
  tl::LandmarkInput in = csv ? tl::ReadLandmarkCsv(*text) : tl::ReadTps(*text);
  // Lines outside any specimen count as refusals for the exit status, even when every specimen is
  // written.
  bool refusedAny = !in.problems.empty();
  for (const auto& p : in.problems) std::fprintf(stderr, "%s: %s\n", Where(o.input, p.line).c_str(), p.text.c_str());
  for (const auto& w : in.warnings)
    std::fprintf(stderr, "%s: warning: %s\n", Where(o.input, w.line).c_str(), w.text.c_str());
  if (in.specimens.empty()) return Failure(o.input + ": no specimens found");

  // The default drops directory and extension: data/wings.tps gives wings, so the list lands in
  // the working directory as wings.LST.
  std::string listName = o.list;
  if (listName.empty()) listName = fs::path(o.input).stem().string();
  std::string listPath = EndsWithNoCase(listName, ".LST") ? listName : listName + ".LST";
  const fs::path listFile(listPath);
  std::error_code ec;
  if (!listFile.parent_path().empty() && !fs::is_directory(listFile.parent_path(), ec))
    return Failure(listPath + ": no such directory " + listFile.parent_path().string());
  const auto listDirNames = ExistingNames(listFile.parent_path());
  // The comparison ignores case, so wings.lst on disk blocks WINGS.LST unless --force is given.
  if (auto old = listDirNames.find(tl::UpperAscii(listFile.filename().string())); old != listDirNames.end()) {
    if (!o.force) return Failure(old->second + " exists; use --force to replace it");
    listPath = (listFile.parent_path() / old->second).string();  // replaced under its own name
  }
  // Holds even with --force: an input that is itself the list would otherwise be overwritten by
  // the import's own result.
  if (tl::SameExistingFile(o.input, listPath)) return Failure(listPath + " is the file imported; the list goes elsewhere");
  // The IDs beside the list belong to it: refused and replaced with it.
  std::string idsPath = tl::IdsPathOf(listPath);
  if (auto old = listDirNames.find(tl::UpperAscii(fs::path(idsPath).filename().string())); old != listDirNames.end()) {
    if (!o.force) return Failure(old->second + " exists; use --force to replace it");
    idsPath = (listFile.parent_path() / old->second).string();
  }

  tl::ImportOptions check{o.scale, o.missingNegative};
  // The namer gets the names in the working directory, where shape files go, not those in
  // listDirNames. The snapshot is taken once; names handed out later are tracked by the namer
  // itself.
  tl::ShapeNamer namer(ExistingNames(fs::path(".")), o.force);
  std::vector<std::string> written;
  std::vector<std::pair<std::string, std::string>> namesAndIds;
  int refused = 0;
  // Both point into in.specimens, which keeps its size during the loop, so they remain valid for
  // the warning after it.
  const tl::Specimen* first = nullptr;
  const tl::Specimen* differing = nullptr;
  for (tl::Specimen& s : in.specimens) {
    tl::PrepareSpecimen(s, check);
    const std::string label = tl::SpecimenLabel(s);
    for (const auto& w : s.warnings)
      std::fprintf(stderr, "%s: warning: specimen %s: %s\n", Where(o.input, w.line).c_str(), label.c_str(),
                   w.text.c_str());
    // Skipping here also protects the copies below: a specimen with more than kMaxPoints landmarks
    // or accents carries a refusal and never reaches the PointSet arrays.
    if (!s.refusals.empty()) {
      for (const auto& r : s.refusals)
        std::fprintf(stderr, "%s: specimen %s: %s\n", Where(o.input, r.line).c_str(), label.c_str(), r.text.c_str());
      ++refused;
      continue;
    }
    tl::PointSet landmarks, accents;
    // Shape file points count from 1, so landmark i goes to element i + 1 and element 0 is left as
    // constructed.
    for (size_t i = 0; i < s.landmarks.size(); ++i) {
      landmarks.X[i + 1] = s.landmarks[i].x;
      landmarks.Y[i + 1] = s.landmarks[i].y;
    }
    for (size_t i = 0; i < s.accents.size(); ++i) {
      accents.X[i + 1] = s.accents[i].x;
      accents.Y[i + 1] = s.accents[i].y;
    }
    const auto bytes = tl::EncodeShapeFile(landmarks, static_cast<int>(s.landmarks.size()), accents,
                                           static_cast<int>(s.accents.size()));
    // A name is taken only after the refusals are dealt with, so refused specimens use up no
    // names.
    const std::string name = namer.Take(tl::WantedShapeName(s, listFile.stem().string()));
    // Matters with --force, where existing names count as free: an input called WING without an
    // extension could be the target of a specimen with ID WING. Stopping keeps the input intact.
    if (tl::SameExistingFile(o.input, name))
      return Failure(name + " is the file imported; stopped after " + std::to_string(written.size()) +
                     " shape files, " + listPath + " not written");
    // Shape files written so far stay on disk after a failure; the message gives their number, and
    // no list is made for them.
    if (std::string problem = WriteWhole(name, bytes); !problem.empty())
      return Failure(name + ": " + problem + "; stopped after " + std::to_string(written.size()) +
                     " shape files, " + listPath + " not written");
    written.push_back(name);
    // Pairs the final name, after shortening and renaming, with the ID as read; an empty ID is
    // stored too and is skipped again by ParseIdsFile.
    namesAndIds.emplace_back(name, s.id);
    // Only the first specimen that departs from the first written one is kept, enough for one
    // warning. With counts 12, 12, 11, 10 it is the third.
    if (!first) first = &s;
    else if (!differing && s.landmarks.size() != first->landmarks.size()) differing = &s;
  }
  // Specimens were found but each was refused, so there is nothing to list; this is status 2, not
  // 1.
  if (written.empty()) {
    std::fprintf(stderr, "tessaloom-convert: no shape file written; %s not written\n", listPath.c_str());
    return 2;
  }
  if (std::string problem = WriteWhole(listPath, tl::FormatListFile(written)); !problem.empty())
    return Failure(listPath + ": " + problem);
  if (std::string problem = WriteWhole(idsPath, tl::FormatIdsFile(namesAndIds)); !problem.empty())
    return Failure(idsPath + ": " + problem);
  if (differing)
    std::fprintf(stderr,
                 "tessaloom-convert: warning: specimens differ in landmark count (%s has %zu, %s has %zu); "
                 "a batch compares shapes of one count\n",
                 tl::SpecimenLabel(*first).c_str(), first->landmarks.size(), tl::SpecimenLabel(*differing).c_str(),
                 differing->landmarks.size());
  if (written.size() > tl::kMaxListFiles)
    std::fprintf(stderr, "tessaloom-convert: warning: %s names %zu files; a batch holds at most %d\n",
                 listPath.c_str(), written.size(), tl::kMaxListFiles);
  std::printf("%zu shape files written, %s names them, %s holds their IDs", written.size(), listPath.c_str(),
              idsPath.c_str());
  if (refused > 0) std::printf("; %d refused", refused);
  std::printf("\n");
  // Warnings don't affect the status; only refused specimens and stray problem lines turn it to 1.
  return refusedAny || refused > 0 ? 1 : 0;
}

// The file a list entry names: a drive prefix dropped, relative names taken
// from the list's directory, matched as the program matches DOS names.
std::string ListedPath(const fs::path& listDir, std::string name) {
  // C:\DATA\WING becomes \DATA\WING, which counts as absolute, while C:WING becomes WING and is
  // looked up beside the list.
  if (name.size() >= 2 && name[1] == ':') name.erase(0, 2);
  const bool absolute = !name.empty() && (name[0] == '\\' || name[0] == '/');
  if (!absolute && !listDir.empty()) name = listDir.string() + "/" + name;
  return tl::ResolveDosPath(name);
}

// Expects a real problem, not kNone: whatever is not kWrongSize is worded as a bad point count.
std::string ShapeProblemText(tl::ShapeFileProblem p, size_t size) {
  if (p == tl::ShapeFileProblem::kWrongSize)
    return "not a shape file (" + std::to_string(size) + " bytes, a shape file has " +
           std::to_string(tl::kShapeFileSize) + ")";
  return "not a shape file (a point count outside 0..60)";
}

// Reads the list and settles the target, then collects the shapes and writes a single output at
// the end. A listed file that cannot be used is reported and left out, and the rest still go
// through.
int Export(const Options& o) {
  const bool csv = EndsWithNoCase(o.to, ".csv");
  if (!csv && !EndsWithNoCase(o.to, ".tps")) return UsageError("--to names a .tps or a .csv file");
  std::string error;
  auto text = ReadText(o.input, error);
  if (!text) return Failure(error);
  // Not lifted by --force, because writing the output would destroy the list being exported.
  if (tl::SameExistingFile(o.input, tl::ResolveDosPath(o.to)))
    return Failure(o.to + " is the list read; the export goes elsewhere");
  std::error_code ec;
  // Written as a DOS name: a file of the name in another case is the one replaced.
  if (const std::string old = tl::ResolveDosPath(o.to); !o.force && fs::exists(old, ec))
    return Failure(old + " exists; use --force to replace it");

  tl::ListContents list = tl::ReadListFile(*text);
  bool problems = !list.problems.empty();
  for (const auto& p : list.problems) std::fprintf(stderr, "%s: %s\n", Where(o.input, p.line).c_str(), p.text.c_str());
  const fs::path listDir = fs::path(o.input).parent_path();
  // The IDs an import kept beside the list name the shapes again.
  std::map<std::string, std::string> ids;
  // Having no IDs file is normal and passes silently; one that cannot be read costs a warning, and
  // the exit status is unaffected.
  if (const std::string idsPath = tl::ResolveDosPath(tl::IdsPathOf(o.input)); fs::exists(idsPath, ec)) {
    std::string idsError;
    if (auto idsText = ReadText(idsPath, idsError)) ids = tl::ParseIdsFile(*idsText);
    else std::fprintf(stderr, "tessaloom-convert: warning: %s; the shapes keep their file names\n", idsError.c_str());
  }
  std::vector<tl::NamedShape> shapes;
  size_t withAccents = 0;
  for (const tl::ListEntry& entry : list.entries) {
    const std::string path = ListedPath(listDir, entry.name);
    // Reports against the entry's line in the list and marks the run as incomplete; each caller
    // then moves on to the next entry.
    auto report = [&](const std::string& what) {
      std::fprintf(stderr, "%s: %s: %s\n", Where(o.input, entry.line).c_str(), entry.name.c_str(), what.c_str());
      problems = true;
    };
    std::string readError;
    if (!fs::exists(path, ec)) {
      report("no such shape file");
      continue;
    }
    auto bytes = ReadText(path, readError);
    if (!bytes) {
      report(readError);
      continue;
    }
    tl::ShapeFileContents contents;
    auto problem = tl::DecodeShapeFile(std::span(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()),
                                       contents);
    if (problem != tl::ShapeFileProblem::kNone) {
      report(ShapeProblemText(problem, bytes->size()));
      continue;
    }
    // Added only after decoding succeeded, so shapes holds no half-read entry. The reference is
    // good until the next emplace_back, in a later pass.
    tl::NamedShape& shape = shapes.emplace_back();
    std::string name = entry.name;
    // The IDs are keyed by bare file names, so the drive and directory go: C:\DATA\WING is looked
    // up as WING.
    if (size_t cut = name.find_last_of("/\\:"); cut != std::string::npos) name.erase(0, cut + 1);
    const auto id = ids.find(tl::UpperAscii(name));
    shape.name = id != ids.end() ? id->second : name;
    for (int i = 1; i <= contents.count1; ++i) shape.landmarks.push_back({contents.first.X[i], contents.first.Y[i]});
    for (int i = 1; i <= contents.count2; ++i) shape.accents.push_back({contents.second.X[i], contents.second.Y[i]});
    if (!shape.accents.empty()) ++withAccents;
  }
  if (csv && withAccents > 0)
    std::fprintf(stderr, "tessaloom-convert: warning: %zu shape files have accent points; CSV holds landmarks only\n",
                 withAccents);
  const std::string out = csv ? tl::FormatLandmarkCsv(shapes) : tl::FormatTps(shapes);
  if (std::string problem = WriteWhole(o.to, out); !problem.empty()) return Failure(o.to + ": " + problem);
  std::printf("%zu shapes written to %s\n", shapes.size(), o.to.c_str());
  return problems ? 1 : 0;
}

}  // namespace

// Handles the arguments in order: help and version first, then the command, then its options and
// the one input file. Checks that involve both an option and the input wait until the loop is
// done.
int Main(int argc, char** argv) {
  tl::RemoveTemporariesOnSignals();
  std::vector<std::string> args(argv + 1, argv + argc);
  // A separate pass, so that --help and --version win wherever they stand, even behind an option
  // that would be a usage error.
  for (const auto& a : args)
    if (a == "--help" || a == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    } else if (a == "--version") {
      std::printf("tessaloom-convert %s\n", TESSALOOM_VERSION);
      return 0;
    }
  if (args.empty()) return UsageError("say import or export");
  const std::string command = args[0];
  if (command != "import" && command != "export") return UsageError("unknown command " + command);
  Options o;
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next argument as the option's value and moves i past it, so the loop doesn't read
    // it again as an option or input. False means no argument follows.
    auto value = [&](std::string& into) {
      if (i + 1 >= args.size()) return false;
      into = args[++i];
      return true;
    };
    // Options are tied to their command: --scale under export fails its test and falls through to
    // the unknown option message. A lone - is too short for that branch and counts as the input
    // file.
    if (a == "--force") o.force = true;
    else if (a == "--scale" && command == "import") o.scale = true;
    else if (a == "--missing-negative" && command == "import") o.missingNegative = true;
    else if (a == "--list" && command == "import") {
      if (!value(o.list) || o.list.empty()) return UsageError("--list needs a name");
    } else if (a == "--to" && command == "export") {
      if (!value(o.to) || o.to.empty()) return UsageError("--to needs a file name");
    } else if (a.size() > 1 && a[0] == '-') {
      return UsageError("unknown option " + a + " for " + command);
    } else if (o.input.empty()) {
      o.input = a;
    } else {
      return UsageError("one input file at a time (" + o.input + ", " + a + ")");
    }
  }
  if (o.input.empty()) return UsageError(command == "import" ? "name the TPS or CSV file to import" : "name the list file to export");
  if (command == "import") {
    // Checked after the loop because --scale may stand before the file name.
    if (o.scale && EndsWithNoCase(o.input, ".csv")) return UsageError("--scale applies to TPS files only");
    return Import(o);
  }
  if (o.to.empty()) return UsageError("export needs --to FILE.tps or --to FILE.csv");
  return Export(o);
}

// The last resort: whatever escapes is reported in one line, status 2.
int main(int argc, char** argv) {
  try {
    return Main(argc, argv);
  } catch (const std::exception& e) {
    return Failure(std::string("unexpected failure: ") + e.what());
  } catch (...) {
    return Failure("unexpected failure");
  }
}
