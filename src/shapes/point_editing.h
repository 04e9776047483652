// Retyping single points, and scaling a whole shape by a unit multiplier.
#pragma once

namespace tl {

struct Workspace;
struct PointSet;

void EditPoints(Workspace& ws, int count, PointSet& points);
// Scales the landmarks (1..N) and accents (1..accentCount) by m; asks for m
// first when it is exactly 1.
void ScaleShape(Workspace& ws, double m, int shapeNumber, int accentCount,
                PointSet& landmarks, PointSet& accents);

}  // namespace tl
