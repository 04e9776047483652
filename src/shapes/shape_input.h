// Keyboard entry of a shape's points.
#pragma once

namespace tl {

class Console;
struct PointSet;

// Asks "keyboard or text file", then the count and the points; `count` is
// N, NXA or NUA. Returns the first character of the answer (carriage return
// for an empty one), which the caller keeps as its command key.
char ShapeInput(Console& con, int& count, PointSet& points);

}  // namespace tl
