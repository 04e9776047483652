// The arithmetic of one landmark's spread: the eigenvalues of its 2 x 2
// covariance, the 95 % quantile of F(2, m) and the dispersion scale that
// sizes its principal axes and confidence ellipse.
#pragma once

namespace tl {

// The finished statistics of one landmark: mean position, variances of the
// residual x and y, and their covariance.
struct LandmarkStats {
  double mx = 0, my = 0;
  double vx = 0, vy = 0, c = 0;
};

struct Eigenvalues {
  double lambda1 = 0;  // the larger
  double lambda2 = 0;  // the smaller
};

// Sqrt(|x|): rounding that makes a radicand slightly negative never fails.
double SqrtAbs(double x);

// Approximates the 95 % quantile of the F distribution with 2 and m degrees
// of freedom (m > 0).
double FQuantile95(int m);

// Eigenvalues of [[vx, c], [c, vy]].
Eigenvalues LandmarkEigen(double vx, double vy, double c);

// The factor c_F = 2 (n - 1) F / (k (n - 2)); the half-lengths of the figures
// are Sqrt(c_F lambda1) and Sqrt(c_F lambda2). k is n for standard errors,
// else 1. The product k (n - 2) is formed in 32-bit integers.
double DispersionFactor(int n, int k, double f);

// K = lambda1 lambda2 (n - 1) 2 F / (k (n - 2)) = c_F lambda1 lambda2.
double DispersionScale(const Eigenvalues& e, int n, int k, double f);

// The angle of the major axis, from the x axis, in (-pi/2, pi/2]: defined for
// every covariance (a landmark with c = 0 gets an axis-parallel direction).
double MajorAxisAngle(double vx, double vy, double c);

}  // namespace tl
