#include "batch/discriminant.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <utility>
#include <vector>

#include "batch/batch_resets.h"
#include "batch/reports.h"
#include "graphics/display_setup.h"
#include "multivariate/discriminant_scores.h"
#include "platform/console/keys.h"
#include "support/numbered_name.h"
#include "support/test_machine.h"
#include "workspace/shape_file.h"

namespace tl {
namespace {

// The batch run's part of a discrimination: shape-1 restored for each of
// the groups first..last, then the group step; then the files classified.
void RunDiscrimination(Workspace& ws, int first, int last) {
  BeginBatchRun(ws);
  OpenPlotPage(ws);
  for (int g = first; g <= last; ++g) {
    ws.names.Name1 = ws.batch.fnam[ws.groups.groupRange[g].ref];
    ASSERT_TRUE(RestoreShape(ws, ShapeSlot::kShape1, ws.names.Name1));
    DiscriminantPass(ws, g);
  }
  ClassifyFiles(ws);
}


// A discrimination over shape files on disk: group 1 (files 1-6) scatters
// about a square (reference 15), group 2 (7-12) about a flat rectangle
// (reference 16), group 3 has only two files (13-14, reference 17) and so is
// not scored; file 18 is square-like and belongs to no group.
class Discrimination : public ::testing::Test {
 protected:
  Discrimination() : ws(*tm.ws) {
    PointSet square = Shape({0, 10, 10, 0}, {0, 0, 10, 10});
    PointSet flat = Shape({0, 20, 20, 0}, {0, 0, 5, 5});
    PointSet third = Shape({0, 10, 12, 0}, {0, 0, 10, 12});
    std::mt19937 gen(7);
    for (int i = 1; i <= 18; ++i) {
      const PointSet& base = i <= 6 || i == 18 ? square : i <= 12 ? flat : third;
      Store(i, Noisy(base, gen));
    }
    Store(15, square);
    Store(16, flat);
    Store(17, third);
    ws.shapes.N = 4;
    ws.cursor.rangeType = 4;
    ws.cursor.range1 = {1, 3};
    ws.cursor.range2 = {1, 18};
    ws.groups.groupCount = ws.groups.groupsDefined = 3;
    ws.groups.groupRange[1] = {1, 6, 15};
    ws.groups.groupRange[2] = {7, 12, 16};
    ws.groups.groupRange[3] = {13, 14, 17};
    ws.batch.fileGroup[18] = 2;  // left over from an earlier run
  }

  static PointSet Shape(std::initializer_list<double> xs, std::initializer_list<double> ys) {
    PointSet p;
    int i = 1;
    for (double x : xs) p.X[i++] = x;
    i = 1;
    for (double y : ys) p.Y[i++] = y;
    return p;
  }
  static PointSet Noisy(const PointSet& base, std::mt19937& gen) {
    std::uniform_real_distribution<double> d(-0.3, 0.3);
    PointSet p = base;
    for (int i = 1; i <= 4; ++i) p.X[i] += d(gen), p.Y[i] += d(gen);
    return p;
  }
  void Store(int i, const PointSet& p) {
    ws.batch.fnam[i] = test::Numbered("S", i);
    StoreShape(ws, p, PointSet{}, 4, 0, ws.batch.fnam[i]);
  }
  void RunPass() { RunDiscrimination(ws, ws.cursor.range1.first, ws.cursor.range1.last); }

