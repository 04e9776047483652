// Pixels, lines and filled rectangles of the graphics layer. Coordinates
// here are absolute screen coordinates in 64 bits, so any int a caller
// passes (plus the viewport origin) is safe.
#include <algorithm>
#include <cstring>

#include "platform/graph/graph.h"

namespace tl {

// Pixel i of a line from (x0, y0) to (x1, y1) (i = 0..n, n the longer of
// the two distances) lies at step i along the major axis and at i * minor / n
// rounded to nearest along the minor one. Only the steps whose major
// coordinate falls inside the clip rectangle are visited, so a line with far
// end points costs no more than one across the screen. The line pattern
// starts afresh with each line, bit 15 at the first pixel.
void Graph::DrawLine(int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
  const Rect clip = ClipRect();
  const uint8_t ink = Ink(colour_);
  const uint16_t pattern = linePattern_;
  const int64_t adx = x1 >= x0 ? x1 - x0 : x0 - x1;
  const int64_t ady = y1 >= y0 ? y1 - y0 : y0 - y1;
  const bool xMajor = adx >= ady;
  const int64_t n = xMajor ? adx : ady;
  const int64_t major0 = xMajor ? x0 : y0, minor0 = xMajor ? y0 : x0;
  const int64_t majorStep = (xMajor ? x1 >= x0 : y1 >= y0) ? 1 : -1;
  const int64_t minorStep = (xMajor ? y1 >= y0 : x1 >= x0) ? 1 : -1;
  const unsigned __int128 minorLen = static_cast<unsigned __int128>(xMajor ? ady : adx);
  const int64_t lo = xMajor ? clip.x1 : clip.y1, hi = xMajor ? clip.x2 : clip.y2;
  const int64_t minorLo = xMajor ? clip.y1 : clip.x1, minorHi = xMajor ? clip.y2 : clip.x2;
  // Steps whose major coordinate lies in [lo, hi].
  int64_t first = majorStep > 0 ? lo - major0 : major0 - hi;
  int64_t last = majorStep > 0 ? hi - major0 : major0 - lo;
  first = std::max<int64_t>(first, 0);
  last = std::min<int64_t>(last, n);
  if (first > last || pattern == 0) return;
  const int spread = thickness_ == kThickWidth ? 1 : 0;
  DrawOp op;
  op.colour = ink;
  op.thickness = static_cast<uint8_t>(thickness_);
  op.pattern = pattern;
  op.x1 = x0;
  op.y1 = y0;
  op.x2 = x1;
  op.y2 = y1;
  Record(std::move(op), Rect{std::min(x0, x1) - spread, std::min(y0, y1) - spread,
                             std::max(x0, x1) + spread, std::max(y0, y1) + spread});
  // offset(i) = (2 i minor + n) div 2n, kept as quotient and remainder and
  // stepped along; only the first one needs the wide arithmetic.
  const int64_t twoN = 2 * std::max<int64_t>(n, 1);
  const int64_t twoMinor = static_cast<int64_t>(2 * minorLen);
  const unsigned __int128 start = 2 * static_cast<unsigned __int128>(first) * minorLen + static_cast<unsigned __int128>(n);
  int64_t offset = static_cast<int64_t>(start / static_cast<unsigned __int128>(twoN));
  int64_t rem = static_cast<int64_t>(start % static_cast<unsigned __int128>(twoN));
  for (int64_t i = first; i <= last; ++i) {
    if (pattern & (0x8000u >> (i & 15))) {
      const int64_t major = major0 + majorStep * i;
      const int64_t minor = minor0 + minorStep * offset;
      if (minor + spread >= minorLo && minor - spread <= minorHi) {
        for (int64_t m = minor - spread; m <= minor + spread; ++m) {
          if (xMajor) {
            Plot(major, m, ink, clip);
          } else {
            Plot(m, major, ink, clip);
          }
        }
      }
    }
    rem += twoMinor;
    if (rem >= twoN) {
      rem -= twoN;
      ++offset;
    }
  }
}

void Graph::FillRect(int64_t x1, int64_t y1, int64_t x2, int64_t y2, uint8_t ink) {
  x1 = std::max<int64_t>(x1, 0);
  y1 = std::max<int64_t>(y1, 0);
  x2 = std::min<int64_t>(x2, GetMaxX());
  y2 = std::min<int64_t>(y2, GetMaxY());
  if (x1 > x2 || y1 > y2) return;
  fb_.record.Fill(DrawBox{static_cast<int>(x1), static_cast<int>(y1), static_cast<int>(x2), static_cast<int>(y2)}, ink);
  const size_t len = static_cast<size_t>(x2 - x1 + 1);
  for (int64_t y = y1; y <= y2; ++y) {
    uint8_t* row = fb_.pixels.data() + static_cast<size_t>(y) * fb_.width + static_cast<size_t>(x1);
    if (!dirty_) {
      uint8_t differ = 0;
      for (size_t i = 0; i < len; ++i) differ |= row[i] ^ ink;
      dirty_ = differ != 0;
    }
    std::memset(row, ink, len);
  }
}

}  // namespace tl
