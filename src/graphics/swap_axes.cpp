/*
 * Mirrors two point sets about the line y = x, in place, over the 1-based counts given.
 */
#include <utility>

#include "graphics/view_controls.h"
#include "shapes/point_set.h"

namespace tl {

void SwapAxes(PointSet& points, PointSet& accents, int pointCount, int accentCount) {
  for (int i = 1; i <= pointCount; ++i) std::swap(points.X[i], points.Y[i]);
  for (int i = 1; i <= accentCount; ++i) std::swap(accents.X[i], accents.Y[i]);
}

}  // namespace tl