  test::TestMachine tm;
  Workspace& ws;
};

TEST_F(Discrimination, EveryFileGoesToItsOwnGroup) {
  RunPass();
  EXPECT_TRUE(ws.command.DiscriminantMode);
  for (int j = 1; j <= 12; ++j) {
    int own = j <= 6 ? 1 : 2;
    EXPECT_EQ(ws.batch.predGroup[j], own) << j;
    EXPECT_EQ(ws.batch.fileGroup[j], own) << j;
    EXPECT_GT(ws.batch.Score(own, j), ws.batch.Score(3 - own, j)) << j;
    EXPECT_EQ(ws.batch.SecondResult(j), j);
  }
  // The group of two files is not scored and takes no file.
  for (int j = 1; j <= 18; ++j) {
    EXPECT_FALSE(HasScore(ws.batch.Score(3, j))) << j;
    EXPECT_NE(ws.batch.predGroup[j], 3) << j;
  }
  EXPECT_EQ(ws.batch.fileGroup[13], 3);
  // The stale group of file 18 was cleared: it counts in row 0 only.
  EXPECT_EQ(ws.batch.fileGroup[18], 0);
  EXPECT_EQ(ws.batch.predGroup[18], 1);
  auto& t = ws.groups.truth;
  EXPECT_EQ(t[1][1], 6);
  EXPECT_EQ(t[1][2], 0);
  EXPECT_EQ(t[2][2], 6);
  EXPECT_EQ(t[2][1], 0);
  EXPECT_EQ(t[3][1] + t[3][2], 2);
  EXPECT_EQ(t[3][3], 0);
  EXPECT_EQ(t[0][1] + t[0][2], 4);  // file 18 and the three references
  // The view of the profile plot: groups 1..3 across, all scores up and down.
  EXPECT_DOUBLE_EQ(ws.xmin, 1);
  EXPECT_DOUBLE_EQ(ws.xmax, 3);
  EXPECT_EQ(ws.view.MidY, 349 / 2 + 10);
}

TEST_F(Discrimination, AReplayStartsFromClearedCounts) {
  RunPass();
  RunPass();
  EXPECT_EQ(ws.groups.truth[1][1], 6);
  EXPECT_EQ(ws.groups.truth[2][2], 6);
}

TEST_F(Discrimination, ReportToStandardOutputAndPrinter) {
  ws.command.GraphShown = true;
  ASSERT_TRUE(ReportKey(ws, key::kAltB));  // before any pass: not in discriminant mode
  EXPECT_EQ(tm.display.StdoutBytes(), "");
  RunPass();
  ASSERT_TRUE(ReportKey(ws, key::kAltB));
  const std::string& out = tm.display.StdoutBytes();
  EXPECT_EQ(out.rfind("Discriminant Function Analysis: Log-liklihood scores (+5):\n", 0), 0u);
  EXPECT_NE(out.find("\nGroups not scored (fewer than 3 files, or no landmark with spread): 3\n"), std::string::npos);
  // Score line of file 1: three fields of nine, the third blank, then ">S15".
  size_t at = out.find("\n      S1 ");
  ASSERT_NE(at, std::string::npos);
  std::string line = out.substr(at + 1, out.find('\n', at + 1) - at - 1);
  EXPECT_EQ(line.size(), 8u + 3 * 9 + 1 + 9);
  EXPECT_EQ(line.substr(8 + 18, 9), std::string(9, ' '));
  EXPECT_EQ(line.substr(8 + 27), ">      S15");
  EXPECT_NE(out.find("\n     S15        6        0        0\n"), std::string::npos);
  EXPECT_NE(out.find("\n     S16     0.00   100.00     0.00\n"), std::string::npos);
  EXPECT_EQ(ws.groups.truthRowTotal[1], 6);

  ASSERT_TRUE(ReportKey(ws, key::kAltA));
  std::string printed = tm.Printed();
  EXPECT_EQ(printed.rfind("\x0F" "Discriminant Function Analysis", 0), 0u);
  EXPECT_NE(printed.find("\r\n     S15        6        0        0\r\n"), std::string::npos);
}

// Degenerate groups over exact least-squares fits of shapes centred on 0.
// Group 1 (files 1-4, reference 5) moves landmark 1 by (+-2, 0) and (0, +-3),
// landmarks 2 and 3 taking half of it back so the centroid and the rotation
// stay put: every covariance is exactly 0 and landmarks 4 and 5 have no
// spread across. Group 2 (files 6-8, reference 6) is three identical files:
// no landmark has spread. File 9 is the reference with landmark 1 at (1, 1).
class DegenerateGroups : public ::testing::Test {
 protected:
  using Pts = std::vector<std::pair<double, double>>;
  static constexpr int kN = 5;

