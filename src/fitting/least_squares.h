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

// One sentence for the console; empty for kNone.
const char* FitProblemMessage(FitProblem problem);

}  // namespace tl
