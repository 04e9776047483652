#include "multivariate/discriminant_scores.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "base/format.h"
#include "multivariate/plot_ticks.h"
#include "multivariate/truth_table.h"

namespace tl {
namespace {

TEST(LandmarkDistance, AlongTheMajorAxisInUnitsOfItsVariance) {
  // vx = vy = 3, c = 1: lambda1 = 4 along (1, 1), lambda2 = 2 along (-1, 1).
  LandmarkStats s{10, 20, 3, 3, 1};
  double r = 1 / std::sqrt(2.0);
  auto d = LandmarkDistance(s, 10 + r, 20 + r);  // u = 1, v = 0
  ASSERT_TRUE(d);
  EXPECT_NEAR(*d, 0.25, 1e-8);  // pi/2 is held to 10 digits
  d = LandmarkDistance(s, 10 - r, 20 + r);  // u = 0, v = 1
  ASSERT_TRUE(d);
  EXPECT_NEAR(*d, 0.5, 1e-8);
  EXPECT_NEAR(ScoreOfDistance(0.25), 1.386294, 1e-6);
  EXPECT_EQ(Fixed(ScoreOfDistance(0.25) + 5, 9, 4), "   6.3863");
}

TEST(LandmarkDistance, DegenerateLandmarks) {
  // No spread (a landmark that never moves): no distance, skipped.
  EXPECT_FALSE(LandmarkDistance({0, 0, 0, 0, 0}, 1, 1));
  // Spread along one line only: no distance.
  EXPECT_FALSE(LandmarkDistance({0, 0, 1, 1, 1}, 1, 1));
  // c = 0 with the larger variance in y: the axes are the coordinate axes.
  auto d = LandmarkDistance({0, 0, 1, 4, 0}, 1, 2);
  ASSERT_TRUE(d);
  EXPECT_NEAR(*d, 1.0 / 1 + 4.0 / 4, 1e-8);
  d = LandmarkDistance({0, 0, 4, 1, 0}, 2, 1);
  ASSERT_TRUE(d);
  EXPECT_NEAR(*d, 2, 1e-8);
  // Variances whose eigenvalue lands a rounding away from vy: still each
  // variance on its own axis.
  d = LandmarkDistance({0, 0, 8.0 / 3, 6, 0}, 2, 1);
  ASSERT_TRUE(d);
  EXPECT_NEAR(*d, 4 * 3.0 / 8 + 1.0 / 6, 1e-12);
  // A group with no landmark that has spread cannot score.
  std::array<LandmarkStats, 3> flat{};
  flat[2] = {0, 0, 1, 1, 1};
  EXPECT_FALSE(AnyLandmarkScorable(flat, 2));
  flat[1] = {0, 0, 1, 2, 0};
  EXPECT_TRUE(AnyLandmarkScorable(flat, 2));
}

TEST(FileScore, SumsOverLandmarksAndSkipsDegenerateOnes) {
  std::array<LandmarkStats, 4> stats{};
  stats[1] = {0, 0, 4, 4, 0};
  stats[2] = {5, 5, 0, 0, 0};  // never moves
  stats[3] = {1, 1, 1, 1, 0};
  std::array<double, 4> xs{0, 2, 7, 1}, ys{0, 0, 7, 1};
  // Landmark 1: 4/4 = 1; landmark 2 skipped; landmark 3 on the mean.
  EXPECT_NEAR(FileScore(stats, xs, ys, 3), -std::log(1.0), 1e-8);
  // A file on the mean everywhere: the bounded top score, not infinity.
  xs = {0, 0, 7, 1};
  EXPECT_EQ(FileScore(stats, xs, ys, 3), kScoreLimit);
  EXPECT_EQ(FileScore(stats, xs, ys, 0), kScoreLimit);
  EXPECT_EQ(ScoreOfDistance(1e300 * 1e10), -kScoreLimit);
}

TEST(PredictGroup, GreatestScoreTiesToTheLowerGroup) {
  std::array<double, 5> scores{0, 1.5, 2.0, 2.0, -1};
  EXPECT_EQ(PredictGroup(scores, 4), 2);
  scores = {0, 3, 3, 3, 3};
  EXPECT_EQ(PredictGroup(scores, 4), 1);
  scores = {0, kNoScore, 1, kNoScore, 1};  // unscored groups are passed over
  EXPECT_EQ(PredictGroup(scores, 4), 2);
  scores = {0, kNoScore, kNoScore, kNoScore, kNoScore};
  EXPECT_EQ(PredictGroup(scores, 4), 0);
  scores = {0, -5, -7, kNoScore, -6};
  EXPECT_EQ(PredictGroup(scores, 4), 1);
}

TEST(ScaleExtents, FillsTheScreenAndWidensAZeroOrRoundingExtent) {
  PlotScale p = ScaleExtents(1, 4, -2, 6, 639, 349);
  EXPECT_EQ(p.MidX, 319);
  EXPECT_EQ(p.MidY, 184);
  EXPECT_DOUBLE_EQ(p.Mag, 319 * 1.92 / 3);
  EXPECT_DOUBLE_EQ(p.CX, 2.5);
  EXPECT_DOUBLE_EQ(p.CY, 2);
  EXPECT_DOUBLE_EQ(p.Asp, ((174.0 / 319) * 0.9 * 3) / 8);
  p = ScaleExtents(1, 1, 3, 3, 639, 349);  // one group, equal scores
  EXPECT_DOUBLE_EQ(p.xmin, 0.5);
  EXPECT_DOUBLE_EQ(p.xmax, 1.5);
  EXPECT_DOUBLE_EQ(p.ymin, 2.5);
  EXPECT_DOUBLE_EQ(p.ymax, 3.5);
  EXPECT_DOUBLE_EQ(p.CX, 1);
  EXPECT_DOUBLE_EQ(p.CY, 3);
  EXPECT_TRUE(std::isfinite(p.Mag) && std::isfinite(p.Asp));
  // Equal up to rounding (1e-15 apart, as sums of scores can be) is equal;
  // a real extent, however small against 1, is kept.
  p = ScaleExtents(1, 4, 0.7, 0.7 + 1e-15, 639, 349);
  EXPECT_NEAR(p.ymin, 0.2, 1e-12);
  EXPECT_NEAR(p.ymax, 1.2, 1e-12);
  EXPECT_NEAR(p.Asp, ((174.0 / 319) * 0.9 * 3) / 1, 1e-9);
  p = ScaleExtents(1, 4, 0, 1e-15, 639, 349);  // around 0: any extent counts
  EXPECT_DOUBLE_EQ(p.ymax, 1e-15);
  p = ScaleExtents(1, 4, 0.7, 0.7001, 639, 349);
  EXPECT_DOUBLE_EQ(p.ymin, 0.7);
  EXPECT_DOUBLE_EQ(p.ymax, 0.7001);
}

TEST(TruthTable, CountsAndRowPercentages) {
  TruthCounts truth{};
  int pred[] = {1, 1, 2, 1}, actual[] = {1, 1, 2, 2};
  for (int i = 0; i < 4; ++i) CountTruth(truth, actual[i], pred[i]);
  CountTruth(truth, 0, 2);  // a file of no group: row 0
  CountTruth(truth, 1, 0);  // assigned to no group: not counted
  EXPECT_EQ(truth[1][1], 2);
  EXPECT_EQ(truth[1][2], 0);
  EXPECT_EQ(truth[2][1], 1);
  EXPECT_EQ(truth[2][2], 1);
  EXPECT_EQ(truth[0][2], 1);
  EXPECT_EQ(TruthRowTotal(truth, 1, 2), 2);
  EXPECT_DOUBLE_EQ(TruthPercent(2, 2), 100);
  EXPECT_DOUBLE_EQ(TruthPercent(1, 2), 50);
  EXPECT_DOUBLE_EQ(TruthPercent(0, 0), 0);  // an empty row
}

TEST(TicksFor, DivisionsFollowTheLargestX) {
  struct Case { double xmax; int hpf, d, n; double s; };
  for (Case c : {Case{0.3, 1, 10, 4, 0.1}, Case{0.3, 2, 10, 2, 0.2}, Case{1.2, 1, 5, 7, 0.2},
                 Case{3.0, 1, 2, 7, 0.5}, Case{7.0, 1, 1, 8, 1.0}, Case{-3, 1, 1, -1, 1.0}}) {
    Ticks t = TicksFor(c.xmax, c.hpf);
    EXPECT_EQ(t.divisions, c.d) << c.xmax;
    EXPECT_EQ(t.count, c.n) << c.xmax;
    EXPECT_DOUBLE_EQ(t.step, c.s) << c.xmax;
  }
  EXPECT_EQ(TicksFor(1e12, 1).count, kMaxTicks);  // bounded
}

}  // namespace
}  // namespace tl
