// Superimposition of a whole sample: every specimen fitted onto a consensus
// shape that is itself made from the fitted specimens, by least squares
// (the generalized Procrustes fit) or resistantly (the program's
// repeated-medians fit and landmark-wise spatial medians).
//
// A sample is k x 2 x n, column-major, as R stores it: specimen i holds its
// k x coordinates at data[2ki .. 2ki+k-1] and its y at the next k.
#pragma once
#include <string>
#include <vector>

#include "multivariate/for_pieces.h"

namespace tl {

struct SampleView {
  const double* data = nullptr;
  int k = 0;  // landmarks, 2 to 60
  int n = 0;  // specimens, at least 1
  double X(int i, int j) const { return data[2 * static_cast<long>(k) * i + j]; }
  double Y(int i, int j) const { return data[2 * static_cast<long>(k) * i + k + j]; }
};

// What makes a sample unfit for superimposition; empty when it is fit.
// Names the first specimen at fault (1-based).
std::string SampleProblem(const SampleView& sample);

enum class GpaMethod { kLeastSquares, kResistant };

struct GpaOptions {
  // The resistant iteration stops when no coordinate of the consensus moves
  // by more than tol times its centroid size, or after maxIter updates.
  double tol = 1e-8;
  int maxIter = 200;
  ForPieces pieces;  // default: the calling thread
  // Called after each update of the consensus (may be empty).
  std::function<void(int iteration, double change)> progress;
  // Where given (k x 2 x n and k x n doubles the caller owns), the fits and
  // the residuals are written there, and GpaResult's rotated and residuals
  // stay empty: a large sample's results are not held twice.
  double* rotatedOut = nullptr;
  double* residualsOut = nullptr;
};

struct GpaResult {
  int k = 0, n = 0;
  std::vector<double> rotated;    // k x 2 x n: the specimens fitted onto the mean (unless rotatedOut)
  std::vector<double> mean;       // k x 2: the mean shape (consensus)
  std::vector<double> rho;        // n: Riemannian distance of each specimen to the mean
  std::vector<double> size;       // n: centroid size of each specimen
  std::vector<double> residuals;  // k x n: |rotated - mean| per landmark (unless residualsOut)
  int iterations = 0;
  bool converged = true;
};

// The least-squares superimposition with scaling (no reflection): the
// full Procrustes mean, reached by fitting every specimen onto the mean and
// averaging until no coordinate of the unit-size mean moves by more than
// 1e-13 (or maxIter passes); the specimens' fits onto it scaled by one
// factor so that their sum of squared sizes is the sample's. The results
// are given in the principal-axes frame of the mean (PrincipalAxesFrame).
// The sample must have no SampleProblem.
GpaResult LeastSquaresGpa(const SampleView& sample, const GpaOptions& options);

// The resistant superimposition: from the least-squares mean C0 (size s0),
// every specimen fitted onto the consensus by the repeated-medians fit, the
// new consensus the landmark-wise spatial median of the fits, centred,
// scaled to s0 and turned onto C0 by the least-squares rotation. The result
// holds the last consensus and the fits onto it.
GpaResult ResistantGpa(const SampleView& sample, const GpaOptions& options);

GpaResult SuperimposeSample(const SampleView& sample, GpaMethod method, const GpaOptions& options);

// Turns the centred shape x[0..k-1], y[0..k-1] in place into its principal-
// axes frame: the major axis of its landmarks along x, turned by 180
// degrees where needed so that landmark 1 has a negative x (the first
// landmark with a nonzero x decides when it is 0).
void PrincipalAxesFrame(double* x, double* y, int k);

}  // namespace tl
