// The shape file as bytes: exactly 1536 bytes, 256 Real48 values, no header.
// Values 1-60 and 61-120 are x and y of the first list, 121-180 and 181-240
// x and y of the second list, 241 and 242 the two counts as reals, 243-256
// zero. Positions beyond a count hold zero. Pure functions, no I/O.
#pragma once
#include <array>
#include <cstdint>
#include <span>

#include "shapes/point_set.h"

namespace tl {

constexpr size_t kShapeFileSize = 1536;
using ShapeFileBytes = std::array<uint8_t, kShapeFileSize>;

// The image of a shape file holding the first `count1` points of `first` and
// the first `count2` points of `second` (counts within 0..60).
ShapeFileBytes EncodeShapeFile(const PointSet& first, int count1,
                               const PointSet& second, int count2);

// Why a file cannot be read as a shape file.
enum class ShapeFileProblem {
  kNone,
  kWrongSize,        // not exactly 1536 bytes
  kCountOutOfRange,  // a count that does not round into 0..60
};

struct ShapeFileContents {
  PointSet first, second;  // entries beyond the counts are zero
  int count1 = 0, count2 = 0;
};

// Reads the image; on a problem `out` is left unchanged.
ShapeFileProblem DecodeShapeFile(std::span<const uint8_t> bytes, ShapeFileContents& out);

// The read into one shared count (the component vectors of a .svd file): the
// second count serves for both lists, and both are read up to it; the first
// count is ignored. Sets count1 = count2 = that count.
ShapeFileProblem DecodeShapeFileSharedCount(std::span<const uint8_t> bytes,
                                            ShapeFileContents& out);

}  // namespace tl
