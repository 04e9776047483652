// The spatial median of points in the plane: the point with the least sum of
// Euclidean distances to them, by Weiszfeld's iteration from the
// coordinate-wise median, with Vardi and Zhang's step where the iterate is a
// data point (so the iteration neither stops there by accident nor divides
// by zero).
#pragma once
#include <vector>

namespace tl {

struct PlanePoint {
  double x = 0, y = 0;
};

struct SpatialMedianResult {
  PlanePoint median;
  int steps = 0;          // Weiszfeld steps taken
  bool converged = true;  // the last step moved less than the tolerance
};

// The spatial median of the points (x[i * stride], y[i * stride]), i in
// 0..n-1 (n >= 1): read in place, so that the fits of a whole sample need no
// copy per landmark. Stops when a step
// moves less than `tolerance` or after `maxSteps` steps. The sums of a step
// are formed relative to the iterate and compensated, so that the step of
// 50,000 points is accurate to its own size rather than to the size of the
// coordinates. `scratch` is resized and used for the coordinate-wise median.
SpatialMedianResult SpatialMedian(const double* x, const double* y, int n, long stride, double tolerance,
                                  int maxSteps, std::vector<double>& scratch);

}  // namespace tl
