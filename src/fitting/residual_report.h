// How well the fitted shape-2 lies on shape-1: the residual vector of every
// landmark (from shape-1's landmark to the fitted shape-2 landmark), the mean
// and root-mean-square residual lengths and the scale of the transform, and
// the printed listings of them.
#pragma once
#include <array>
#include <string>
#include <string_view>

#include "fitting/transform.h"

namespace tl {

struct ResidualMetrics {
  double avRelLength = 0, rmsRelLength = 0, rho = 0;
};

// Landmark i's residual vector and the square of its length, from its
// fitted place (fx, fy) and its place in shape-1 (x, y), in one lane or in
// four; the length is the correctly rounded square root of `squared`.
template <class L>
TL_LANE_STEP void Residual(const L& fx, const L& fy, const L& x, const L& y, L& dx, L& dy, L& squared) {
  dx = fx - x;
  dy = fy - y;
  squared = dx * dx + dy * dy;
}

// A residual length added to the sums of the lengths and their squares.
template <class L>
TL_LANE_STEP void AddLength(const L& length, L& sum, L& squares) {
  sum += length;
  squares += length * length;
}

// The metrics of n landmarks from those sums and the transform's a and b,
// but for the square roots: the mean length, the mean square length (the
// rms length is its root) and the square of the scale (rho its root).
template <class L>
TL_LANE_STEP void MetricsBeforeRoots(const L& sum, const L& squares, const L& a, const L& b, const L& n, L& av,
                                     L& meanSquare, L& scaleSquare) {
  av = sum / n;
  meanSquare = squares / n;
  scaleSquare = b * b + a * a;
}

// The residuals of landmarks 1..count and what they add up to.
struct ResidualMeasurement {
  int count = 0;
  std::array<double, kMaxPoints + 1> dx, dy, length;  // 1..count
  bool hasLengths = false;  // some residual is not zero: the mean and rms lengths are set
  ResidualMetrics metrics;  // mean and rms lengths 0 when no residual has a length
};

// Measures fitUV[1..n] against xy[1..n] (n clipped to 0..60), with rho the
// scale of `t`. Whatever is printed afterwards, the measurement is the same.
void MeasureResiduals(const PointSet& xy, const PointSet& fitUV, int n, const Transform& t,
                      ResidualMeasurement& out);

// Whether a transform counts as a fit made: one with tx + ty + b = 0 (the
// reset transform among others) does not.
bool CountsAsFit(const Transform& t);

// The listings; printer line ends are "\r\n".
enum class ResidualListing {
  kNone,
  kCoordinates,  // the coordinates of both shapes and rho: no fit made
  kFull,         // the coordinates, the residual vectors, the lengths and rho
  kTableRow,     // one row of the printed batch table: the line end that starts it, none at its end
};

// Appends the listing of `kind` of the measurement `m` of fitUV against xy.
void AppendResidualListing(ResidualListing kind, std::string_view name1, std::string_view name2,
                           const PointSet& xy, const PointSet& fitUV, const ResidualMeasurement& m,
                           std::string& listing);

}  // namespace tl
