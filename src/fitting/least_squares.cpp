#include "base/exact_arithmetic.h"
#include "fitting/least_squares.h"

#include <algorithm>
#include <cmath>

namespace tl {

namespace {

using Pair = double __attribute__((vector_size(16)));

// The transform from the ten sums, each added in index order from 0 (as
// SumOf and DotProduct add them).
FitResult FitFromSums(const FitSums<double>& S, bool spread, int n) {
  ClosedForm<double> c;
  SolveClosedForm(S, static_cast<double>(n), c);
  return FitFromClosedForm(c, spread);
}

FitResult TooFew() {
  FitResult r;
  r.problem = FitProblem::kTooFewLandmarks;
  return r;
}

}  // namespace

FitResult LeastSquaresFit(const PointSet& xy, const PointSet& uv, int n) {
  n = std::min(n, kMaxPoints);
  if (n < 2) return TooFew();
  // The ten sums in one pass, two at a time in the lanes of a vector: each
  // is still added in index order from 0, so the values are the same to
  // the last bit.
  Pair sxy = {0, 0}, suv = {0, 0}, suxy = {0, 0}, svxy = {0, 0}, suuvv = {0, 0};
  Pair differs = {0, 0};  // some shape-2 landmark lies apart from the first
  const Pair first = {uv.X[1], uv.Y[1]};
  for (int i = 1; i <= n; ++i) {
    const Pair xyi = {xy.X[i], xy.Y[i]};
    const Pair uvi = {uv.X[i], uv.Y[i]};
    sxy += xyi;
    suv += uvi;
    suxy += uvi[0] * xyi;
    svxy += uvi[1] * xyi;
    suuvv += uvi * uvi;
    differs = (uvi != first) ? Pair{1, 1} : differs;
  }
  return FitFromSums({sxy[0], sxy[1], suv[0], suv[1], suxy[0], suxy[1], svxy[0], svxy[1], suuvv[0], suuvv[1]},
                     differs[0] != 0 || differs[1] != 0, n);
}

OwnSums OwnSumsOf(const PointSet& p, int n) {
  n = std::clamp(n, 0, kMaxPoints);
  Pair s = {0, 0}, squares = {0, 0}, differs = {0, 0};
  const Pair first = {p.X[1], p.Y[1]};
  for (int i = 1; i <= n; ++i) {
    const Pair pi = {p.X[i], p.Y[i]};
    s += pi;
    squares += pi * pi;
    differs = (pi != first) ? Pair{1, 1} : differs;
  }
  return {n, s[0], s[1], squares[0], squares[1], differs[0] != 0 || differs[1] != 0};
}

FitResult LeastSquaresFit(const PointSet& xy, const OwnSums& xySums, const PointSet& uv,
                          const OwnSums& uvSums, int n) {
  n = std::min(n, kMaxPoints);
  if (n < 2) return TooFew();
  if (xySums.n != n || uvSums.n != n) return LeastSquaresFit(xy, uv, n);
  // Only the four products of the two shapes are left to add.
  Pair suxy = {0, 0}, svxy = {0, 0};
  for (int i = 1; i <= n; ++i) {
    const Pair xyi = {xy.X[i], xy.Y[i]};
    suxy += uv.X[i] * xyi;
    svxy += uv.Y[i] * xyi;
  }
  return FitFromSums(
      {xySums.Sx, xySums.Sy, uvSums.Sx, uvSums.Sy, suxy[0], suxy[1], svxy[0], svxy[1], uvSums.Sxx, uvSums.Syy},
      uvSums.spread, n);
}

const char* FitProblemMessage(FitProblem problem) {
  switch (problem) {
    case FitProblem::kNone:
      return "";
    case FitProblem::kTooFewLandmarks:
      return "Fit refused: fewer than 2 landmarks.";
    case FitProblem::kShape2OnOnePoint:
      return "Fit refused: all landmarks of shape 2 lie on one point.";
    case FitProblem::kNotFinite:
      return "Fit refused: the coordinates are too large to fit.";
  }
  return "";
}

}  // namespace tl
