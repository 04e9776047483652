// The world-to-screen mapping and the plot symbols.
#pragma once

#include <span>
#include <utility>
#include <vector>

#include "base/format.h"
#include "multivariate/landmark_figures.h"
#include "platform/graph/graph.h"
#include "workspace/view_state.h"

namespace tl {

struct Workspace;

// A mapped screen position, viewport-relative.
using ScreenPoint = GraphPoint;

// Where the world point (x, y) lands with (cx, cy) at the view centre:
// sx = MidX + (x - cx) Mag, sy = MidY - ((y - cy) Mag) Asp, each rounded
// with halves away from zero and clamped into the 16-bit range the
// graphics calls take (MapExact: before the rounding). Inline: the dots of
// a batch run map every fitted landmark.
inline std::pair<double, double> MapExact(const ViewState& v, double x, double y, double cx, double cy) {
  return {static_cast<double>(v.MidX) + (x - cx) * v.Mag, static_cast<double>(v.MidY) - ((y - cy) * v.Mag) * v.Asp};
}
inline ScreenPoint MapPoint(const ViewState& v, double x, double y, double cx, double cy) {
  const auto [sx, sy] = MapExact(v, x, y, cx, cy);
  return {RoundToInt16(sx), RoundToInt16(sy)};
}
// MapPoint of (xs[k], ys[k]) into out[k], k < n: four at a time where the
// processor has the 256-bit vector unit, with the same results.
void MapPoints(const ViewState& v, const double* xs, const double* ys, int n, double cx, double cy,
               ScreenPoint* out);

// Move to / draw a line to the mapped position of (PenX, PenY) in
// CurrentPen; a negative PenSign leaves the drawing colour 0 afterwards.
void MapMoveTo(Workspace& ws, double cx, double cy);
void MapLineTo(Workspace& ws, double cx, double cy);
// The path through world points with the view centre at (CX, CY): a move
// to the first, then a line to each of the others, each drawn as MapMoveTo
// and MapLineTo draw (PenX, PenY) set to it; the pen is left at the last.
void MapPath(Workspace& ws, std::span<const WorldPoint> points);

// A world path on the screen before rounding (MapExact, the view centre at
// (CX, CY)), as the record of drawing takes a curve: a path that ends where
// it started, to rounding, is closed and its last point left out.
struct ScreenCurve {
  std::vector<std::pair<double, double>> points;
  bool closed = false;
};
ScreenCurve MapCurve(const ViewState& v, std::span<const WorldPoint> points);

// Marks the current position with the symbol of `kind` (0..13; others draw
// nothing and leave the colour as it was). The position is left unchanged.
void DrawSymbol(Workspace& ws, int kind);

}  // namespace tl
