#include "multivariate/group_stats.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tl {
namespace {

PointSet At(double x, double y, int i = 1) {
  PointSet p;
  p.X[i] = x;
  p.Y[i] = y;
  return p;
}

TEST(GroupStats, MeanVarianceAndCovarianceOfResiduals) {
  BatchSums s;
  PointSet shape1 = At(10, 10);
  AccumulateShape(s, At(11, 10), 1, shape1, 0.2, 1.0, 1.0);
  AccumulateShape(s, At(13, 12), 1, shape1, 0.4, 1.0, 1.0);
  FinishStatistics(s, 1, shape1);
  EXPECT_EQ(s.batchCount, 2);
  EXPECT_DOUBLE_EQ(s.sumDx[1], 12);
  EXPECT_DOUBLE_EQ(s.sumDy[1], 11);
  EXPECT_DOUBLE_EQ(s.sumDx2[1], 2);
  EXPECT_DOUBLE_EQ(s.sumDy2[1], 2);
  EXPECT_DOUBLE_EQ(s.sumDxDy[1], 2);
  EXPECT_NEAR(s.sumAv, 0.3, 1e-15);
  EXPECT_NEAR(s.sumAv2, std::sqrt(0.02), 1e-12);
  // Identical metrics: deviation 0 (through the absolute value), never NaN.
  EXPECT_DOUBLE_EQ(s.sumRms, 1.0);
  EXPECT_FALSE(std::isnan(s.sumRms2));
  EXPECT_NEAR(s.sumRms2, 0.0, 1e-7);
  EXPECT_NEAR(s.sumRho2, 0.0, 1e-7);
}

TEST(GroupStats, LandmarksAboveTheCountAreLeftAlone) {
  BatchSums s;
  PointSet shape1 = At(1, 1, 2);
  PointSet fitted = At(5, 5, 2);
  AccumulateShape(s, fitted, 1, shape1, 0, 0, 1);
  AccumulateShape(s, fitted, 1, shape1, 0, 0, 1);
  FinishStatistics(s, 1, shape1);
  EXPECT_EQ(s.sumDx[2], 0);
  EXPECT_EQ(s.sumDx2[2], 0);
  EXPECT_EQ(s.sumDxDy[2], 0);
}

TEST(GroupStats, SetsOfFewerThanTwoShapes) {
  PointSet shape1 = At(10, 10);
  BatchSums one;
  AccumulateShape(one, At(13, 12), 1, shape1, 0.4, 0.5, 1.1);
  FinishStatistics(one, 1, shape1);
  EXPECT_DOUBLE_EQ(one.sumDx[1], 13);  // the mean of what there is
  EXPECT_DOUBLE_EQ(one.sumDy[1], 12);
  EXPECT_DOUBLE_EQ(one.sumAv, 0.4);
  EXPECT_DOUBLE_EQ(one.sumRho, 1.1);
  EXPECT_EQ(one.sumAv2, 0);  // no spread
  EXPECT_EQ(one.sumDx2[1], 0);
  EXPECT_EQ(one.sumDxDy[1], 0);

  BatchSums none;
  FinishStatistics(none, 1, shape1);
  EXPECT_DOUBLE_EQ(none.sumDx[1], 10);  // shape-1 itself
  EXPECT_EQ(none.sumAv, 0);
  EXPECT_EQ(none.sumDy2[1], 0);
}

}  // namespace
}  // namespace tl
