// Retyping single points, and scaling a whole shape by a unit multiplier.
#pragma once

namespace tl {

class Console;
struct PointSet;

void EditPoints(Console& con, int count, PointSet& points);
// Scales the landmarks (1..count) and accents (1..accentCount) by m; asks
// for m first when it is exactly 1.
void ScaleShape(Console& con, double m, int shapeNumber, int count, int accentCount,
                PointSet& landmarks, PointSet& accents);

}  // namespace tl
