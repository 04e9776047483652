#include "base/exact_arithmetic.h"
#include "multivariate/spatial_median.h"

#include <algorithm>
#include <cmath>

namespace tl {

namespace {

// The median of v[0..n-1] by selection (v is reordered): the middle value,
// or the mean of the two middle values for even n.
double MedianInPlace(double* v, int n) {
  const int mid = n / 2;
  std::nth_element(v, v + mid, v + n);
  const double hi = v[mid];
  if (n % 2 == 1) return hi;
  const double lo = *std::max_element(v, v + mid);
  return (lo + hi) / 2;
}

// A running sum with Neumaier's compensation.
struct CompensatedSum {
  double sum = 0, carry = 0;
  void Add(double v) {
    const double t = sum + v;
    carry += std::fabs(sum) >= std::fabs(v) ? (sum - t) + v : (v - t) + sum;
    sum = t;
  }
  double Value() const { return sum + carry; }
};

}  // namespace

SpatialMedianResult SpatialMedian(const double* x, const double* y, int n, long stride, double tolerance,
                                  int maxSteps, std::vector<double>& scratch) {
  SpatialMedianResult r;
  scratch.resize(n);
  for (int i = 0; i < n; ++i) scratch[i] = x[i * stride];
  r.median.x = MedianInPlace(scratch.data(), n);
  for (int i = 0; i < n; ++i) scratch[i] = y[i * stride];
  r.median.y = MedianInPlace(scratch.data(), n);
  if (n <= 2) return r;  // the coordinate-wise median is already a minimiser
  r.converged = false;
  while (r.steps < maxSteps) {
    const double mx = r.median.x, my = r.median.y;
    // R = sum over points apart from the iterate of (p - m) / |p - m|,
    // W = sum of 1 / |p - m|; eta counts the points at the iterate.
    CompensatedSum rx, ry, w;
    int eta = 0;
    for (int i = 0; i < n; ++i) {
      const double dx = x[i * stride] - mx, dy = y[i * stride] - my;
      const double d = std::sqrt(dx * dx + dy * dy);
      if (d == 0) {
        ++eta;
        continue;
      }
      rx.Add(dx / d);
      ry.Add(dy / d);
      w.Add(1 / d);
    }
    ++r.steps;
    const double Rx = rx.Value(), Ry = ry.Value(), W = w.Value();
    const double rlen = std::hypot(Rx, Ry);
    // Weiszfeld's step is R / W; at a data point it is shortened by
    // (1 - eta / |R|), and the iterate is the median when |R| <= eta.
    if (W == 0 || rlen <= eta) {
      r.converged = true;
      break;
    }
    const double keep = eta > 0 ? 1 - eta / rlen : 1;
    const double sx = keep * Rx / W, sy = keep * Ry / W;
    r.median.x = mx + sx;
    r.median.y = my + sy;
    if (std::hypot(sx, sy) < tolerance) {
      r.converged = true;
      break;
    }
  }
  return r;
}

}  // namespace tl
