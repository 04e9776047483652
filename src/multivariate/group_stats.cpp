/*
 * Gathers the spread of fitted shapes in one pass, without keeping the shapes. AccumulateShape
 * adds each landmark's offset from shape1, with its squares and product, to a BatchSums the caller
 * holds, and FinishStatistics later turns those sums into means, variances and covariances,
 * leaving them unchanged. Both steps must get the same shape1, because the sums hold offsets from
 * it and the mean offset is added back to it.
 */
#include "base/exact_arithmetic.h"
#include "multivariate/group_stats.h"

#include <algorithm>
#include <cmath>

#include "base/vector_unit.h"

namespace tl {

namespace {

// Landmark i's residual added to its sums, in one lane or in four: each
// lane adds the same terms to the same landmark's sums as one landmark
// alone, so the same bits.
template <class L>
TL_LANE_STEP void AddResidual(const L& fx, const L& fy, const L& x, const L& y, L& sumDx, L& sumDy, L& sumDx2, L& sumDy2, L& sumDxDy) {
  const L dx = fx - x, dy = fy - y;
  sumDx += dx;
  sumDy += dy;
  sumDx2 += dx * dx;
  sumDy2 += dy * dy;
  sumDxDy += dx * dy;
}

// Four landmarks at a time. Returns the first landmark left.
TL_WIDE int AccumulateFours(BatchSums& s, const PointSet& fitted, int i, int count, const PointSet& shape1) {
  // Landmarks count from 1 and a group needs i + 3 within count. With count 10 the groups are 1-4
  // and 5-8, and 9 is returned for the one-at-a-time loop to take 9 and 10.
  for (; i + 3 <= count; i += 4) {
    const Lanes4 fx = LoadLanes(&fitted.X[i]), fy = LoadLanes(&fitted.Y[i]);
    const Lanes4 x = LoadLanes(&shape1.X[i]), y = LoadLanes(&shape1.Y[i]);
    Lanes4 sums[5] = {LoadLanes(&s.sumDx[i]), LoadLanes(&s.sumDy[i]), LoadLanes(&s.sumDx2[i]),
                      LoadLanes(&s.sumDy2[i]), LoadLanes(&s.sumDxDy[i])};
    AddResidual(fx, fy, x, y, sums[0], sums[1], sums[2], sums[3], sums[4]);
    StoreLanes(&s.sumDx[i], sums[0]);
    StoreLanes(&s.sumDy[i], sums[1]);
    StoreLanes(&s.sumDx2[i], sums[2]);
    StoreLanes(&s.sumDy2[i], sums[3]);
    StoreLanes(&s.sumDxDy[i], sums[4]);
  }
  return i;
}

}  // namespace

void AccumulateShape(BatchSums& s, const PointSet& fitted, int count, const PointSet& shape1,
                     double av, double rms, double rho) {
  // Keeps the loops inside the tables; a count of 0 or less still counts the shape and its three
  // metrics.
  count = std::clamp(count, 0, kMaxPoints);
  ++s.batchCount;
  s.sumAv += av;
  s.sumAv2 += av * av;
  s.sumRms += rms;
  s.sumRms2 += rms * rms;
  s.sumRho += rho;
  s.sumRho2 += rho * rho;
  int first = 1;
  if (HaveWideVectors()) first = AccumulateFours(s, fitted, first, count, shape1);
  for (int i = first; i <= count; ++i)
    AddResidual(fitted.X[i], fitted.Y[i], shape1.X[i], shape1.Y[i], s.sumDx[i], s.sumDy[i], s.sumDx2[i], s.sumDy2[i],
                s.sumDxDy[i]);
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
    // Values 1, 2, 3 give sum 6, sum2 14 and mean 2, so (14 - 12) / 2 = 1 and the deviation is 1.
    // The absolute value covers a difference that rounding takes just below 0.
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
      // Offsets dx 1, 3 and dy 2, 6 have means 2 and 4, giving vx = 10 - 8 = 2, vy = 40 - 32 = 8
      // and c = 20 - 16 = 4, each over m = 1.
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
