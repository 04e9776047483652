/*
 * Tests the running statistics of a batch of fitted shapes. AccumulateShape adds one shape's
 * residuals from shape-1, along with its three metrics, to a BatchSums. FinishStatistics turns
 * those sums into means, variances, covariances and deviations, and MeanShape reads the mean
 * landmarks from its result. Finishing leaves the sums as they were.
 */
#include "multivariate/group_stats.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>

namespace tl {
namespace {

// Sets the one landmark i, counted from 1; the other slots keep what a new PointSet holds.
PointSet At(double x, double y, int i = 1) {
  PointSet p;
  p.X[i] = x;
  p.Y[i] = y;
  return p;
}

// The residuals are (1, 0) and (3, 2), with mean (2, 1); adding shape-1's (10, 10) gives (12, 11).
// Deviations from the mean are -1 and 1 in both axes, so with the divisor n - 1 = 1 both variances
// and the covariance are 2.
TEST(GroupStats, MeanVarianceAndCovarianceOfResiduals) {
  BatchSums s;
  PointSet shape1 = At(10, 10);
  AccumulateShape(s, At(11, 10), 1, shape1, 0.2, 1.0, 1.0);
  AccumulateShape(s, At(13, 12), 1, shape1, 0.4, 1.0, 1.0);
  const BatchSums before = s;
  const BatchStatistics f = FinishStatistics(s, 1, shape1);
  EXPECT_EQ(std::memcmp(&s, &before, sizeof s), 0);  // the sums stay as they are
  EXPECT_EQ(f.count, 2);
  EXPECT_DOUBLE_EQ(f.landmarks[1].mx, 12);
  EXPECT_DOUBLE_EQ(f.landmarks[1].my, 11);
  EXPECT_DOUBLE_EQ(f.landmarks[1].vx, 2);
  EXPECT_DOUBLE_EQ(f.landmarks[1].vy, 2);
  EXPECT_DOUBLE_EQ(f.landmarks[1].c, 2);
  EXPECT_NEAR(f.av.mean, 0.3, 1e-15);
  // 0.2 and 0.4 each lie 0.1 from their mean, so the squares add up to 0.02, again divided by n -
  // 1 = 1.
  EXPECT_NEAR(f.av.deviation, std::sqrt(0.02), 1e-12);
  // Identical metrics: deviation 0 (through the absolute value), never NaN.
  EXPECT_DOUBLE_EQ(f.rms.mean, 1.0);
  EXPECT_FALSE(std::isnan(f.rms.deviation));
  EXPECT_NEAR(f.rms.deviation, 0.0, 1e-7);
  EXPECT_NEAR(f.rho.deviation, 0.0, 1e-7);
  EXPECT_EQ(MeanShape(f).X[1], 12);
}

TEST(GroupStats, LandmarksAboveTheCountAreLeftAlone) {
  BatchSums s;
  // The point sits in slot 2 while the count passed is 1. Were it included, its mean would be 5,
  // not 0.
  PointSet shape1 = At(1, 1, 2);
  PointSet fitted = At(5, 5, 2);
  AccumulateShape(s, fitted, 1, shape1, 0, 0, 1);
  AccumulateShape(s, fitted, 1, shape1, 0, 0, 1);
  const BatchStatistics f = FinishStatistics(s, 1, shape1);
  EXPECT_EQ(f.landmarks[2].mx, 0);
  EXPECT_EQ(f.landmarks[2].vx, 0);
  EXPECT_EQ(f.landmarks[2].c, 0);
}

// The sums of every landmark as the plain expressions add them, to the bit,
// over every count (the vector loop and its tail), and nothing beyond the
// count touched.
TEST(GroupStats, ResidualSumsAgreeToTheBitWithThePlainExpressions) {
  // The fixed seed gives the same coordinates on each run, so a mismatch can be reproduced.
  std::mt19937_64 rng(9);
  std::uniform_real_distribution<double> coord(-50, 50);
  for (int count = 0; count <= kMaxPoints; ++count) {
    BatchSums s;
    // Indexed by landmark number with slot 0 unused, so the size must be at least kMaxPoints + 1.
    std::array<double, 61> dx{}, dy{}, dx2{}, dy2{}, dxdy{};
    PointSet shape1;
    for (int i = 1; i <= kMaxPoints; ++i) shape1.X[i] = coord(rng), shape1.Y[i] = coord(rng);
    for (int shape = 0; shape < 3; ++shape) {
      PointSet fitted;
      for (int i = 1; i <= kMaxPoints; ++i) fitted.X[i] = coord(rng), fitted.Y[i] = coord(rng);
      AccumulateShape(s, fitted, count, shape1, 0, 0, 1);
      for (int i = 1; i <= count; ++i) {
        // Shapes are added in the same order as in the tested code, because floating-point sums
        // depend on it. Regrouping terms or fusing a product with its addition could change the
        // last bit.
        const double x = fitted.X[i] - shape1.X[i], y = fitted.Y[i] - shape1.Y[i];
        dx[i] += x, dy[i] += y, dx2[i] += x * x, dy2[i] += y * y, dxdy[i] += x * y;
      }
    }
    for (int i = 0; i <= kMaxPoints; ++i) {
      // Comparing bit patterns tells 0.0 from -0.0, which == would accept as equal.
      ASSERT_EQ(std::bit_cast<uint64_t>(s.sumDx[i]), std::bit_cast<uint64_t>(dx[i])) << count << " " << i;
      ASSERT_EQ(std::bit_cast<uint64_t>(s.sumDy[i]), std::bit_cast<uint64_t>(dy[i]));
      ASSERT_EQ(std::bit_cast<uint64_t>(s.sumDx2[i]), std::bit_cast<uint64_t>(dx2[i]));
      ASSERT_EQ(std::bit_cast<uint64_t>(s.sumDy2[i]), std::bit_cast<uint64_t>(dy2[i]));
      ASSERT_EQ(std::bit_cast<uint64_t>(s.sumDxDy[i]), std::bit_cast<uint64_t>(dxdy[i]));
    }
  }
}

TEST(GroupStats, SetsOfFewerThanTwoShapes) {
  PointSet shape1 = At(10, 10);
  BatchSums one;
  AccumulateShape(one, At(13, 12), 1, shape1, 0.4, 0.5, 1.1);
  // With one shape n - 1 is 0, so the spreads are set to 0 instead of being divided out, while the
  // means stay valid.
  const BatchStatistics f1 = FinishStatistics(one, 1, shape1);
  EXPECT_DOUBLE_EQ(f1.landmarks[1].mx, 13);  // the mean of what there is
  EXPECT_DOUBLE_EQ(f1.landmarks[1].my, 12);
  EXPECT_DOUBLE_EQ(f1.av.mean, 0.4);
  EXPECT_DOUBLE_EQ(f1.rho.mean, 1.1);
  EXPECT_EQ(f1.av.deviation, 0);  // no spread
  EXPECT_EQ(f1.landmarks[1].vx, 0);
  EXPECT_EQ(f1.landmarks[1].c, 0);

  BatchSums none;
  // With no shapes there is not even a mean residual to divide out; it counts as 0, which leaves
  // shape-1's own position.
  const BatchStatistics f0 = FinishStatistics(none, 1, shape1);
  EXPECT_DOUBLE_EQ(f0.landmarks[1].mx, 10);  // shape-1 itself
  EXPECT_EQ(f0.av.mean, 0);
  EXPECT_EQ(f0.landmarks[1].vy, 0);
}

}  // namespace
}  // namespace tl
