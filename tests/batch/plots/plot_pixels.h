// Helpers of the multivariate plot tests: where a world point lands on the
// screen, and what colours a box of pixels holds.
#pragma once
#include <cmath>

#include "base/format.h"
#include "platform/graph/graph.h"
#include "workspace/workspace.h"

namespace tl::test {

struct Pixel {
  int x, y;
};

// The mapping of the view: MidX + (x - CX) Mag, MidY - ((y - CY) Mag) Asp.
inline Pixel Mapped(const Workspace& ws, double x, double y) {
  const ViewState& v = ws.view;
  return {static_cast<int>(RoundHalfAway(v.MidX + (x - v.CX) * v.Mag)),
          static_cast<int>(RoundHalfAway(v.MidY - ((y - v.CY) * v.Mag) * v.Asp))};
}

// Pixels of colour `colour` (any non-zero colour when -1) in the box.
inline int CountColour(const Graph& g, int x1, int y1, int x2, int y2, int colour = -1) {
  int n = 0;
  for (int y = y1; y <= y2; ++y) {
    for (int x = x1; x <= x2; ++x) {
      int c = g.GetPixel(x, y);
      if (colour < 0 ? c != 0 : c == colour) ++n;
    }
  }
  return n;
}

inline int CountAround(const Graph& g, Pixel p, int r, int colour = -1) {
  return CountColour(g, p.x - r, p.y - r, p.x + r, p.y + r, colour);
}

}  // namespace tl::test
