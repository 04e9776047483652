// tessaloom-qc: a sample with one misplaced landmark and one swapped pair,
// the registered coordinates written on request, and bad input.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

#include "tool_run.h"

namespace {

using tl::tooltest::RunResult;
using tl::tooltest::ScratchDir;

// 30 specimens of a 10-landmark shape, each with a little noise, its own
// turn, scale and place. Specimen W07 has landmark 4 moved far; W19 has
// landmarks 2 and 8 exchanged.
std::string SampleTps() {
  const double base[10][2] = {{0, 0}, {10, 1}, {20, 0}, {25, 8}, {20, 16}, {10, 18}, {0, 16}, {-5, 8}, {5, 8}, {15, 9}};
  // A fixed seed and plain unsigned arithmetic, which wraps on overflow by definition, give the
  // same sample on each run.
  unsigned seed = 12345;
  auto noise = [&] {
    seed = seed * 1103515245u + 12345u;
    // The shift drops the low bits, which repeat after short cycles in this kind of generator. The
    // remainder 0 to 2000 becomes -0.25 to 0.25.
    return (static_cast<int>((seed >> 8) % 2001) - 1000) / 4000.0;
  };
  std::ostringstream tps;
  // The default of six digits would round the coordinates more coarsely.
  tps.precision(10);
  for (int i = 1; i <= 30; ++i) {
    double p[10][2];
    for (int j = 0; j < 10; ++j) p[j][0] = base[j][0] + noise(), p[j][1] = base[j][1] + noise();
    // Indexes count from 0, so p[3] is landmark 4. It goes from about (25, 8) to (34, 1), some 11
    // units, far beyond the noise. Both disturbances come before the turn and scaling, so they
    // follow the specimen's own frame.
    if (i == 7) p[3][0] += 9, p[3][1] -= 7;
    if (i == 19) std::swap(p[1], p[7]);
    // The angle is in radians and the scale runs from 1.05 to 2.5, so raw coordinates can't be
    // compared until the specimens are registered.
    const double a = 0.3 * i, s = 1 + 0.05 * i;
    tps << "LM=10\n";
    for (auto& q : p)
      tps << s * (std::cos(a) * q[0] - std::sin(a) * q[1]) + 3 * i << " "
          << s * (std::sin(a) * q[0] + std::cos(a) * q[1]) - i << "\n";
    tps << "ID=W" << (i < 10 ? "0" : "") << i << "\n";
  }
  return tps.str();
}

TEST(QcTool, NamesTheMisplacedLandmarkAndTheSwapByTheFilesIds) {
  ScratchDir dir;
  tl::tooltest::WriteAll(dir / "wings.tps", SampleTps());
  for (const std::string method : {"resistant", "ls"}) {
    const RunResult r = dir.Run("tessaloom-qc", {"wings.tps", "--method", method, "--threads", "2"});
    ASSERT_EQ(r.status, 0) << r.err;
    std::istringstream lines(r.out);
    std::string header, line;
    std::getline(lines, header);
    EXPECT_EQ(header, "specimen,landmark,residual,score,swapped_with");
    bool moved = false, swap2 = false, swap8 = false;
    int others = 0;
    while (std::getline(lines, line)) {
      // rfind with position 0 tests for a prefix. A swap counts only if the last field names the
      // partner; a W19 row with another partner falls through to others.
      if (line.rfind("W07,4,", 0) == 0) moved = true;
      else if (line.rfind("W19,2,", 0) == 0 && line.substr(line.size() - 2) == ",8") swap2 = true;
      else if (line.rfind("W19,8,", 0) == 0 && line.substr(line.size() - 2) == ",2") swap8 = true;
      else ++others;
    }
    EXPECT_TRUE(moved) << method << "\n" << r.out;
    // Both methods must find the moved landmark, but the swap and the limit on extra rows are
    // asked of the resistant fit alone. Least squares spreads a large error over the other
    // landmarks.
    if (method == "resistant") {
      EXPECT_TRUE(swap2 && swap8) << r.out;
      EXPECT_LE(others, 2) << r.out;  // of 296 clean landmarks
    }
  }
}

TEST(QcTool, WritesTheRegisteredCoordinatesAsTheConverterReadsThem) {
  ScratchDir dir;
  tl::tooltest::WriteAll(dir / "wings.tps", SampleTps());
  // The huge cutoff leaves no landmark to report, so standard output is the header alone.
  const RunResult r = dir.Run("tessaloom-qc", {"wings.tps", "--gpa", "out.csv", "--cutoff", "1000"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "specimen,landmark,residual,score,swapped_with\n");
  const std::string csv = tl::tooltest::ReadWholeFile(dir / "out.csv");
  EXPECT_EQ(csv.substr(0, csv.find('\n')), "specimen,landmark,x,y");
  // One header and 30 * 10 landmark rows: the disturbed landmarks are written too.
  EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 301);
  // The converter takes the file back.
  const RunResult c = dir.Run("tessaloom-convert", {"import", "out.csv"});
  EXPECT_EQ(c.status, 0) << c.err;
}

TEST(QcTool, BadInputIsOneLineAndStatusTwo) {
  ScratchDir dir;
  tl::tooltest::WriteAll(dir / "mixed.tps", "LM=3\n0 0\n1 0\n0 1\nID=a\nLM=2\n0 0\n1 1\nID=b\n");
  // All points of b coincide, so it has no size to scale by.
  tl::tooltest::WriteAll(dir / "flat.tps", "LM=3\n0 0\n1 0\n0 1\nID=a\nLM=3\n2 2\n2 2\n2 2\nID=b\n");
  tl::tooltest::WriteAll(dir / "solid.tps", "LM3=2\n0 0 0\n1 1 1\nID=a\n");
  tl::tooltest::WriteAll(dir / "empty.tps", "");
  const struct {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{}, "no input file"},
      {{"missing.tps"}, "missing.tps"},
      {{"mixed.tps"}, "specimen b has 2 landmarks"},
      {{"flat.tps"}, "specimen b lie on one point"},
      {{"solid.tps"}, "solid.tps"},
      {{"empty.tps"}, "no specimen"},
      {{"mixed.tps", "--method", "median"}, "--method needs"},
      {{"mixed.tps", "--cutoff", "x"}, "--cutoff needs"},
      {{"mixed.tps", "--threads", "0"}, "--threads needs"},
  };
  // The option cases name mixed.tps, which is bad itself, so they also check that the option is
  // complained of first.
  for (const auto& c : cases) {
    const RunResult r = dir.Run("tessaloom-qc", c.args);
    EXPECT_EQ(r.status, 2) << c.message;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    // Not even the header may appear on failure.
    EXPECT_TRUE(r.out.empty()) << c.message;
  }
}

}  // namespace
