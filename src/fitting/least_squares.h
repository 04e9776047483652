// The least-squares similarity fit of shape-2's landmarks onto shape-1's, in
// closed form. Always computed from the raw shape-2: a previous transform
// plays no part.
#pragma once
#include <cmath>

#include "fitting/transform.h"

namespace tl {

enum class FitProblem {
  kNone,
  kTooFewLandmarks,   // fewer than 2 landmarks
  kShape2OnOnePoint,  // every shape-2 landmark at the same place (D = 0)
  kNotFinite,         // coordinates so large that the sums overflow
};

struct FitResult {
  FitProblem problem = FitProblem::kNone;
  Transform transform;  // meaningless when problem is set: keep the old one
  double rho = 1;       // the robust fit's median distance ratio; 1 otherwise
};

// The transform carrying uv[1..n] onto xy[1..n] with the least sum of
// squared distances. The sums are added in index order and combined in the
// order (Sum - cross/n) terms of the closed form, so results are repeatable
// to the last bit.
FitResult LeastSquaresFit(const PointSet& xy, const PointSet& uv, int n);

// The sums of one shape's own landmarks 1..n, added in index order: the
// same whichever shape it is fitted with. A batch pass fits every shape-2
// onto one shape-1, and every pass fits the same shape-2 files: their own
// sums are made once, and a fit adds only the products of the two shapes.
struct OwnSums {
  int n = 0;
  double Sx = 0, Sy = 0, Sxx = 0, Syy = 0;
  bool spread = false;  // some landmark lies apart from the first
};
OwnSums OwnSumsOf(const PointSet& p, int n);
// LeastSquaresFit(xy, uv, n) with the own sums of both shapes given: the
// same result to the bit (sums of another count are not used).
FitResult LeastSquaresFit(const PointSet& xy, const OwnSums& xySums, const PointSet& uv,
                          const OwnSums& uvSums, int n);

// The closed form of the fit from its ten sums, in one lane (double) or in
// four comparisons side by side (Lanes4): every build of the fit solves it
// by these expressions, in this order. x, y are shape-1's coordinates, u, v
// shape-2's; n the count.
template <class L>
struct FitSums {
  L Sx, Sy, Su, Sv, Sux, Suy, Svx, Svy, Suu, Svv;
};
template <class L>
struct ClosedForm {
  L D, a, b, tx, ty;
};
template <class L>
TL_LANE_STEP void SolveClosedForm(const FitSums<L>& S, const L& nn, ClosedForm<L>& r) {
  r.D = ((S.Suu - S.Su * S.Su / nn) + S.Svv) - S.Sv * S.Sv / nn;
  r.a = (((S.Sux - S.Su * S.Sx / nn) + S.Svy) - S.Sv * S.Sy / nn) / r.D;
  r.b = (((S.Suy - S.Su * S.Sy / nn) - S.Svx) + S.Sv * S.Sx / nn) / r.D;
  r.tx = ((S.Sx - r.a * S.Su) + r.b * S.Sv) / nn;
  r.ty = ((S.Sy - r.a * S.Sv) - r.b * S.Su) / nn;
}
// The fit that one comparison's closed form gives, refusals decided:
// `spread` says some shape-2 landmark lies apart from the first.
inline FitResult FitFromClosedForm(const ClosedForm<double>& c, bool spread) {
  FitResult r;
  // Coincident points can leave D a rounding error away from 0: test them
  // directly as well.
  if (!spread || c.D == 0) {
    r.problem = FitProblem::kShape2OnOnePoint;
    return r;
  }
  r.transform = Transform{c.tx, c.ty, c.a, c.b};
  if (!std::isfinite(c.D) || !std::isfinite(c.a) || !std::isfinite(c.b) || !std::isfinite(c.tx) ||
      !std::isfinite(c.ty)) {
    r.problem = FitProblem::kNotFinite;
    r.transform = Transform{};
  }
  return r;
}

// One sentence for the console; empty for kNone.
const char* FitProblemMessage(FitProblem problem);

}  // namespace tl
