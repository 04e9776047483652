// Landmark-wise statistics of a set of fitted shapes (pure, over BatchSums).
#pragma once
#include <array>

#include "multivariate/batch_tables.h"
#include "multivariate/landmark_eigen.h"
#include "shapes/point_set.h"

namespace tl {

void AccumulateShape(BatchSums& sums, const PointSet& fitted, int count, const PointSet& shape1,
                     double avRelLength, double rmsRelLength, double rho);

// The mean of a metric over the set and its standard deviation.
struct MetricStats {
  double mean = 0, deviation = 0;
};

// The finished statistics of the shapes accumulated in a BatchSums.
struct BatchStatistics {
  int count = 0;  // the shapes
  MetricStats av, rms, rho;
  // Landmarks 1..n: the mean position (shape-1 plus the mean residual) and
  // the variances and covariance of the residuals; 0 above n.
  std::array<LandmarkStats, kMaxPoints + 1> landmarks{};
};

// A set of fewer than two shapes has no spread: its deviations, variances
// and covariances are 0 and its means are those of what there is (shape-1
// itself for an empty set).
BatchStatistics FinishStatistics(const BatchSums& sums, int n, const PointSet& shape1);

// The mean positions as a shape.
PointSet MeanShape(const BatchStatistics& stats);

}  // namespace tl
