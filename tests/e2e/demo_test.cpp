// The demo data of examples/demo/ is sound: its lists name shape files that
// exist and restore, the group averages are there and are in the list a
// discrimination uses, the committed files are what scripts/make-demo.sh
// makes, and a printed batch run over the demo list works.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/harness.h"
#include "support/vector_check.h"
#include "shapes/shape_codec.h"

namespace tl::e2e {
namespace {

namespace fs = std::filesystem;

const fs::path kDemo = fs::path(TESSALOOM_SOURCE_DIR) / "examples" / "demo";

// A list file as the program reads it: the count on line 1, then the first
// 15 characters of each line (trailing blanks trimmed here).
std::vector<std::string> ReadList(const fs::path& p) {
  std::istringstream in(test::ReadWholeFile(p));
  std::string line;
  std::getline(in, line);
  int n = std::atoi(line.c_str());
  std::vector<std::string> names;
  for (int i = 0; i < n && std::getline(in, line); ++i) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::string name = line.substr(0, 15);
    name.erase(name.find_last_not_of(' ') + 1);
    names.push_back(name);
  }
  EXPECT_EQ(static_cast<int>(names.size()), n) << p << " is shorter than its count";
  return names;
}

ShapeFileContents Restore(const std::string& name) {
  std::string bytes = test::ReadWholeFile(kDemo / name);
  ShapeFileContents shape;
  EXPECT_EQ(DecodeShapeFile({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}, shape),
            ShapeFileProblem::kNone)
      << name << " does not restore";
  return shape;
}

const char* const kForms[] = {"OV", "LA", "CO"};  // ovate, lanceolate, cordate
constexpr int kPerGroup = 20;

TEST(DemoData, ListsNameShapeFilesThatRestoreInThreeGroups) {
  std::vector<std::string> specimens = ReadList(kDemo / "DEMO.LST");
  ASSERT_EQ(specimens.size(), 3u * kPerGroup);
  for (size_t i = 0; i < specimens.size(); ++i) {
    // The groups are consecutive runs: 1-20, 21-40, 41-60.
    EXPECT_EQ(specimens[i].rfind(kForms[i / kPerGroup], 0), 0u) << "entry " << i + 1;
    ASSERT_TRUE(fs::is_regular_file(kDemo / specimens[i])) << specimens[i];
    ShapeFileContents shape = Restore(specimens[i]);
    EXPECT_EQ(shape.count1, 12) << specimens[i];
    EXPECT_EQ(shape.count2, 4) << specimens[i];
  }

  // The discrimination's list: the same specimens, then the three averages.
  std::vector<std::string> withAverages = ReadList(kDemo / "DEMOAVG.LST");
  ASSERT_EQ(withAverages.size(), specimens.size() + 3);
  EXPECT_TRUE(std::equal(specimens.begin(), specimens.end(), withAverages.begin()));
  for (int g = 0; g < 3; ++g) {
    const std::string& avg = withAverages[specimens.size() + g];
    EXPECT_EQ(avg, std::string(kForms[g]) + "01.avg");
    ASSERT_TRUE(fs::is_regular_file(kDemo / avg)) << avg;
    ShapeFileContents mean = Restore(avg);
    EXPECT_EQ(mean.count1, 12) << avg;
    EXPECT_EQ(mean.count2, 0) << avg;
    // The mean lies in the frame of the group's first file, close to it.
    ShapeFileContents first = Restore(std::string(kForms[g]) + "01");
    for (int k = 1; k <= 12; ++k) {
      EXPECT_NEAR(mean.first.X[k], first.first.X[k], 2.0) << avg << " landmark " << k;
      EXPECT_NEAR(mean.first.Y[k], first.first.Y[k], 2.0) << avg << " landmark " << k;
    }
  }
}

// The committed files are exactly what `make demo` writes, so the folder
// can always be regenerated (and a stale one is noticed: run `make demo`).
// Files a session adds to the folder (the printer file, pictures, outputs)
// are not looked at.
TEST(DemoData, IsWhatMakeDemoWrites) {
  Sandbox box;
  std::string cmd = std::string(TESSALOOM_SOURCE_DIR) + "/scripts/make-demo.sh '" +
                    TESSALOOM_BIN_DIR + "' '" + box.Dir().string() + "' >/dev/null";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  std::vector<std::string> made = box.Files();
  EXPECT_EQ(made.size(), 3u * kPerGroup + 10);  // shapes, 3 .avg, 3 .cov, TPS, 2 lists, the IDs
  for (const std::string& name : made) {
    ASSERT_TRUE(fs::is_regular_file(kDemo / name)) << name << " is missing: run make demo";
    EXPECT_EQ(box.ReadFile(name), test::ReadWholeFile(kDemo / name)) << name << " differs: run make demo";
  }
}

// A printed batch (stats key B) over the demo list: shape-1 the first two
// ovate leaves (OV01, OV02), shape-2 the first five lanceolate ones
// (LA01 .. LA05).
TEST(DemoData, PrintedBatchOverTheDemoListHasOneRowPerPair) {
  Sandbox box;
  for (const auto& e : fs::directory_iterator(kDemo))
    if (e.path().filename() != "LPT1.PRN")
      box.WriteFile(e.path().filename().string(), test::ReadWholeFile(e.path()));

  RunResult r = box.Run(
      "B\n"        // printed batch table
      "DEMO\n"     // the list
      "2\n"        // range type 2: range-1 against range-2
      "1 2\n"      // range-1: OV01, OV02
      "21 25\n"    // range-2: LA01 .. LA05
      "1\n"        // one group ...
      "21 25\n"    // ... over range-2
      "Z\nZ\n",
      {"--clock=2000-01-01T12:00:00"});
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("What is the name of the list (do not include .LST)?"), std::string::npos);

