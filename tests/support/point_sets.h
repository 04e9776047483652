// A PointSet from a list of (x, y) pairs, stored from index 1 on as the
// program keeps them.
#pragma once
#include <initializer_list>
#include <utility>

#include "shapes/point_set.h"

namespace tl::test {

inline PointSet Points(std::initializer_list<std::pair<double, double>> pts) {
  PointSet p;
  int i = 1;
  for (auto [x, y] : pts) {
    p.X[i] = x;
    p.Y[i] = y;
    ++i;
  }
  return p;
}

}  // namespace tl::test
