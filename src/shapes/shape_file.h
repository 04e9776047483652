// Storing and restoring shapes in shape files (the Workspace side of the
// codec in shapes/shape_codec.h).
#pragma once
#include <cstddef>
#include <string>

#include "shapes/shape_codec.h"

namespace tl {

struct Workspace;
struct PointSet;

// Writes the file (whole or not at all) and reports "N= .. NN= .." on the
// console. A file that cannot be written ends the run with its DOS code.
void StoreShape(Workspace& ws, const PointSet& first, const PointSet& second,
                int count1, int count2, const std::string& name);

// Reads the file into the two lists and counts. A missing or unreadable file
// ends the run with its DOS code. A file that is not a shape file (wrong
// size, count outside 0..60) is refused with a message on the console and
// changes nothing; the function then returns false.
bool RestoreShape(Workspace& ws, PointSet& first, PointSet& second,
                  int& count1, int& count2, const std::string& name);

// The console message for a refused file: "<name>: not a shape file (<n>
// bytes)" or "<name>: not a shape file (point count out of range)".
std::string ShapeFileRefusal(const std::string& name, ShapeFileProblem problem, size_t size);

}  // namespace tl
