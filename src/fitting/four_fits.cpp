#include "fitting/four_fits.h"

#include <algorithm>
#include <cmath>

#include "base/vector_unit.h"
#include "fitting/transpose4.h"

namespace tl {

namespace {

// Lane k of every vector is shape-2 number k. Each lane computes the very
// expressions of the fit, the transform and the residual measurement of one
// comparison (the steps they share: SolveClosedForm, Carry, Residual,
// AddLength, MetricsBeforeRoots), in the same order, so each lane's values
// are those of the comparison made alone.
using Shapes = std::array<const PointSet*, 4>;

// Coordinate i of the four shapes (Y or X).
TL_WIDE_INLINE Lanes4 Gather(const Shapes& p, bool y, int i) {
  auto at = [&](int k) { return y ? p[k]->Y[i] : p[k]->X[i]; };
  return Lanes4{at(0), at(1), at(2), at(3)};
}

// Coordinates i..i+3 of the four shapes: r[j] holds coordinate i+j.
TL_WIDE_INLINE void GatherBlock(const Shapes& p, bool y, int i, Lanes4* r) {
  for (int k = 0; k < 4; ++k) r[k] = LoadLanes(y ? &p[k]->Y[i] : &p[k]->X[i]);
  Transpose4(r);
}

// The own sums of the four shapes, one field in the four lanes.
TL_WIDE_INLINE Lanes4 Field(const std::array<const OwnSums*, 4>& s, double OwnSums::*f) {
  return Lanes4{s[0]->*f, s[1]->*f, s[2]->*f, s[3]->*f};
}

struct CrossSums {
  Lanes4 ux, uy, vx, vy;
};

// Landmark i's products added.
TL_WIDE_INLINE void AddProducts(CrossSums& s, Lanes4 u, Lanes4 v, const PointSet& xy, int i) {
  const Lanes4 x = Broadcast(xy.X[i]), y = Broadcast(xy.Y[i]);
  s.ux += u * x;
  s.uy += u * y;
  s.vx += v * x;
  s.vy += v * y;
}

// Landmarks 1..n of the four shapes side by side: U[i] lane k is shape
// k's X[i], V[i] its Y[i].
struct SideBySide {
  Lanes4 U[kMaxPoints + 1], V[kMaxPoints + 1];
};

TL_WIDE void PutSideBySide(const Shapes& uv, int n, SideBySide& p) {
  int i = 1;
  for (; i + 3 <= n; i += 4) {
    GatherBlock(uv, false, i, &p.U[i]);
    GatherBlock(uv, true, i, &p.V[i]);
  }
  for (; i <= n; ++i) p.U[i] = Gather(uv, false, i), p.V[i] = Gather(uv, true, i);
}

// The transforms from the sums; the refusals are decided lane by lane, as
// one fit decides them.
TL_WIDE void FitsFromSums(const OwnSums& xySums, const std::array<const OwnSums*, 4>& uvSums,
                          const CrossSums& c, int n, std::array<LeastSquaresComparison, 4>& out) {
  const FitSums<Lanes4> sums = {Broadcast(xySums.Sx),         Broadcast(xySums.Sy),         Field(uvSums, &OwnSums::Sx),
                                Field(uvSums, &OwnSums::Sy),  c.ux,                         c.uy,
                                c.vx,                         c.vy,                         Field(uvSums, &OwnSums::Sxx),
                                Field(uvSums, &OwnSums::Syy)};
  ClosedForm<Lanes4> lanes;
  SolveClosedForm(sums, Broadcast(n), lanes);
  for (int k = 0; k < 4; ++k)
    out[k].fit = FitFromClosedForm({lanes.D[k], lanes.a[k], lanes.b[k], lanes.tx[k], lanes.ty[k]}, uvSums[k]->spread);
}

// The four transforms, one field in the four lanes.
struct TransformLanes {
  Lanes4 a, b, tx, ty;
};

TL_WIDE_INLINE Lanes4 Lanes(const std::array<Transform, 4>& t, double Transform::*f) {
  return Lanes4{t[0].*f, t[1].*f, t[2].*f, t[3].*f};
}

struct LengthSums {
  Lanes4 sum, squares;
};

// Landmark i of the four fitted, and its residual length and the square of
// it added.
TL_WIDE_INLINE void AddResidual(const TransformLanes& t, Lanes4 u, Lanes4 v, const PointSet& xy, int i,
                                LengthSums& s) {
  Lanes4 fx, fy, dx, dy, squared;
  Carry(t.a, t.b, t.tx, t.ty, u, v, fx, fy);
  const Lanes4 x = Broadcast(xy.X[i]), y = Broadcast(xy.Y[i]);
  Residual(fx, fy, x, y, dx, dy, squared);
  const Lanes4 l = SqrtLanes(squared);
  AddLength(l, s.sum, s.squares);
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
  f.cross = CrossSums{Broadcast(0), Broadcast(0), Broadcast(0), Broadcast(0)};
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
  f.lengths = {Broadcast(0), Broadcast(0)};
}

// The metrics in the lanes too: the mean and rms lengths (used only where
// some residual has a length) and rho, the scale of the transform.
TL_WIDE void Finish(Four& f, int n) {
  Lanes4 av, meanSquare, scaleSquare;
  MetricsBeforeRoots(f.lengths.sum, f.lengths.squares, f.lanes.a, f.lanes.b, Broadcast(n), av, meanSquare,
                     scaleSquare);
  const Lanes4 rms = SqrtLanes(meanSquare), rho = SqrtLanes(scaleSquare);
  for (int k = 0; k < 4; ++k) {
    LeastSquaresComparison& c = f.out[k];
    c.hasLengths = f.lengths.squares[k] > 0;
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

bool CompareByLeastSquaresInFours(const PointSet& xy, const OwnSums& xySums,
                                  std::span<const PointSet* const> uv, std::span<const OwnSums* const> uvSums,
                                  int n, std::span<LeastSquaresComparison> out) {
  const size_t count = uv.size();
  if (!HaveWideVectors() || count == 0 || count % 4 != 0 || uvSums.size() != count || out.size() != count)
    return false;
  if (n < 2 || n > kMaxPoints || xySums.n != n) return false;
  if (std::any_of(uvSums.begin(), uvSums.end(), [n](const OwnSums* s) { return s->n != n; })) return false;
  CompareInFours(xy, xySums, uv.data(), uvSums.data(), count, n, out.data());
  return true;
}

}  // namespace tl
