// The two shapes of a comparison: shape-1 (XY, accents XA), the reference,
// and shape-2 (UV, accents UA), with the copies of shape-2 fitted onto
// shape-1 (FitUV, FitUA). N counts the landmarks of both; NXA and NUA the
// accents of each.
#pragma once

#include "shapes/point_set.h"

namespace tl {

struct ShapePair {
  PointSet XY, XA, UV, UA, FitUV, FitUA;
  int N = 0, NXA = 0, NUA = 0;
};

}  // namespace tl
