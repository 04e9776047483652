// Small helpers for the graphics tests: reading pixels back from the
// framebuffer of a TestMachine.
#pragma once
#include <map>
#include <set>
#include <utility>

#include "platform/graph/framebuffer.h"

namespace tl::test {

using Offset = std::pair<int, int>;  // (dx, dy) from a point
using PixelMap = std::map<Offset, int>;  // offset -> colour number

// The lit pixels within `radius` of (x, y), as offsets.
inline PixelMap LitAround(const Framebuffer& fb, int x, int y, int radius) {
  PixelMap lit;
  for (int dy = -radius; dy <= radius; ++dy)
    for (int dx = -radius; dx <= radius; ++dx)
      if (int c = fb.At(x + dx, y + dy)) lit[{dx, dy}] = c;
  return lit;
}

// How many pixels of colour `c` lie in the rectangle (inclusive).
inline int CountColour(const Framebuffer& fb, int x1, int y1, int x2, int y2, int c) {
  int n = 0;
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) n += fb.At(x, y) == c;
  return n;
}

// The colours found in the rectangle, background excluded.
inline std::set<int> ColoursIn(const Framebuffer& fb, int x1, int y1, int x2, int y2) {
  std::set<int> found;
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x)
      if (int c = fb.At(x, y)) found.insert(c);
  return found;
}

}  // namespace tl::test
