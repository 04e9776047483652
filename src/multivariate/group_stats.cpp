#include "multivariate/group_stats.h"

#include <algorithm>
#include <cmath>

namespace tl {

void AccumulateShape(BatchSums& s, const PointSet& fitted, int count, const PointSet& shape1,
                     double av, double rms, double rho) {
  count = std::clamp(count, 0, kMaxPoints);
  ++s.batchCount;
  s.sumAv += av;
  s.sumAv2 += av * av;
  s.sumRms += rms;
  s.sumRms2 += rms * rms;
  s.sumRho += rho;
  s.sumRho2 += rho * rho;
  for (int i = 1; i <= count; ++i) {
    double dx = fitted.X[i] - shape1.X[i];
    double dy = fitted.Y[i] - shape1.Y[i];
    s.sumDx[i] += dx;
    s.sumDy[i] += dy;
    s.sumDx2[i] += dx * dx;
    s.sumDy2[i] += dy * dy;
    s.sumDxDy[i] += dx * dy;
  }
}

// A set of fewer than two shapes has no spread: its deviations, variances
// and covariances are 0 and its means are those of what there is (shape-1
// itself for an empty set).
void FinishStatistics(BatchSums& s, int count, const PointSet& shape1) {
  count = std::clamp(count, 0, kMaxPoints);
  const double n = s.batchCount;
  const double m = n - 1;
  const bool spread = s.batchCount >= 2;
  auto finish = [&](double& sum, double& sum2) {
    sum = n > 0 ? sum / n : 0.0;
    sum2 = spread ? std::sqrt(std::fabs(sum2 - (n * sum) * sum) / m) : 0.0;
  };
  finish(s.sumAv, s.sumAv2);
  finish(s.sumRms, s.sumRms2);
  finish(s.sumRho, s.sumRho2);
  for (int i = 1; i <= count; ++i) {
    double mx = n > 0 ? s.sumDx[i] / n : 0.0;
    double my = n > 0 ? s.sumDy[i] / n : 0.0;
    if (spread) {
      s.sumDx2[i] = (s.sumDx2[i] - (n * mx) * mx) / m;
      s.sumDy2[i] = (s.sumDy2[i] - (n * my) * my) / m;
      s.sumDxDy[i] = (s.sumDxDy[i] - (n * mx) * my) / m;
    } else {
      s.sumDx2[i] = s.sumDy2[i] = s.sumDxDy[i] = 0.0;
    }
    s.sumDx[i] = shape1.X[i] + mx;
    s.sumDy[i] = shape1.Y[i] + my;
  }
}

}  // namespace tl