  std::string printed = box.ReadFile("LPT1.PRN");
  EXPECT_EQ(Count(printed, "for listfile DEMO.LST"), 2u);  // one header per pass
  EXPECT_EQ(Count(printed, "Av-Rel-Length"), 2u);
  // A row: both names right-aligned in 14, then the three metrics.
  const std::regex row(R"(          (OV0[12]) \|          (LA0[1-5]) +\d+\.\d{4} +\d+\.\d{4} +\d+\.\d{4})");
  std::set<std::string> pairs;
  size_t rows = 0;
  for (auto it = std::sregex_iterator(printed.begin(), printed.end(), row);
       it != std::sregex_iterator(); ++it, ++rows)
    pairs.insert((*it)[1].str() + "/" + (*it)[2].str());
  EXPECT_EQ(rows, 10u);
  EXPECT_EQ(pairs.size(), 10u);  // each pair once
  EXPECT_EQ(Count(printed, " |          "), 10u);  // and no other rows
  EXPECT_EQ(Count(printed, "\f"), 2u);   // each pass ends with a form feed
}

// The session of the user guide's walk-through, as its script: two shapes
// restored, fitted, reported and plotted, a printed batch, and a
// discrimination of the three groups against their averages. Its
// snapshot folder holds every plot as PNG, SVG and PDF, drawing the same.
TEST(DemoData, TheGuidesSessionRuns) {
  Sandbox box;
  for (const auto& e : fs::directory_iterator(kDemo))
    if (e.path().filename() != "LPT1.PRN")
      box.WriteFile(e.path().filename().string(), test::ReadWholeFile(e.path()));

  using namespace std::string_literals;  // the script holds zero bytes
  RunResult r = box.Run(
      "Z\nX\nOV01\nY\nLA01\nS\nL\nJ\nA\nt\n"
      "B\nDEMO\n2\n1 1\n21 40\n1\n21 40\n"
      "e\nDEMOAVG\n1 3\n1 60\n3\n1 20 61\n21 40 62\n41 60 63\n"
      "\0\x1e\0\x30t\nZ\nZ\n"s,
      {"--snapshots=shots"});
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  test::ExpectVectorPicturesInFolder(box.Dir() / "shots");
  for (const char* prompt : {
           "Enter drive#:filename: ",
           "Range types <0:same_grps| 1, 2:series | 3:2-models | 4:multi-series>: ",
           "range-1 of 1.  Begin & end # { >21 & <40}: ",
           "Enter <1 end#> group to be used {end# = 1-13}: ",
           "range of files to be descriminated <begin end-ID#>: ",
           "Enter ref as 3rd# range-3 of 3.  Begin & end # { >1 & <60}: plus Avg-Index :"})
    EXPECT_NE(r.out.find(prompt), std::string::npos) << prompt;

  std::string printed = box.ReadFile("LPT1.PRN");
  EXPECT_EQ(Count(printed, "OV01: x,  y      | LA01:  u,  v"), 1u);  // J
  EXPECT_EQ(Count(printed, "      OV01 |          LA"), 20u);        // B
  // Alt-A to the printer, Alt-B to standard output: every leaf goes to its
  // own form.
  for (const std::string& report : {printed, r.out}) {
    EXPECT_EQ(Count(report, "Discriminant Function Analysis"), 1u);
    EXPECT_NE(report.find("OV01.avg       20        0        0"), std::string::npos);
    EXPECT_NE(report.find("LA01.avg        0       20        0"), std::string::npos);
    EXPECT_NE(report.find("CO01.avg        0        0       20"), std::string::npos);
  }
}

}  // namespace
}  // namespace tl::e2e
