#include "base/exact_arithmetic.h"
#include "multivariate/group_stats.h"

#include <algorithm>
#include <cmath>

#include "base/vector_unit.h"

#ifdef TL_WIDE_VECTORS
#include <immintrin.h>
#endif

namespace tl {

namespace {

#ifdef TL_WIDE_VECTORS
// The residual sums of landmarks i.. four at a time: each lane adds the
// same terms to the same landmark's sums as one landmark alone, so the
// same bits. Returns the first landmark left.
TL_WIDE_INLINE void AddFour(std::array<double, 61>& sum, int i, __m256d term) {
  _mm256_storeu_pd(&sum[i], _mm256_add_pd(_mm256_loadu_pd(&sum[i]), term));
}

TL_WIDE int AccumulateFours(BatchSums& s, const PointSet& fitted, int i, int count, const PointSet& shape1) {
  for (; i + 3 <= count; i += 4) {
    const __m256d dx = _mm256_sub_pd(_mm256_loadu_pd(&fitted.X[i]), _mm256_loadu_pd(&shape1.X[i]));
    const __m256d dy = _mm256_sub_pd(_mm256_loadu_pd(&fitted.Y[i]), _mm256_loadu_pd(&shape1.Y[i]));
    AddFour(s.sumDx, i, dx);
    AddFour(s.sumDy, i, dy);
    AddFour(s.sumDx2, i, _mm256_mul_pd(dx, dx));
    AddFour(s.sumDy2, i, _mm256_mul_pd(dy, dy));
    AddFour(s.sumDxDy, i, _mm256_mul_pd(dx, dy));
  }
  return i;
}
#endif

}  // namespace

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
  int first = 1;
#ifdef TL_WIDE_VECTORS
  if (HaveWideVectors()) first = AccumulateFours(s, fitted, first, count, shape1);
#endif
  for (int i = first; i <= count; ++i) {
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
