// The resistant fit by repeated medians: a least-squares fit, then one
// correcting scale, rotation and translation estimated as medians of medians
// over all pairs of landmarks (scale, rotation) and medians over the
// landmarks (translation), composed with the least-squares transform.
#pragma once
#include "fitting/least_squares.h"

namespace tl {

// The median of values[0..n-1] (not changed): the middle value for odd n,
// the mean of the two middle values for even n; 0 when n is 0. The value is
// that of a partial selection sort to the middle, taking the first of equal
// values, down to the sign of a zero. The values must not be NaN.
double Median(const double* values, int n);

// The correction estimated between shape-1 (xy) and the least-squares-fitted
// shape-2 (fit), over landmarks 1..n. ok is false when no pair of landmarks
// gives a scale or an angle, or the translation overflows; then the
// least-squares fit stands.
struct RobustCorrection {
  bool ok = false;
  double rho = 1;         // median of the landmarks' median distance ratios
  double angle = 0;       // median of the median pair angles, radians
  double c = 1, s = 0;    // rho * cos(angle), rho * sin(angle)
  double mx = 0, my = 0;  // median translation residuals
};
RobustCorrection EstimateCorrection(const PointSet& xy, const PointSet& fit, int n);

// The least-squares fit of uv onto xy followed by the correction; rho is the
// median distance ratio (1 when the least-squares fit stands). Fails as the
// least-squares fit does.
FitResult RobustFit(const PointSet& xy, const PointSet& uv, int n);

// The same from the least-squares fit `lsq` already made (with no problem)
// and uv carried by it (`fit`).
FitResult RobustFitFrom(const FitResult& lsq, const PointSet& xy, const PointSet& fit, int n);

}  // namespace tl
