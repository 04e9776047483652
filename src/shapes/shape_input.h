// Keyboard entry of a shape's points.
#pragma once

namespace tl {

struct Workspace;
struct PointSet;

// Asks "keyboard or text file", then the count and the points; `count` is
// N, NXA or NUA. The answer is stored in CommandKey.
void ShapeInput(Workspace& ws, int& count, PointSet& points);

}  // namespace tl
