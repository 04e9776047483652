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

// Landmark i of the four fitted, and its residual length and the square of
// it added.
TL_WIDE_INLINE void AddResidual(const TransformLanes& t, __m256d u, __m256d v, const PointSet& xy, int i,
                                LengthSums& s) {
  const __m256d fx = _mm256_add_pd(_mm256_sub_pd(_mm256_mul_pd(t.a, u), _mm256_mul_pd(t.b, v)), t.tx);
  const __m256d fy = _mm256_add_pd(_mm256_add_pd(_mm256_mul_pd(t.b, u), _mm256_mul_pd(t.a, v)), t.ty);
  const __m256d dx = _mm256_sub_pd(fx, _mm256_set1_pd(xy.X[i]));
  const __m256d dy = _mm256_sub_pd(fy, _mm256_set1_pd(xy.Y[i]));
  const __m256d l = _mm256_sqrt_pd(_mm256_add_pd(_mm256_mul_pd(dx, dx), _mm256_mul_pd(dy, dy)));
  s.sum = _mm256_add_pd(s.sum, l);
  s.squares = _mm256_add_pd(s.squares, _mm256_mul_pd(l, l));
}

// Four comparisons in the making: their shapes side by side, the sums of
// the fit, then the transforms taken and the sums of the residual lengths.
struct Four {
  SideBySide p;
  CrossSums cross;
  std::array<const OwnSums*, 4> sums;
  std::array<Transform, 4> t;  // taken: the reset one for a refused fit
  TransformLanes lanes;
  LengthSums lengths;
  LeastSquaresComparison* out;
};

TL_WIDE void Begin(Four& f, const PointSet* const* uv, const OwnSums* const* sums, int n,
                   LeastSquaresComparison* out) {
  PutSideBySide({uv[0], uv[1], uv[2], uv[3]}, n, f.p);
  f.cross = CrossSums{_mm256_setzero_pd(), _mm256_setzero_pd(), _mm256_setzero_pd(), _mm256_setzero_pd()};
  f.sums = {sums[0], sums[1], sums[2], sums[3]};
  f.out = out;
}

TL_WIDE void Fit(Four& f, const OwnSums& xySums, int n) {
  std::array<LeastSquaresComparison, 4> fits;
  FitsFromSums(xySums, f.sums, f.cross, n, fits);
  for (int k = 0; k < 4; ++k) {
    f.out[k].fit = fits[k].fit;
    f.t[k] = fits[k].fit.problem == FitProblem::kNone ? fits[k].fit.transform : Transform{};
  }
  f.lanes = {Lanes(f.t, &Transform::a), Lanes(f.t, &Transform::b), Lanes(f.t, &Transform::tx), Lanes(f.t, &Transform::ty)};
  f.lengths = {_mm256_setzero_pd(), _mm256_setzero_pd()};
}

// The metrics in the lanes too: the mean and rms lengths (used only where
// some residual has a length) and rho, the scale of the transform.
TL_WIDE void Finish(Four& f, int n) {
  const __m256d nn = _mm256_set1_pd(n);
  const __m256d a = f.lanes.a, b = f.lanes.b;
  alignas(32) double squares[4], av[4], rms[4], rho[4];
  _mm256_store_pd(squares, f.lengths.squares);
  _mm256_store_pd(av, _mm256_div_pd(f.lengths.sum, nn));
  _mm256_store_pd(rms, _mm256_sqrt_pd(_mm256_div_pd(f.lengths.squares, nn)));
  _mm256_store_pd(rho, _mm256_sqrt_pd(_mm256_add_pd(_mm256_mul_pd(b, b), _mm256_mul_pd(a, a))));
  for (int k = 0; k < 4; ++k) {
    LeastSquaresComparison& c = f.out[k];
    c.hasLengths = squares[k] > 0;
    c.metrics = ResidualMetrics{};
    if (c.hasLengths) {
      c.metrics.avRelLength = av[k];
      c.metrics.rmsRelLength = rms[k];
    }
    c.metrics.rho = rho[k];
  }
}

// The fours one after the other, the sums of one fit added in the same
// loop as the residuals of the four before: the chains of additions of the
// one and the square roots of the other then overlap.
TL_WIDE void CompareInFours(const PointSet& xy, const OwnSums& xySums, const PointSet* const* uv,
                            const OwnSums* const* sums, size_t count, int n, LeastSquaresComparison* out) {
  Four fours[2];
  Four* now = &fours[0];
  Four* next = &fours[1];
  Begin(*now, uv, sums, n, out);
  // The sums are added in locals (registers), not through the pointers.
  CrossSums cross = now->cross;
  for (int i = 1; i <= n; ++i) AddProducts(cross, now->p.U[i], now->p.V[i], xy, i);
  now->cross = cross;
  Fit(*now, xySums, n);
  for (size_t first = 0; first < count; first += 4) {
    const bool more = first + 4 < count;
    const TransformLanes lanes = now->lanes;
    LengthSums lengths = now->lengths;
    if (more) {
      Begin(*next, uv + first + 4, sums + first + 4, n, out + first + 4);
      cross = next->cross;
      for (int i = 1; i <= n; ++i) {
        AddResidual(lanes, now->p.U[i], now->p.V[i], xy, i, lengths);
        AddProducts(cross, next->p.U[i], next->p.V[i], xy, i);
      }
      next->cross = cross;
      Fit(*next, xySums, n);
    } else {
      for (int i = 1; i <= n; ++i) AddResidual(lanes, now->p.U[i], now->p.V[i], xy, i, lengths);
    }
    now->lengths = lengths;
    Finish(*now, n);
    std::swap(now, next);
  }
}

}  // namespace
#endif

bool CompareByLeastSquaresInFours(const PointSet& xy, const OwnSums& xySums,
                                  std::span<const PointSet* const> uv, std::span<const OwnSums* const> uvSums,
                                  int n, std::span<LeastSquaresComparison> out) {
#ifdef TL_WIDE_VECTORS
  const size_t count = uv.size();
  if (!HaveWideVectors() || count == 0 || count % 4 != 0 || uvSums.size() != count || out.size() != count)
    return false;
  if (n < 2 || n > kMaxPoints || xySums.n != n) return false;
  if (std::any_of(uvSums.begin(), uvSums.end(), [n](const OwnSums* s) { return s->n != n; })) return false;
  CompareInFours(xy, xySums, uv.data(), uvSums.data(), count, n, out.data());
  return true;
#else
  return false;
#endif
}

}  // namespace tl
