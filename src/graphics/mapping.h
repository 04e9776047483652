// The world-to-screen mapping and the plot symbols.
#pragma once

#include "platform/graph.h"

namespace tl {

struct Workspace;
struct ViewState;

// A mapped screen position, viewport-relative.
using ScreenPoint = Graph::PixelAt;

// Where the world point (x, y) lands with (cx, cy) at the view centre:
// sx = MidX + (x - cx) Mag, sy = MidY - ((y - cy) Mag) Asp, each rounded
// with halves away from zero and clamped into the 16-bit range the
// graphics calls take.
ScreenPoint MapPoint(const ViewState& v, double x, double y, double cx, double cy);
// MapPoint of (xs[k], ys[k]) into out[k], k < n: four at a time where the
// processor has the 256-bit vector unit, with the same results.
void MapPoints(const ViewState& v, const double* xs, const double* ys, int n, double cx, double cy,
               ScreenPoint* out);

// Move to / draw a line to the mapped position of (PenX, PenY) in
// CurrentPen; a negative PenSign leaves the drawing colour 0 afterwards.
void MapMoveTo(Workspace& ws, double cx, double cy);
void MapLineTo(Workspace& ws, double cx, double cy);

// Marks the current position with the symbol of `kind` (0..13; others draw
// nothing and leave the colour as it was). The position is left unchanged.
void DrawSymbol(Workspace& ws, int kind);

}  // namespace tl
