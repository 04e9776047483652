// The fit of shape-2 onto shape-1 as it stands: the Transform, the fit mode
// (none before the first fit), and the
// metrics of the last residual report (rho also after a robust fit).
#pragma once

#include "fitting/fit_type.h"
#include "fitting/transform.h"

namespace tl {

struct FitState {
  Transform transform;  // maps UV, UA onto FitUV, FitUA
  FitType FitMode = FitType::kNone;
  double AvRelLength = 0, RmsRelLength = 0, Rho = 0;
};

}  // namespace tl
