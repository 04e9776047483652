/*
 * Turns each specimen into a centred preshape of unit size, then compares the preshapes pairwise.
 * ProcrustesDistances finishes the preshapes before the first comparison, since a column reads
 * those of later specimens. Both steps are cut into ranges by RunPieces, and a range writes only
 * its own part of the result.
 */
#include "base/exact_arithmetic.h"
#include "multivariate/procrustes_distances.h"

#include <algorithm>
#include <cmath>

namespace tl {

std::vector<double> Preshapes(const SampleView& s, const ForPieces& pieces) {
  const int k = s.k, n = s.n;
  std::vector<double> z(static_cast<size_t>(n) * 2 * k);
  RunPieces(pieces, n, [&](int i0, int i1) {
    for (int i = i0; i < i1; ++i) {
      double* p = z.data() + static_cast<size_t>(i) * 2 * k;
      double most = 0;
      for (int j = 0; j < k; ++j) {
        p[j] = s.X(i, j), p[k + j] = s.Y(i, j);
        most = std::max({most, std::fabs(p[j]), std::fabs(p[k + j])});
      }
      int e = 0;
      // most = m 2^e with m in [0.5, 1): a largest coordinate of 300 gives e = 9 and is scaled to
      // about 0.586.
      std::frexp(most, &e);
      double cx = 0, cy = 0;
      for (int j = 0; j < k; ++j) p[j] = std::ldexp(p[j], -e), p[k + j] = std::ldexp(p[k + j], -e);
      for (int j = 0; j < k; ++j) cx += p[j], cy += p[k + j];
      cx /= k, cy /= k;
      double ss = 0;
      for (int j = 0; j < k; ++j) {
        p[j] -= cx, p[k + j] -= cy;
        ss += p[j] * p[j] + p[k + j] * p[k + j];
      }
      const double inv = 1 / std::sqrt(ss);
      for (int j = 0; j < 2 * k; ++j) p[j] *= inv;
    }
  });
  return z;
}

double PreshapeDistance(const double* a, const double* b, int k, DistanceType type) {
  double re = 0, im = 0;
  for (int l = 0; l < k; ++l) {
    re += a[l] * b[l] + a[k + l] * b[k + l];
    // Rotating either shape leaves the modulus of re + i im unchanged, so no fit is needed.
    im += a[l] * b[k + l] - a[k + l] * b[l];
  }
  // cos rho = |<a, b>|, sin^2 rho = 1 - cos^2 rho (both at most 1).
  const double c = std::min(1.0, std::hypot(re, im));
  const double s2 = std::max(0.0, (1 - c) * (1 + c));
  switch (type) {
    case DistanceType::kFull: return std::sqrt(s2);
    // 2 s2 / (1 + c) equals 2 (1 - c); c is at least 0, so the divisor is at least 1.
    case DistanceType::kPartial: return std::sqrt(2 * s2 / (1 + c));
    default: return std::atan2(std::sqrt(s2), c);
  }
}

std::vector<double> ProcrustesDistances(const SampleView& s, DistanceType type, const ForPieces& pieces) {
  const int k = s.k, n = s.n;
  const std::vector<double> z = Preshapes(s, pieces);
  std::vector<double> d(static_cast<size_t>(n) * (n - 1) / 2);
  // Column j holds the pairs (j+1..n-1, j); its start in d.
  auto start = [n](long j) { return static_cast<size_t>(j * n - j * (j + 1) / 2); };
  // For n = 4 the columns start at 0, 3 and 5 of 6 distances, so ranges of j fill separate
  // stretches of d.
  RunPieces(pieces, n, [&](int j0, int j1) {
    for (int j = j0; j < j1; ++j) {
      const double* a = z.data() + static_cast<size_t>(j) * 2 * k;
      double* out = d.data() + start(j);
      for (int i = j + 1; i < n; ++i)
        out[i - j - 1] = PreshapeDistance(a, z.data() + static_cast<size_t>(i) * 2 * k, k, type);
    }
  });
  return d;
}

}  // namespace tl