  DegenerateGroups() : ws(*tm.ws) {
    const Pts ref = {{0, 0}, {4, 0}, {-4, 0}, {0, 4}, {0, -4}};
    for (auto [dx, dy] : std::vector<std::pair<double, double>>{{2, 0}, {-2, 0}, {0, 3}, {0, -3}})
      group1.push_back(Moved(ref, dx, dy));
    for (int i = 1; i <= 4; ++i) Store(i, group1[i - 1]);
    Store(5, ref);
    for (int i = 6; i <= 8; ++i) Store(i, {{0, 0}, {6, 1}, {-6, 1}, {0, 5}, {1, -3}});
    test = Moved(ref, 1, 1);
    Store(9, test);
    ws.cursor.rangeType = 4;
    ws.cursor.range1 = {1, 2};
    ws.cursor.range2 = {1, 9};
    ws.groups.groupCount = ws.groups.groupsDefined = 2;
    ws.groups.groupRange[1] = {1, 4, 5};
    ws.groups.groupRange[2] = {6, 8, 6};
    ref_ = ref;
  }

  static Pts Moved(const Pts& ref, double dx, double dy) {
    Pts p = ref;
    p[0].first += dx, p[0].second += dy;
    for (int k : {1, 2}) p[k].first -= dx / 2, p[k].second -= dy / 2;
    return p;
  }
  void Store(int i, const Pts& pts) {
    PointSet p;
    for (int k = 0; k < kN; ++k) p.X[k + 1] = pts[k].first, p.Y[k + 1] = pts[k].second;
    ws.batch.fnam[i] = test::Numbered("D", i);
    StoreShape(ws, p, PointSet{}, kN, 0, ws.batch.fnam[i]);
  }
  // An independent least-squares similarity fit of b onto a (both centred
  // on 0, so the fit is a rotation and scale about the origin).
  static Pts FitOnto(const Pts& a, const Pts& b) {
    double sxx = 0, p = 0, q = 0;
    for (int k = 0; k < kN; ++k) {
      sxx += b[k].first * b[k].first + b[k].second * b[k].second;
      p += b[k].first * a[k].first + b[k].second * a[k].second;
      q += b[k].first * a[k].second - b[k].second * a[k].first;
    }
    const double ca = p / sxx, cb = q / sxx;
    Pts out;
    for (auto [u, v] : b) out.push_back({ca * u - cb * v, cb * u + ca * v});
    return out;
  }
  // -Ln of file 9's summed distance from group 1, each landmark's offset
  // over its own variances (covariances are 0); landmarks without spread
  // in both directions take no part.
  double ExpectedScore() const {
    const Pts fitted = FitOnto(ref_, test);
    double d = 0;
    for (int k = 0; k < kN; ++k) {
      double mx = 0, my = 0, sx = 0, sy = 0;
      for (const Pts& f : group1) {
        const Pts g = FitOnto(ref_, f);
        mx += g[k].first - ref_[k].first, my += g[k].second - ref_[k].second;
      }
      mx /= 4, my /= 4;
      for (const Pts& f : group1) {
        const Pts g = FitOnto(ref_, f);
        sx += std::pow(g[k].first - ref_[k].first - mx, 2), sy += std::pow(g[k].second - ref_[k].second - my, 2);
      }
      const double vx = sx / 3, vy = sy / 3;
      if (vx > 1e-12 && vy > 1e-12)
        d += std::pow(fitted[k].first - ref_[k].first - mx, 2) / vx +
             std::pow(fitted[k].second - ref_[k].second - my, 2) / vy;
    }
    return -std::log(d);
  }
  void RunPass() { RunDiscrimination(ws, 1, 2); }

