#include "fitting/four_fits.h"

#include <algorithm>
#include <cmath>

#include "base/vector_unit.h"
#include "fitting/transpose4.h"

namespace tl {

#ifdef TL_WIDE_VECTORS
namespace {

// Lane k of every register is shape-2 number k. Each lane computes the very
// expressions of the fit, the transform and the residual measurement of one
// comparison (no fused multiply-add; division and square root correctly
// rounded), in the same order, so each lane's values are those of the
// comparison made alone.
using Shapes = std::array<const PointSet*, 4>;

// Coordinate i of the four shapes (Y or X).
TL_WIDE_INLINE __m256d Gather(const Shapes& p, bool y, int i) {
  auto at = [&](int k) { return y ? p[k]->Y[i] : p[k]->X[i]; };
  return _mm256_set_pd(at(3), at(2), at(1), at(0));
}

// Coordinates i..i+3 of the four shapes: r[j] holds coordinate i+j.
TL_WIDE_INLINE void GatherBlock(const Shapes& p, bool y, int i, __m256d* r) {
  for (int k = 0; k < 4; ++k) r[k] = _mm256_loadu_pd(y ? &p[k]->Y[i] : &p[k]->X[i]);
  Transpose4(r);
}

// The own sums of the four shapes, one field in the four lanes.
TL_WIDE_INLINE __m256d Field(const std::array<const OwnSums*, 4>& s, double OwnSums::*f) {
  return _mm256_set_pd(s[3]->*f, s[2]->*f, s[1]->*f, s[0]->*f);
}

struct CrossSums {
  __m256d ux, uy, vx, vy;
};

// Landmark i's products added.
TL_WIDE_INLINE void AddProducts(CrossSums& s, __m256d u, __m256d v, const PointSet& xy, int i) {
  const __m256d x = _mm256_set1_pd(xy.X[i]), y = _mm256_set1_pd(xy.Y[i]);
  s.ux = _mm256_add_pd(s.ux, _mm256_mul_pd(u, x));
  s.uy = _mm256_add_pd(s.uy, _mm256_mul_pd(u, y));
  s.vx = _mm256_add_pd(s.vx, _mm256_mul_pd(v, x));
  s.vy = _mm256_add_pd(s.vy, _mm256_mul_pd(v, y));
}

// Landmarks 1..n of the four shapes side by side: U[i] lane k is shape
// k's X[i], V[i] its Y[i].
struct SideBySide {
  __m256d U[kMaxPoints + 1], V[kMaxPoints + 1];
};

TL_WIDE void PutSideBySide(const Shapes& uv, int n, SideBySide& p) {
  int i = 1;
  for (; i + 3 <= n; i += 4) {
    GatherBlock(uv, false, i, &p.U[i]);
    GatherBlock(uv, true, i, &p.V[i]);
  }
  for (; i <= n; ++i) p.U[i] = Gather(uv, false, i), p.V[i] = Gather(uv, true, i);
}

// The four products of each shape-2 with shape-1, added in index order.
TL_WIDE CrossSums CrossSumsOf(const PointSet& xy, const SideBySide& p, int n) {
  CrossSums s{_mm256_setzero_pd(), _mm256_setzero_pd(), _mm256_setzero_pd(), _mm256_setzero_pd()};
  for (int i = 1; i <= n; ++i) AddProducts(s, p.U[i], p.V[i], xy, i);
  return s;
}

// p * q / n, as the closed form writes it.
TL_WIDE_INLINE __m256d Over(__m256d p, __m256d q, __m256d n) { return _mm256_div_pd(_mm256_mul_pd(p, q), n); }

// The transforms from the sums, in the order of the closed form; the
// refusals are decided lane by lane, as one fit decides them.
TL_WIDE void FitsFromSums(const OwnSums& xySums, const std::array<const OwnSums*, 4>& uvSums,
                          const CrossSums& c, int n, std::array<LeastSquaresComparison, 4>& out) {
  const __m256d nn = _mm256_set1_pd(n);
  const __m256d Sx = _mm256_set1_pd(xySums.Sx), Sy = _mm256_set1_pd(xySums.Sy);
  const __m256d Su = Field(uvSums, &OwnSums::Sx), Sv = Field(uvSums, &OwnSums::Sy);
  const __m256d Suu = Field(uvSums, &OwnSums::Sxx), Svv = Field(uvSums, &OwnSums::Syy);
  const __m256d D = _mm256_sub_pd(_mm256_add_pd(_mm256_sub_pd(Suu, Over(Su, Su, nn)), Svv), Over(Sv, Sv, nn));
  const __m256d a = _mm256_div_pd(
      _mm256_sub_pd(_mm256_add_pd(_mm256_sub_pd(c.ux, Over(Su, Sx, nn)), c.vy), Over(Sv, Sy, nn)), D);
  const __m256d b = _mm256_div_pd(
      _mm256_add_pd(_mm256_sub_pd(_mm256_sub_pd(c.uy, Over(Su, Sy, nn)), c.vx), Over(Sv, Sx, nn)), D);
  const __m256d tx = _mm256_div_pd(_mm256_add_pd(_mm256_sub_pd(Sx, _mm256_mul_pd(a, Su)), _mm256_mul_pd(b, Sv)), nn);
  const __m256d ty = _mm256_div_pd(_mm256_sub_pd(_mm256_sub_pd(Sy, _mm256_mul_pd(a, Sv)), _mm256_mul_pd(b, Su)), nn);
  alignas(32) double d[4], as[4], bs[4], txs[4], tys[4];
  _mm256_store_pd(d, D);
  _mm256_store_pd(as, a);
  _mm256_store_pd(bs, b);
  _mm256_store_pd(txs, tx);
  _mm256_store_pd(tys, ty);
  for (int k = 0; k < 4; ++k) {
    FitResult& r = out[k].fit;
    r = FitResult{};
    if (!uvSums[k]->spread || d[k] == 0) {
      r.problem = FitProblem::kShape2OnOnePoint;
      continue;
    }
    r.transform = Transform{txs[k], tys[k], as[k], bs[k]};
    if (!std::isfinite(d[k]) || !std::isfinite(as[k]) || !std::isfinite(bs[k]) || !std::isfinite(txs[k]) ||
        !std::isfinite(tys[k])) {
      r.problem = FitProblem::kNotFinite;
      r.transform = Transform{};
    }
  }
}

// The four transforms, one field in the four lanes.
struct TransformLanes {
  __m256d a, b, tx, ty;
};

TL_WIDE_INLINE __m256d Lanes(const std::array<Transform, 4>& t, double Transform::*f) {
  return _mm256_set_pd(t[3].*f, t[2].*f, t[1].*f, t[0].*f);
}

struct LengthSums {
  __m256d sum, squares;
};

// Landmark i of the four: its fitted coordinates, and its residual length
// and the square of it added.
TL_WIDE_INLINE void FitLandmark(const TransformLanes& t, __m256d u, __m256d v, const PointSet& xy, int i,
                                __m256d& fx, __m256d& fy, LengthSums& s) {
  fx = _mm256_add_pd(_mm256_sub_pd(_mm256_mul_pd(t.a, u), _mm256_mul_pd(t.b, v)), t.tx);
  fy = _mm256_add_pd(_mm256_add_pd(_mm256_mul_pd(t.b, u), _mm256_mul_pd(t.a, v)), t.ty);
  const __m256d dx = _mm256_sub_pd(fx, _mm256_set1_pd(xy.X[i]));
  const __m256d dy = _mm256_sub_pd(fy, _mm256_set1_pd(xy.Y[i]));
  const __m256d l = _mm256_sqrt_pd(_mm256_add_pd(_mm256_mul_pd(dx, dx), _mm256_mul_pd(dy, dy)));
  s.sum = _mm256_add_pd(s.sum, l);
  s.squares = _mm256_add_pd(s.squares, _mm256_mul_pd(l, l));
}

// The transform taken (the reset one for a refused fit) applied to each
// shape-2, the fitted landmarks stored, and the residual lengths and their
// squares added in index order.
TL_WIDE LengthSums FitAndMeasure(const PointSet& xy, const SideBySide& p, int n, const std::array<Transform, 4>& t,
                                 const std::array<PointSet*, 4>& fitted) {
  const TransformLanes T{Lanes(t, &Transform::a), Lanes(t, &Transform::b), Lanes(t, &Transform::tx),
                         Lanes(t, &Transform::ty)};
  LengthSums s{_mm256_setzero_pd(), _mm256_setzero_pd()};
  int i = 1;
  for (; i + 3 <= n; i += 4) {
    __m256d fx[4], fy[4];
    for (int j = 0; j < 4; ++j) FitLandmark(T, p.U[i + j], p.V[i + j], xy, i + j, fx[j], fy[j], s);
    if (!fitted[0]) continue;
    Transpose4(fx);  // fx[k] now holds landmarks i..i+3 of shape k
    Transpose4(fy);
    for (int k = 0; k < 4; ++k) {
      _mm256_storeu_pd(&fitted[k]->X[i], fx[k]);
      _mm256_storeu_pd(&fitted[k]->Y[i], fy[k]);
    }
  }
  for (; i <= n; ++i) {
    __m256d fx, fy;
    FitLandmark(T, p.U[i], p.V[i], xy, i, fx, fy, s);
    if (!fitted[0]) continue;
    alignas(32) double x[4], y[4];
    _mm256_store_pd(x, fx);
    _mm256_store_pd(y, fy);
    for (int k = 0; k < 4; ++k) {
      fitted[k]->X[i] = x[k];
      fitted[k]->Y[i] = y[k];
    }
  }
  return s;
}

TL_WIDE void CompareFour(const PointSet& xy, const OwnSums& xySums, const Shapes& uv,
                         const std::array<const OwnSums*, 4>& uvSums, int n,
                         const std::array<PointSet*, 4>& fitted, std::array<LeastSquaresComparison, 4>& out) {
  SideBySide p;
  PutSideBySide(uv, n, p);
  FitsFromSums(xySums, uvSums, CrossSumsOf(xy, p, n), n, out);
  std::array<Transform, 4> t;
  for (int k = 0; k < 4; ++k) t[k] = out[k].fit.problem == FitProblem::kNone ? out[k].fit.transform : Transform{};
  const LengthSums s = FitAndMeasure(xy, p, n, t, fitted);
  // The metrics in the lanes too: the mean and rms lengths (used only where
  // some residual has a length) and rho, the scale of the transform.
  const __m256d nn = _mm256_set1_pd(n);
  const __m256d a = Lanes(t, &Transform::a), b = Lanes(t, &Transform::b);
  alignas(32) double squares[4], av[4], rms[4], rho[4];
  _mm256_store_pd(squares, s.squares);
  _mm256_store_pd(av, _mm256_div_pd(s.sum, nn));
  _mm256_store_pd(rms, _mm256_sqrt_pd(_mm256_div_pd(s.squares, nn)));
  _mm256_store_pd(rho, _mm256_sqrt_pd(_mm256_add_pd(_mm256_mul_pd(b, b), _mm256_mul_pd(a, a))));
  for (int k = 0; k < 4; ++k) {
    LeastSquaresComparison& c = out[k];
    c.hasLengths = squares[k] > 0;
    c.metrics = ResidualMetrics{};
    if (c.hasLengths) {
      c.metrics.avRelLength = av[k];
      c.metrics.rmsRelLength = rms[k];
    }
    c.metrics.rho = rho[k];
  }
}

}  // namespace
#endif

bool CompareFourByLeastSquares(const PointSet& xy, const OwnSums& xySums,
                               const std::array<const PointSet*, 4>& uv,
                               const std::array<const OwnSums*, 4>& uvSums, int n,
                               const std::array<PointSet*, 4>& fitted,
                               std::array<LeastSquaresComparison, 4>& out) {
#ifdef TL_WIDE_VECTORS
  if (!HaveWideVectors() || n < 2 || n > kMaxPoints || xySums.n != n) return false;
  if (std::any_of(uvSums.begin(), uvSums.end(), [n](const OwnSums* s) { return s->n != n; })) return false;
  CompareFour(xy, xySums, uv, uvSums, n, fitted, out);
  return true;
#else
  return false;
#endif
}

}  // namespace tl
