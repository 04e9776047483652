// The fit of shape-2 onto shape-1 as it stands: the Transform, the fit mode
// (none before the first fit), the metrics of the last residual report and
// the median distance ratio of the last robust fit.
#pragma once

#include "fitting/fit_type.h"
#include "fitting/transform.h"

namespace tl {

struct FitState {
  Transform transform;  // maps UV, UA onto FitUV, FitUA
  FitType FitMode = FitType::kNone;
  // The last residual report: the mean and rms residual lengths and the
  // scale of the Transform it measured.
  double AvRelLength = 0, RmsRelLength = 0, Scale = 0;
  // The last robust fit's median distance ratio, and whether that fit came
  // after the last residual report.
  double MedianRatio = 1;
  bool ratioAfterReport = false;

  // The rho the captions show and shape-1's calibration divides by: the
  // median distance ratio of a robust fit not yet measured, else the scale.
  double Rho() const { return ratioAfterReport ? MedianRatio : Scale; }
  void TakeMetrics(double av, double rms, double scale) {
    AvRelLength = av, RmsRelLength = rms, Scale = scale;
    ratioAfterReport = false;
  }
  void TakeMedianRatio(double ratio) {
    MedianRatio = ratio;
    ratioAfterReport = true;
  }
};

}  // namespace tl
