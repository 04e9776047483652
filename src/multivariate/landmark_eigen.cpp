/*
 * Closed formulas for a 2 x 2 covariance and the scale of its figures, each a pure function of its
 * arguments.
 */
#include "base/exact_arithmetic.h"
#include "multivariate/landmark_eigen.h"

#include <cmath>
#include <cstdint>

namespace tl {

double SqrtAbs(double x) { return std::sqrt(std::fabs(x)); }

double FQuantile95(int m) {
  double r = m;
  return std::exp(1.0973 + (2.9891 + (1.5623 - (0.2557 - 0.1 / r) / r) / r) / r);
}

Eigenvalues LandmarkEigen(double vx, double vy, double c) {
  double trace = vx + vy;
  // For vx 5, vy 2, c 2 the trace is 7 and the determinant 6, so s = sqrt(49 - 24) = 5 and the
  // eigenvalues are 6 and 1.
  double s = SqrtAbs(trace * trace - 4 * (vx * vy - c * c));
  Eigenvalues e;
  e.lambda1 = (trace + s) * 0.5;
  e.lambda2 = trace - e.lambda1;
  return e;
}

double DispersionFactor(int n, int k, double f) {
  int32_t divisor = static_cast<int32_t>(k) * static_cast<int32_t>(n - 2);
  return (static_cast<double>(n - 1) * 2 * f) / static_cast<double>(divisor);
}

double DispersionScale(const Eigenvalues& e, int n, int k, double f) {
  int32_t divisor = static_cast<int32_t>(k) * static_cast<int32_t>(n - 2);
  return (((e.lambda1 * e.lambda2) * static_cast<double>(n - 1)) * 2 * f) /
         static_cast<double>(divisor);
}

double MajorAxisAngle(double vx, double vy, double c) {
  // atan2 yields twice the axis angle, hence the half: vx 5, vy 2, c 2 give atan2(4, 3) / 2, a
  // slope of 0.5.
  double phi = 0.5 * std::atan2(2 * c, vx - vy);
  // atan2 gives (-pi, pi]; an angle of -pi/2 is the same axis as +pi/2.
  if (phi <= -M_PI / 2) phi += M_PI;
  return phi;
}

}  // namespace tl
