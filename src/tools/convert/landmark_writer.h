// Shapes written back as landmark files: TPS (LM= and the landmarks, one
// CURVES= curve holding the accent points if any, ID= the shape's name) or
// CSV (specimen,landmark,x,y; landmarks only). Coordinates are written so
// that reading them back gives the same Real48 values.
#pragma once
#include <string>
#include <vector>

#include "imported_shape.h"

namespace tl {

struct NamedShape {
  std::string name;
  std::vector<Point2> landmarks, accents;
};

std::string FormatTps(const std::vector<NamedShape>& shapes);
std::string FormatLandmarkCsv(const std::vector<NamedShape>& shapes);

}  // namespace tl
