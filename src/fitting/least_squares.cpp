#include "fitting/least_squares.h"

#include <algorithm>
#include <cmath>

namespace tl {

FitResult LeastSquaresFit(const PointSet& xy, const PointSet& uv, int n) {
  FitResult r;
  n = std::min(n, kMaxPoints);
  if (n < 2) {
    r.problem = FitProblem::kTooFewLandmarks;
    return r;
  }
  // The ten sums of SumOf and DotProduct in one pass, two at a time in the
  // lanes of a vector: each is still added in index order from 0, so the
  // values are the same to the last bit.
  using Pair = double __attribute__((vector_size(16)));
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
  const double Sx = sxy[0], Sy = sxy[1], Su = suv[0], Sv = suv[1];
  const double Sux = suxy[0], Suy = suxy[1], Svx = svxy[0], Svy = svxy[1];
  const double Suu = suuvv[0], Svv = suuvv[1];
  const bool spread = differs[0] != 0 || differs[1] != 0;
  const double nn = n;
  const double D = ((Suu - Su * Su / nn) + Svv) - Sv * Sv / nn;
  // Coincident points can leave D a rounding error away from 0: test them
  // directly as well.
  if (!spread || D == 0) {
    r.problem = FitProblem::kShape2OnOnePoint;
    return r;
  }
  Transform& t = r.transform;
  t.a = (((Sux - Su * Sx / nn) + Svy) - Sv * Sy / nn) / D;
  t.b = (((Suy - Su * Sy / nn) - Svx) + Sv * Sx / nn) / D;
  t.tx = ((Sx - t.a * Su) + t.b * Sv) / nn;
  t.ty = ((Sy - t.a * Sv) - t.b * Su) / nn;
  if (!std::isfinite(D) || !std::isfinite(t.a) || !std::isfinite(t.b) ||
      !std::isfinite(t.tx) || !std::isfinite(t.ty)) {
    r.problem = FitProblem::kNotFinite;
    r.transform = Transform{};
  }
  return r;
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
