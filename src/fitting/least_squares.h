// The least-squares similarity fit of shape-2's landmarks onto shape-1's, in
// closed form. Always computed from the raw shape-2: a previous transform
// plays no part.
#pragma once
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

// One sentence for the console; empty for kNone.
const char* FitProblemMessage(FitProblem problem);

}  // namespace tl
