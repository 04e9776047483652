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
  const auto &X = xy.X, &Y = xy.Y, &U = uv.X, &V = uv.Y;
  // The ten sums of SumOf and DotProduct in one pass: each is still added in
  // index order from 0, so the values are the same to the last bit.
  double Sx = 0, Sy = 0, Su = 0, Sv = 0;
  double Sux = 0, Suy = 0, Suu = 0, Svx = 0, Svy = 0, Svv = 0;
  bool spread = false;  // some shape-2 landmark differs from the first
  for (int i = 1; i <= n; ++i) {
    const double x = X[i], y = Y[i], u = U[i], v = V[i];
    Sx += x;
    Sy += y;
    Su += u;
    Sv += v;
    Sux += u * x;
    Suy += u * y;
    Suu += u * u;
    Svx += v * x;
    Svy += v * y;
    Svv += v * v;
    spread |= (u != U[1]) | (v != V[1]);
  }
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
