#include "fitting/robust_fit.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace tl {

namespace {

constexpr int kMaxRow = kMaxPoints - 1;

// The median as the definition computes it: a partial selection sort to the
// middle, a later value replacing the current smallest only when strictly
// less. Works on `v` in place.
double SelectionMedian(double* v, int n) {
  const int m = n / 2 + 1;  // 1-based middle position
  for (int p = 0; p < m; ++p) {
    int best = p;
    for (int q = p + 1; q < n; ++q)
      if (v[q] < v[best]) best = q;
    std::swap(v[p], v[best]);
  }
  return (n % 2 == 0) ? (v[m - 2] + v[m - 1]) / 2 : v[m - 1];
}

// Median of f(row[0..n-1]) for a non-decreasing f, applying f to the middle
// elements only. Equal nonzero doubles are equal to the bit, so any selection
// method finds the same middle values; only a zero in the middle may differ in
// sign from the selection sort's choice, and then the definition is followed
// literally. `scratch` holds n values.
template <class F>
double MedianOf(const double* row, int n, double* scratch, F f) {
  if (n <= 0) return 0;
  std::copy(row, row + n, scratch);
  const int k = n / 2;  // 0-based position of the upper middle
  std::nth_element(scratch, scratch + k, scratch + n);
  const double hi = scratch[k];
  double lo = hi;
  if (n % 2 == 0) lo = *std::max_element(scratch, scratch + k);
  if (hi == 0 || lo == 0) {
    for (int j = 0; j < n; ++j) scratch[j] = f(row[j]);
    return SelectionMedian(scratch, n);
  }
  return (n % 2 == 0) ? (f(lo) + f(hi)) / 2 : f(hi);
}

double Identity(double x) { return x; }
double SquareRoot(double x) { return std::sqrt(x); }
double ArcTangent(double x) { return std::atan(x); }

}  // namespace

double Median(const double* values, int n) {
  if (n > kMaxPoints) {  // longer than any point list: no fast path needed
    std::vector<double> copy(values, values + n);
    return SelectionMedian(copy.data(), n);
  }
  double scratch[kMaxPoints];
  return MedianOf(values, n, scratch, Identity);
}

RobustCorrection EstimateCorrection(const PointSet& xy, const PointSet& fit, int n) {
  RobustCorrection r;
  n = std::clamp(n, 0, kMaxPoints);
  const auto &X = xy.X, &Y = xy.Y, &F = fit.X, &G = fit.Y;

  // Row i holds, in increasing j, the quotient whose square root is the
  // distance ratio of pair (i, j), and the quotient whose arc tangent is its
  // angle. Both are symmetric in i and j to the bit (the differences only
  // change sign), so each unordered pair is computed once.
  double ratioRows[kMaxPoints][kMaxRow];
  double angleRows[kMaxPoints][kMaxRow];
  int ratioCount[kMaxPoints] = {};
  int angleCount[kMaxPoints] = {};
  constexpr double kInf = std::numeric_limits<double>::infinity();
  for (int i = 0; i < n; ++i) {
    const double xi = X[i + 1], yi = Y[i + 1], fi = F[i + 1], gi = G[i + 1];
    for (int j = i + 1; j < n; ++j) {
      const double dX = X[j + 1] - xi, dY = Y[j + 1] - yi;
      const double dU = F[j + 1] - fi, dV = G[j + 1] - gi;
      // A pair on one horizontal or vertical line of the fitted shape gives
      // neither a scale nor an angle.
      if (dU == 0 || dV == 0) continue;
      const double ratio = (dX * dX + dY * dY) / (dU * dU + dV * dV);
      if (std::isfinite(ratio)) {  // not an underflow of dU^2 + dV^2
        ratioRows[i][ratioCount[i]++] = ratio;
        ratioRows[j][ratioCount[j]++] = ratio;
      }
      // The angle's quotient. 0/0 (shape-1's points coincide) has no angle;
      // a perpendicular pair has the arc tangent of an infinite quotient,
      // +-pi/2 by the sign of the numerator.
      const double num = dU * dY - dV * dX, den = dU * dX + dV * dY;
      if (std::isnan(num) || std::isnan(den) || (num == 0 && den == 0)) continue;
      const double angle = den != 0 ? num / den : (num > 0 ? kInf : -kInf);
      if (std::isnan(angle)) continue;  // an overflow on both sides
      angleRows[i][angleCount[i]++] = angle;
      angleRows[j][angleCount[j]++] = angle;
    }
  }

  // Landmarks whose row stayed empty take no part in the outer medians.
  double scratch[kMaxPoints];
  double rowMedians[kMaxPoints];
  int rows = 0;
  for (int i = 0; i < n; ++i)
    if (ratioCount[i] > 0)
      rowMedians[rows++] = MedianOf(ratioRows[i], ratioCount[i], scratch, SquareRoot);
  if (rows == 0) return r;
  const double rho = MedianOf(rowMedians, rows, scratch, Identity);

  rows = 0;
  for (int i = 0; i < n; ++i)
    if (angleCount[i] > 0)
      rowMedians[rows++] = MedianOf(angleRows[i], angleCount[i], scratch, ArcTangent);
  if (rows == 0) return r;
  const double angle = MedianOf(rowMedians, rows, scratch, Identity);

  const double c = rho * std::cos(angle), s = rho * std::sin(angle);
  double rx[kMaxPoints], ry[kMaxPoints];
  for (int i = 0; i < n; ++i) {
    rx[i] = (X[i + 1] - c * F[i + 1]) + s * G[i + 1];
    ry[i] = (Y[i + 1] - s * F[i + 1]) - c * G[i + 1];
  }
  r.mx = MedianOf(rx, n, scratch, Identity);
  r.my = MedianOf(ry, n, scratch, Identity);
  r.rho = rho;
  r.angle = angle;
  r.c = c;
  r.s = s;
  r.ok = std::isfinite(c) && std::isfinite(s) && std::isfinite(r.mx) && std::isfinite(r.my);
  return r;
}

FitResult RobustFit(const PointSet& xy, const PointSet& uv, int n) {
  FitResult lsq = LeastSquaresFit(xy, uv, n);
  if (lsq.problem != FitProblem::kNone) return lsq;
  PointSet fit;
  ApplyTransform(lsq.transform, uv, n, fit);
  const RobustCorrection k = EstimateCorrection(xy, fit, n);
  if (!k.ok) return lsq;  // rho stays 1
  FitResult r;
  r.transform = ComposeTransform(lsq.transform, k.c, k.s, k.mx, k.my);
  r.rho = k.rho;
  const Transform& t = r.transform;
  if (!std::isfinite(t.tx) || !std::isfinite(t.ty) || !std::isfinite(t.a) || !std::isfinite(t.b))
    return lsq;
  return r;
}

}  // namespace tl
