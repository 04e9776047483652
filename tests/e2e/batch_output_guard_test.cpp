// Batch runs compared byte for byte with recorded outputs: the printer file,
// the console, the text outputs, the average files and the snapshots of the
// plots. The batch code serves files from memory within a run and computes
// fits ahead on several threads, and none of that may change a byte of what
// the program prints, writes or draws.
//
// The recorded outputs live in tests/e2e/batch_guard/<scenario>/. To record
// them again from the current build (only after a deliberate change of the
// output), run the test with TESSALOOM_GUARD_RECORD=1.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/harness.h"
#include "support/vector_check.h"

namespace tl::e2e {
namespace {

namespace fs = std::filesystem;
using Points = std::vector<std::pair<double, double>>;

// A small deterministic generator (minimal standard LCG), so the shapes are
// the same on every machine.
class Lcg {
 public:
  explicit Lcg(uint32_t seed) : x_(seed) {}
  double Next() {  // in [0, 1)
    x_ = static_cast<uint32_t>((uint64_t{x_} * 48271u) % 2147483647u);
    return x_ / 2147483647.0;
  }

 private:
  uint32_t x_;
};

// Shape k of a family near one base shape: turned, scaled, shifted and
// disturbed, with a few accents.
Points NearBase(int n, Lcg& rng) {
  const double angle = (rng.Next() - 0.5) * 0.6, scale = 0.8 + 0.4 * rng.Next();
  const double tx = (rng.Next() - 0.5) * 20, ty = (rng.Next() - 0.5) * 20;
  Points p;
  for (int k = 0; k < n; ++k) {
    const double t = 6.283185307179586 * k / n;
    const double u = 40 * std::cos(t) + 8 * std::cos(3 * t) + (rng.Next() - 0.5) * 3;
    const double v = 25 * std::sin(t) + 5 * std::sin(2 * t) + (rng.Next() - 0.5) * 3;
    p.emplace_back(scale * (std::cos(angle) * u - std::sin(angle) * v) + tx,
                   scale * (std::sin(angle) * u + std::cos(angle) * v) + ty);
  }
  return p;
}

// The files of the mixed scenario: ten related shapes of 12 landmarks, one of
// 8, one whose landmarks coincide (its fit is refused), one that is no shape
// file, a name given in another case and with trailing blanks, a name given
// twice, and S0001.avg, which the G run rewrites while later passes read it.
void WriteMixedFiles(const Sandbox& box) {
  Lcg rng(20240101);
  for (int k = 1; k <= 10; ++k) {
    char name[8];
    std::snprintf(name, sizeof name, "S%04d", k);
    Points accents;
    if (k % 3 == 0) accents = {{rng.Next() * 10, rng.Next() * 10}, {rng.Next() * 10, -5}};
    box.WriteFile(name, ShapeFileOf(NearBase(12, rng), accents));
  }
  box.WriteFile("EIGHT", ShapeFileOf(NearBase(8, rng)));
  box.WriteFile("FLAT", ShapeFileOf(Points(12, {3.5, -2.25})));
  box.WriteFile("SHORT", std::string(100, 'x'));
  box.WriteFile("S0001.avg", ShapeFileOf(NearBase(12, rng)));
  box.WriteFile("MIX.LST",
                "16\r\n"
                "S0001\r\nS0002\r\nS0003\r\nEIGHT\r\nS0004\r\nFLAT\r\ns0005   \r\nS0006\r\n"
                "SHORT\r\nS0007\r\nS0008\r\nS0002\r\nS0009\r\nS0010\r\nS0001.avg\r\nS0003\r\n");
}

// A batch dialog: the command, the list, range type 1 over 1..16.
std::string Batch(const std::string& key) { return key + "\nMIX\n1\n1 16\r"; }
std::string Groups() { return "1\n1 16\r"; }

std::string MixedScript() {
  std::string s;
  s += "L\n" + Batch("B") + Groups();             // the table, least squares
  s += "4\n";                                     // the screen (label box) to the printer
  s += "J\n";                                     // the full listing of the last pair
  s += "R\n" + Batch("B") + Groups();             // the table, repeated medians
  s += Batch("b") + "OUTB\n";                     // fitted shapes to a text file
  s += "L\n" + Batch("c") + "OUTC\n";             // Av-Rel-Length matrix
  s += "R\n" + Batch("d") + "OUTD\n";             // RMS-rel-length matrix
  s += Batch("G") + Groups();                     // average files, rewritten per pass
  s += "L\n" + Batch("g") + Groups();             // batch plot with dots
  s += "4\n";                                     // printed as bit-image graphics
  s += "A\n4\n";                                  // the last pair plotted and printed
  s += "O\nMIX\n2\n1 2\r3 14\r1\n3 14\r";     // bootstrap, two passes
  s += "Z\nZ\n";
  return s;
}

// A list whose fifth file is missing: the run ends there, after four rows.
void WriteMissingFiles(const Sandbox& box) {
  Lcg rng(7);
  for (int k = 1; k <= 6; ++k) {
    if (k == 5) continue;
    char name[8];
    std::snprintf(name, sizeof name, "M%04d", k);
    box.WriteFile(name, ShapeFileOf(NearBase(10, rng)));
  }
  box.WriteFile("GONE.LST", "6\nM0001\nM0002\nM0003\nM0004\nM0005\nM0006\n");
}

std::string MissingScript() { return "R\nB\nGONE\n1\n1 6\r1\n1 6\rZ\nZ\n"; }

// What may differ between runs on other machines or builds: the free disk
// space on the stats screen and the source line in an error address.
std::string Steady(std::string text) {
  text = std::regex_replace(text, std::regex("[0-9]+ k-bytes free"), "# k-bytes free");
  text = std::regex_replace(text, std::regex("Address = [0-9]+:[0-9]+"), "Address = #:#");
  text = std::regex_replace(text, std::regex("at [0-9A-F]{4}:[0-9A-F]{4}\\."), "at #:#.");
  return text;
}

// Every output of a run: the console (steadied), the exit status and each
// file of the working directory and of its snapshot folder that the run made
// or changed. The plots reach the printer file as bit-image graphics. The
// vector pictures beside the snapshots' PNGs are judged by what they draw
// (support/vector_check.h), not byte for byte.
std::map<std::string, std::string> Outputs(const Sandbox& box, const RunResult& r,
                                           const std::map<std::string, std::string>& before) {
  std::map<std::string, std::string> out;
  out["console.txt"] = Steady(r.out);
  out["status.txt"] = std::to_string(r.status) + "\n";
  for (const auto& e : fs::recursive_directory_iterator(box.Dir())) {
    if (!e.is_regular_file()) continue;
    const std::string rel = fs::relative(e.path(), box.Dir()).generic_string();
    if (rel.starts_with("snaps/") && (e.path().extension() == ".svg" || e.path().extension() == ".pdf")) continue;
    std::string bytes = test::ReadWholeFile(e.path());
    auto was = before.find(rel);
    if (was != before.end() && was->second == bytes) continue;
    std::string key = rel;  // a plain file name of the record folder
    for (char& c : key)
      if (c == '/') c = '_';
      else if (c == ' ') c = '+';
    out["file_" + key] = std::move(bytes);
  }
  return out;
}

std::map<std::string, std::string> Files(const Sandbox& box) {
  std::map<std::string, std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(box.Dir()))
    if (e.is_regular_file())
      files[fs::relative(e.path(), box.Dir()).generic_string()] = test::ReadWholeFile(e.path());
  return files;
}

fs::path RecordedDir(const std::string& scenario) {
  return fs::path(TESSALOOM_SOURCE_DIR) / "tests/e2e/batch_guard" / scenario;
}

// Compares with the recorded outputs, or records them when asked.
void CheckAgainstRecord(const std::string& scenario,
                        const std::map<std::string, std::string>& outputs) {
  const fs::path dir = RecordedDir(scenario);
  const char* record = std::getenv("TESSALOOM_GUARD_RECORD");
  if (record && *record && std::string(record) != "0") {
    fs::remove_all(dir);
    fs::create_directories(dir);
    for (const auto& [name, bytes] : outputs) {
      std::ofstream f(dir / name, std::ios::binary);
      f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    GTEST_SKIP() << "recorded " << outputs.size() << " outputs in " << dir;
  }
  ASSERT_TRUE(fs::is_directory(dir)) << "no recorded outputs in " << dir;
  std::map<std::string, std::string> recorded;
  for (const auto& e : fs::directory_iterator(dir)) recorded[e.path().filename().string()] = test::ReadWholeFile(e.path());
  for (const auto& [name, bytes] : recorded) {
    auto it = outputs.find(name);
    if (it == outputs.end()) {
      ADD_FAILURE() << scenario << ": the run no longer writes " << name;
      continue;
    }
    if (it->second == bytes) continue;
    size_t at = 0;
    while (at < bytes.size() && at < it->second.size() && bytes[at] == it->second[at]) ++at;
    ADD_FAILURE() << scenario << ": " << name << " differs from byte " << at << " on (recorded "
                  << bytes.size() << " bytes, now " << it->second.size() << "): recorded \""
                  << bytes.substr(at > 40 ? at - 40 : 0, 120) << "\", now \""
                  << it->second.substr(at > 40 ? at - 40 : 0, 120) << "\"";
  }
  for (const auto& [name, bytes] : outputs)
    if (!recorded.count(name)) ADD_FAILURE() << scenario << ": the run now also writes " << name;
}

const std::vector<std::string> kArgs = {"--printer=PRINTER.PRN", "--clock=2024-03-07T14:05:09",
                                        "--snapshots=snaps"};

TEST(BatchOutputGuard, MixedRunsPrintWriteAndDrawAsRecorded) {
  Sandbox box;
  WriteMixedFiles(box);
  const auto before = Files(box);
  RunResult r = box.Run(MixedScript(), kArgs, std::chrono::seconds(120));
  ASSERT_FALSE(r.timedOut);
  EXPECT_EQ(r.status, 0) << r.out.substr(r.out.size() > 2000 ? r.out.size() - 2000 : 0);
  // The scenario reaches what it is meant to: refusals, the rewritten
  // average file, plots.
  EXPECT_NE(r.out.find("SHORT: not a shape file (100 bytes)"), std::string::npos);
  EXPECT_NE(r.out.find("Fit refused"), std::string::npos);
  auto outputs = Outputs(box, r, before);
  EXPECT_TRUE(outputs.count("file_S0001.avg"));
  CheckAgainstRecord("mixed", outputs);
  test::ExpectVectorPicturesInFolder(box.Dir() / "snaps");
}

TEST(BatchOutputGuard, MissingFileEndsTheRunAfterTheSameRows) {
  Sandbox box;
  WriteMissingFiles(box);
  const auto before = Files(box);
  RunResult r = box.Run(MissingScript(), kArgs, std::chrono::seconds(60));
  ASSERT_FALSE(r.timedOut);
  EXPECT_NE(r.status, 0);
  CheckAgainstRecord("missing", Outputs(box, r, before));
}

}  // namespace
}  // namespace tl::e2e
