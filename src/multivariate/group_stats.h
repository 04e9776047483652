// Landmark-wise statistics of a set of fitted shapes (pure, over BatchSums).
#pragma once

#include "multivariate/batch_tables.h"
#include "shapes/point_set.h"

namespace tl {

void AccumulateShape(BatchSums& sums, const PointSet& fitted, int count, const PointSet& shape1,
                     double avRelLength, double rmsRelLength, double rho);
void FinishStatistics(BatchSums& sums, int n, const PointSet& shape1);

}  // namespace tl
