// The principal axes and the 95 % confidence ellipse of one landmark, as
// world points. n is the number of shapes summarised, k is n when the figures
// show standard errors and 1 when they show the spread of single shapes.
//
// A landmark whose direction the closed formulas leave undefined (c = 0, or
// lambda1 equal to vx or vy) is drawn along its axis-parallel direction
// (MajorAxisAngle); one with a zero minor eigenvalue is drawn flat (the minor
// half-length is 0); one without any spread (lambda1 <= 0) is not drawn.
#pragma once
#include <array>
#include <span>
#include <vector>

#include "multivariate/landmark_eigen.h"
#include "shapes/point_set.h"

namespace tl {

struct WorldPoint {
  double x = 0, y = 0;
};

struct AxesFigure {
  bool drawn = false;
  WorldPoint majorFrom, majorTo;  // a move to the first, a line to the second
  WorldPoint minorFrom, minorTo;
};

// The axes use F = FQuantile95(n - 1). Callers draw them only for n > 5.
AxesFigure PrincipalAxesOf(const LandmarkStats& s, int n, int k);

// The ellipse uses F = FQuantile95(n - 2): the first point is moved to, then
// a line is drawn to each of the 181 others (steps of 2 degrees, ending where
// it started). Empty when nothing is drawn. Callers draw it only for n > 2.
std::vector<WorldPoint> EllipseOf(const LandmarkStats& s, int n, int k);
// The same points appended to `out`.
void AppendEllipse(const LandmarkStats& s, int n, int k, std::vector<WorldPoint>& out);
inline constexpr size_t kEllipsePoints = 182;

// The figures of landmarks 1..count of a set, each computed as asked: the
// axes of a set of six shapes or more, the ellipses of three or more; a
// landmark's figure not asked, or not drawn, is left empty.
struct LandmarkFigures {
  int count = 0;
  bool axesAsked = false, ellipsesAsked = false;
  std::array<AxesFigure, kMaxPoints + 1> axes{};
  // The ellipses one after the other, in one block: landmark i's are
  // ellipsePoints[ellipseStart[i]] up to ellipseStart[i + 1].
  std::vector<WorldPoint> ellipsePoints;
  std::array<size_t, kMaxPoints + 2> ellipseStart{};

  std::span<const WorldPoint> Ellipse(int i) const {
    return std::span(ellipsePoints).subspan(ellipseStart[i], ellipseStart[i + 1] - ellipseStart[i]);
  }
};

// `landmarks` indexed 1..count (count clipped to 0..60), of n shapes; the
// figures show the standard errors (k = n) or the spread of single shapes
// (k = 1).
LandmarkFigures FiguresOf(std::span<const LandmarkStats> landmarks, int count, int n, bool standardErrors,
                          bool axes, bool ellipses);

}  // namespace tl
