/*
 * Flags the residual lengths that stand out from what their own landmark shows over the sample,
 * then looks among a specimen's flags for two exchanged landmarks. The limits of the landmarks are
 * all set first, from the median and the scaled deviation of each column of residuals. Each
 * specimen is then held against them, and each pair of its flags is exchanged, fitted again and
 * held against the same limits. Flags are addressed by index until the final sort.
 */
#include "base/exact_arithmetic.h"
#include "multivariate/landmark_outliers.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "fitting/least_squares.h"
#include "fitting/robust_fit.h"

namespace tl {

namespace {

// Reorders v, which must not be empty. For an even size the selection leaves the lower half before
// mid, so its largest value is the other middle one: 4, 1, 3, 2 gives hi = 3, then 2, and the
// median 2.5.
double MedianOf(std::vector<double>& v) {
  const size_t mid = v.size() / 2;
  std::nth_element(v.begin(), v.begin() + mid, v.end());
  const double hi = v[mid];
  if (v.size() % 2 == 1) return hi;
  return (*std::max_element(v.begin(), v.begin() + mid) + hi) / 2;
}

// Where a landmark's residuals end. slack (1e-6 of the mean's size) is the
// margin when the scale is 0, and the least margin always: a landmark whose
// residuals differ only by rounding has a scale of rounding, and residuals
// a few roundings apart are not digitizing errors.
struct Limit {
  double median, scale, slack, cutoff;
  bool Beyond(double r) const { return r - median > slack && (scale == 0 || r - median > cutoff * scale); }
  double Score(double r) const {
    return scale > 0 ? (r - median) / scale : std::numeric_limits<double>::infinity();
  }
};

// The residual lengths of specimen `p` fitted onto `mean` at landmarks a, b.
std::pair<double, double> RefitResiduals(const PointSet& p, const PointSet& mean, int k, GpaMethod method,
                                         int a, int b) {
  const FitResult f = method == GpaMethod::kResistant ? RobustFit(mean, p, k) : LeastSquaresFit(mean, p, k);
  // A failed fit returns infinite lengths, which lie beyond any finite limit, so the caller drops
  // the pair.
  if (f.problem != FitProblem::kNone)
    return {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity()};
  PointSet fitted;
  ApplyTransform(f.transform, p, k, fitted);
  auto at = [&](int j) { return std::hypot(fitted.X[j + 1] - mean.X[j + 1], fitted.Y[j + 1] - mean.Y[j + 1]); };
  return {at(a), at(b)};
}

}  // namespace

OutlierReport FindLandmarkOutliers(const SampleView& s, const GpaResult& gpa, GpaMethod method, double cutoff,
                                   const double* residuals) {
  const int k = s.k, n = s.n;
  const double* res = residuals ? residuals : gpa.residuals.data();
  OutlierReport report;
  double meanSize = 0;
  {
    double cx = 0, cy = 0;
    for (int j = 0; j < k; ++j) cx += gpa.mean[j], cy += gpa.mean[k + j];
    cx /= k, cy /= k;
    for (int j = 0; j < k; ++j)
      meanSize += (gpa.mean[j] - cx) * (gpa.mean[j] - cx) + (gpa.mean[k + j] - cy) * (gpa.mean[k + j] - cy);
    meanSize = std::sqrt(meanSize);
  }
  std::vector<Limit> limits(k);
  std::vector<double> column(n);
  for (int j = 0; j < k; ++j) {
    for (int i = 0; i < n; ++i) column[i] = res[static_cast<size_t>(i) * k + j];
    const double m = MedianOf(column);
    for (double& v : column) v = std::fabs(v - m);
    // Residuals 1, 2, 3, 4, 10 have the median 3 and the deviations 2, 1, 0, 1, 7 with the median
    // 1, so the scale is 1.4826; 10 then scores 7 / 1.4826, about 4.72.
    const double scale = 1.4826 * MedianOf(column);
    limits[j] = {m, scale, 1e-6 * meanSize, cutoff};
    report.spread.push_back({m, scale});
  }
  PointSet mean;
  for (int j = 0; j < k; ++j) mean.X[j + 1] = gpa.mean[j], mean.Y[j + 1] = gpa.mean[k + j];
  std::vector<int> flagged;
  for (int i = 0; i < n; ++i) {
    flagged.clear();
    for (int j = 0; j < k; ++j) {
      const double r = res[static_cast<size_t>(i) * k + j];
      if (!limits[j].Beyond(r)) continue;
      flagged.push_back(static_cast<int>(report.flags.size()));
      report.flags.push_back({i, j, r, limits[j].Score(r), -1});
    }
    if (flagged.size() < 2) continue;
    PointSet p;
    for (int j = 0; j < k; ++j) p.X[j + 1] = s.X(i, j), p.Y[j + 1] = s.Y(i, j);
    double best = std::numeric_limits<double>::infinity();
    int bestA = -1, bestB = -1;
    for (size_t u = 0; u < flagged.size(); ++u)
      for (size_t v = u + 1; v < flagged.size(); ++v) {
        const int a = report.flags[flagged[u]].landmark, b = report.flags[flagged[v]].landmark;
        PointSet q = p;
        std::swap(q.X[a + 1], q.X[b + 1]);
        std::swap(q.Y[a + 1], q.Y[b + 1]);
        const auto [ra, rb] = RefitResiduals(q, mean, k, method, a, b);
        if (limits[a].Beyond(ra) || limits[b].Beyond(rb)) continue;
        // A scale of 0 would score infinity, which is never below best; such a landmark has passed
        // Beyond here, so it counts as 0.
        const double worst = std::max(limits[a].scale > 0 ? limits[a].Score(ra) : 0,
                                      limits[b].scale > 0 ? limits[b].Score(rb) : 0);
        if (worst < best) best = worst, bestA = flagged[u], bestB = flagged[v];
      }
    if (bestA >= 0) {
      report.flags[bestA].swappedWith = report.flags[bestB].landmark;
      report.flags[bestB].swappedWith = report.flags[bestA].landmark;
    }
  }
  // Sorting comes last because flagged holds positions in report.flags; equal scores, infinite
  // ones included, keep specimen and then landmark order.
  std::stable_sort(report.flags.begin(), report.flags.end(),
                   [](const LandmarkFlag& a, const LandmarkFlag& b) { return a.score > b.score; });
  return report;
}

}  // namespace tl
