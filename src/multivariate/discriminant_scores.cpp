#include "multivariate/discriminant_scores.h"

#include <algorithm>

namespace tl {
namespace {

constexpr double kHalfPi = 1.570796327;  // pi/2 as the six-byte real holds it

// Values equal up to rounding: an extent at or below this fraction of the
// values' magnitude counts as none.
constexpr double kNoExtent = 1e-9;

// Widens an extent of no width (or a non-finite one) to 1 around its value.
void Widen(double& lo, double& hi) {
  if (!std::isfinite(lo) || !std::isfinite(hi)) lo = hi = 0;
  if (std::fabs(hi - lo) <= kNoExtent * std::max(std::fabs(lo), std::fabs(hi))) {
    const double mid = (lo + hi) * 0.5;
    lo = mid - 0.5;
    hi = mid + 0.5;
  }
}

}  // namespace

std::optional<double> LandmarkDistance(const LandmarkStats& s, double x, double y) {
  const double dx = x - s.mx, dy = y - s.my;
  double d;
  if (s.c == 0) {
    // Uncorrelated: the axes are the coordinate axes, each with its own
    // variance (lambda1 - vy is only a rounding away from 0 here, and its
    // sign would decide which axis is the major one).
    if (!(s.vx > 0) || !(s.vy > 0)) return std::nullopt;
    d = (dx * dx) / s.vx + (dy * dy) / s.vy;
  } else {
    Eigenvalues e = LandmarkEigen(s.vx, s.vy, s.c);
    if (!(e.lambda2 > 0) || !std::isfinite(e.lambda1)) return std::nullopt;
    double denom = e.lambda1 - s.vy;
    // The major axis is at ArcTan(c / (lambda1 - vy)); where that quotient is
    // undefined the axis is parallel to a coordinate axis.
    double theta = denom != 0 ? -std::atan(s.c / denom) : -MajorAxisAngle(s.vx, s.vy, s.c);
    double u = std::cos(theta) * dx + std::cos(theta + kHalfPi) * dy;
    double v = std::sin(theta) * dx + std::sin(theta + kHalfPi) * dy;
    d = (u * u) / e.lambda1 + (v * v) / e.lambda2;
  }
  if (!std::isfinite(d)) return std::nullopt;
  return d;
}

bool AnyLandmarkScorable(std::span<const LandmarkStats> stats, int count) {
  for (int i = 1; i <= count; ++i)
    if (LandmarkDistance(stats[i], stats[i].mx, stats[i].my)) return true;
  return false;
}

double ScoreOfDistance(double d) {
  if (!(d > 0)) return kScoreLimit;
  return std::clamp(-std::log(d), -kScoreLimit, kScoreLimit);
}

double FileScore(std::span<const LandmarkStats> stats, std::span<const double> xs,
                 std::span<const double> ys, int count) {
  double d = 0;
  for (int i = 1; i <= count; ++i) {
    if (auto di = LandmarkDistance(stats[i], xs[i], ys[i])) d = *di + d;
  }
  return ScoreOfDistance(d);
}

int PredictGroup(std::span<const double> scores, int groupCount) {
  int pred = 0;
  double best = 0;
  for (int g = 1; g <= groupCount; ++g) {
    double v = scores[g];
    if (!HasScore(v)) continue;
    if (pred == 0 || v > best) {  // only a strictly greater score replaces
      best = v;
      pred = g;
    }
  }
  return pred;
}

PlotScale ScaleExtents(double xmin, double xmax, double ymin, double ymax, int maxX, int maxY) {
  PlotScale p;
  Widen(xmin, xmax);
  Widen(ymin, ymax);
  p.xmin = xmin;
  p.xmax = xmax;
  p.ymin = ymin;
  p.ymax = ymax;
  p.MidX = maxX / 2;
  p.MidY = maxY / 2 + 10;
  double wx = std::fabs(xmax - xmin), wy = std::fabs(ymax - ymin);
  p.Mag = (p.MidX * 1.92) / wx;
  p.CX = (xmin + xmax) * 0.5;
  p.CY = (ymin + ymax) * 0.5;
  p.Asp = ((static_cast<double>(p.MidY - 10) / p.MidX) * 0.9 * wx) / wy;
  return p;
}

}  // namespace tl
