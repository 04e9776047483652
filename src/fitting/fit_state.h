// The fit of shape-2 onto shape-1 as it stands: the Transform, the fit mode
// ("Least Sq", "Robust fit", or "no type yet" before the first), and the
// metrics of the last residual report (rho also after a robust fit).
#pragma once

#include <string>

#include "fitting/transform.h"

namespace tl {

struct FitState {
  Transform transform;  // maps UV, UA onto FitUV, FitUA
  std::string FitMode = "no type yet";
  double AvRelLength = 0, RmsRelLength = 0, Rho = 0;
};

}  // namespace tl
