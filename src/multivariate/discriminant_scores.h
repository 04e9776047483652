// The arithmetic of discriminant scoring: the squared distance of a fitted
// landmark from a group's landmark in the units of its principal spreads, the
// score of a file (minus the log of the summed distances), the predicted
// group, and the plot scale that fits a set of extents to the screen.
#pragma once
#include <cmath>
#include <limits>
#include <optional>
#include <span>

#include "multivariate/landmark_eigen.h"

namespace tl {

// A file has no score against a group that was not scored.
inline constexpr double kNoScore = std::numeric_limits<double>::quiet_NaN();
inline bool HasScore(double score) { return !std::isnan(score); }

// Scores are bounded: a file on the group mean at every landmark (summed
// distance 0) scores kScoreLimit, the highest score there is.
inline constexpr double kScoreLimit = 100.0;

// u^2 / lambda1 + v^2 / lambda2 for the point (x, y), where u and v are its
// displacements from the landmark mean along the major and minor axes.
// A landmark without spread in some direction (lambda2 <= 0) has no defined
// distance: nullopt, and the landmark takes no part in the score. With a
// covariance of exactly 0 the axes are the coordinate axes:
// dx^2 / vx + dy^2 / vy.
std::optional<double> LandmarkDistance(const LandmarkStats& s, double x, double y);

// Whether any of the landmarks stats[1..count] has a distance (spread in
// every direction): a group with none cannot score a file.
bool AnyLandmarkScorable(std::span<const LandmarkStats> stats, int count);

// -Ln(d), bounded to [-kScoreLimit, kScoreLimit] (d = 0 gives kScoreLimit).
double ScoreOfDistance(double d);

// The score of a fitted shape (points 1..count of xs, ys) against the
// landmarks stats[1..count].
double FileScore(std::span<const LandmarkStats> stats, std::span<const double> xs,
                 std::span<const double> ys, int count);

// The predicted group for scores[1..groupCount] (entries without a score are
// passed over): the group with the greatest score, the lowest-numbered among
// equal ones; 0 when no group has a score.
int PredictGroup(std::span<const double> scores, int groupCount);

// The mapping that puts the extents [xmin, xmax] x [ymin, ymax] on the
// screen: x over 96 % of the width, y over 86.4 % of the height, centred 10
// pixels below the screen centre. An extent of zero width (all values equal,
// or equal up to rounding: at most 1e-9 of their magnitude) is widened to 1
// around its value, so the scale is always defined.
struct PlotScale {
  double xmin = 0, xmax = 0, ymin = 0, ymax = 0;  // as widened
  double Mag = 0, CX = 0, CY = 0, Asp = 0;
  int MidX = 0, MidY = 0;
};
PlotScale ScaleExtents(double xmin, double xmax, double ymin, double ymax, int maxX, int maxY);

}  // namespace tl
