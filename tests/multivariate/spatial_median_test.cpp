#include "multivariate/spatial_median.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace tl {
namespace {

double SumOfDistances(const std::vector<double>& x, const std::vector<double>& y, double mx, double my) {
  double s = 0;
  for (size_t i = 0; i < x.size(); ++i) s += std::hypot(x[i] - mx, y[i] - my);
  return s;
}

SpatialMedianResult Median(const std::vector<double>& x, const std::vector<double>& y, double tol = 1e-12) {
  std::vector<double> scratch;
  return SpatialMedian(x.data(), y.data(), static_cast<int>(x.size()), 1, tol, 1000, scratch);
}

TEST(SpatialMedian, NoNearbyPointHasASmallerSumOfDistances) {
  std::mt19937 gen(7);
  std::gamma_distribution<double> skewed(1.5, 2.0);
  std::normal_distribution<double> normal;
  std::vector<double> x(501), y(501);
  for (size_t i = 0; i < x.size(); ++i) x[i] = skewed(gen), y[i] = normal(gen) * (1 + x[i]);
  const SpatialMedianResult m = Median(x, y);
  ASSERT_TRUE(m.converged);
  const double best = SumOfDistances(x, y, m.median.x, m.median.y);
  for (double a = 0; a < 2 * M_PI; a += M_PI / 8)
    EXPECT_GE(SumOfDistances(x, y, m.median.x + 1e-5 * std::cos(a), m.median.y + 1e-5 * std::sin(a)), best);
}

TEST(SpatialMedian, ADataPointThatIsTheMedianIsKeptAndOneThatIsNotIsLeft) {
  // The centre of a square is a data point and the median: the iteration
  // starts there and must not divide by its zero distance.
  const SpatialMedianResult centre = Median({0, 1, -1, 1, -1}, {0, 1, 1, -1, -1});
  EXPECT_TRUE(centre.converged);
  EXPECT_EQ(centre.median.x, 0);
  EXPECT_EQ(centre.median.y, 0);
  // Three points far to the right outweigh the data point where the
  // coordinate-wise median starts: the median moves off it.
  const SpatialMedianResult off = Median({0, 0, 0, 10, 10, 10, 10}, {0, 1, -1, 0, 0.5, -0.5, 0.2});
  EXPECT_TRUE(off.converged);
  EXPECT_GT(off.median.x, 5);
}

TEST(SpatialMedian, FiftyThousandPointsFarFromTheOriginReachTheTolerance) {
  // Coordinates near 1e6, spread 1: a step formed from absolute positions
  // would drown 1e-9 in rounding; relative sums reach it.
  std::mt19937 gen(3);
  std::normal_distribution<double> normal;
  std::vector<double> x(50000), y(50000);
  for (size_t i = 0; i < x.size(); ++i) x[i] = 1e6 + normal(gen), y[i] = -2e6 + 3 * normal(gen);
  const SpatialMedianResult m = Median(x, y, 1e-9);
  EXPECT_TRUE(m.converged);
  EXPECT_LT(m.steps, 1000);
}

TEST(SpatialMedian, ReadsPointsWithAStride) {
  const std::vector<double> xy = {0, 5, 2, 5, 1, 9};  // (x, y) pairs
  std::vector<double> scratch;
  const SpatialMedianResult m = SpatialMedian(xy.data(), xy.data() + 1, 3, 2, 1e-12, 1000, scratch);
  EXPECT_NEAR(m.median.x, 1, 1e-9);
  EXPECT_GT(m.median.y, 5);
}

}  // namespace
}  // namespace tl
