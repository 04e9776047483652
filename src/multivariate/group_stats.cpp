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

BatchStatistics FinishStatistics(const BatchSums& s, int count, const PointSet& shape1) {
  count = std::clamp(count, 0, kMaxPoints);
  const double n = s.batchCount;
  const double m = n - 1;
  const bool spread = s.batchCount >= 2;
  BatchStatistics out;
  out.count = s.batchCount;
  auto finish = [&](double sum, double sum2) {
    MetricStats f;
    f.mean = n > 0 ? sum / n : 0.0;
    f.deviation = spread ? std::sqrt(std::fabs(sum2 - (n * f.mean) * f.mean) / m) : 0.0;
    return f;
  };
  out.av = finish(s.sumAv, s.sumAv2);
  out.rms = finish(s.sumRms, s.sumRms2);
  out.rho = finish(s.sumRho, s.sumRho2);
  for (int i = 1; i <= count; ++i) {
    LandmarkStats& l = out.landmarks[i];
    double mx = n > 0 ? s.sumDx[i] / n : 0.0;
    double my = n > 0 ? s.sumDy[i] / n : 0.0;
    if (spread) {
      l.vx = (s.sumDx2[i] - (n * mx) * mx) / m;
      l.vy = (s.sumDy2[i] - (n * my) * my) / m;
      l.c = (s.sumDxDy[i] - (n * mx) * my) / m;
    }
    l.mx = shape1.X[i] + mx;
    l.my = shape1.Y[i] + my;
  }
  return out;
}

PointSet MeanShape(const BatchStatistics& stats) {
  PointSet mean;
  for (int k = 1; k <= kMaxPoints; ++k) {
    mean.X[k] = stats.landmarks[k].mx;
    mean.Y[k] = stats.landmarks[k].my;
  }
  return mean;
}

}  // namespace tl