  test::TestMachine tm;
  Workspace& ws;
  std::vector<Pts> group1;
  Pts test, ref_;
};

TEST_F(DegenerateGroups, KnownScoresAndAssignments) {
  RunPass();
  // Group 2 has no landmark with spread: no scores, no file assigned to it.
  for (int j = 1; j <= 9; ++j) {
    EXPECT_FALSE(HasScore(ws.batch.Score(2, j))) << j;
    EXPECT_EQ(ws.batch.predGroup[j], 1) << j;
  }
  EXPECT_EQ(ws.groups.truth[2][2], 0);
  EXPECT_EQ(ws.groups.truth[2][1], 3);
  // File 9 against group 1: each variance on its own axis.
  EXPECT_NEAR(ws.batch.Score(1, 9), ExpectedScore(), 1e-9);
  ws.command.GraphShown = true;
  ASSERT_TRUE(ReportKey(ws, key::kAltB));
  EXPECT_NE(tm.display.StdoutBytes().find(
                "\nGroups not scored (fewer than 3 files, or no landmark with spread): 2\n"),
            std::string::npos);
  // The metrics table shows the scores against the last group, unscored.
  ASSERT_TRUE(ReportKey(ws, key::kAltO));
  EXPECT_NE(tm.Printed().find("Discr:" + std::string(9 * 12, ' ') + "\x0F"), std::string::npos);
}

TEST(DiscriminationChecks, GroupsOfRangeOneMustBeDefined) {
  EXPECT_TRUE(DiscriminationRange1Valid({1, 3}));
  EXPECT_TRUE(DiscriminationRange1Valid({1, 15}));
  EXPECT_FALSE(DiscriminationRange1Valid({2, 3}));   // must start at group 1
  EXPECT_FALSE(DiscriminationRange1Valid({1, 0}));
  EXPECT_FALSE(DiscriminationRange1Valid({1, 16}));
  EXPECT_TRUE(DiscriminationGroupsValid({1, 3}, 3));
  EXPECT_TRUE(DiscriminationGroupsValid({1, 3}, 5));
  EXPECT_FALSE(DiscriminationGroupsValid({1, 3}, 2));  // group 3 not defined
  EXPECT_FALSE(DiscriminationGroupsValid({1, 3}, 0));
}

TEST(DiscriminationChecks, AReplayBeforeADiscriminationSaysSo) {
  test::TestMachine tm;
  Workspace& ws = *tm.ws;
  EXPECT_FALSE(RequireDiscrimination(ws));  // a fresh start: range type 1, no groups
  EXPECT_NE(tm.display.ConsoleBytes().find(kNoDiscriminationText), std::string::npos);
  ws.cursor.rangeType = 4;
  ws.cursor.range1 = {1, 2};
  ws.groups.groupsDefined = 2;
  ws.groups.groupCount = 2;
  EXPECT_TRUE(RequireDiscrimination(ws));
  ws.groups.groupsDefined = 1;
  ws.command.GraphShown = true;
  OpenPlotPage(ws);
  EXPECT_FALSE(RequireDiscrimination(ws));
  int lit = 0;
  for (int y = 21; y <= 29; ++y)
    for (int x = 5; x < 200; ++x) lit += tm.graph.GetPixel(x, y) != 0;
  EXPECT_GT(lit, 0);  // written on the plot
}

TEST(DiscriminationChecks, ClassifyWithoutScoresDoesNothing) {
  test::TestMachine tm;
  Workspace& ws = *tm.ws;
  ws.cursor.range2 = {1, 3};
  ws.groups.groupCount = 2;
  ClassifyFiles(ws);  // no score block taken yet
  EXPECT_EQ(ws.groups.truth[0][1], 0);
  EXPECT_EQ(ws.batch.predGroup[1], 0);
}

}  // namespace
}  // namespace tl
