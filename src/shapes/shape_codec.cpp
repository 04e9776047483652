/*
 * Converts between point lists and the fixed image of a shape file. Encoding places each
 * coordinate by its value number; decoding checks the size, then the counts, and only then reads
 * points. The two lists start at value offsets 0 and 120, with each y 60 values after its x.
 */
#include "base/exact_arithmetic.h"
#include "shapes/shape_codec.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/real48.h"

namespace tl {

namespace {

// Value k (1..256) of the file lives at bytes (k - 1) * 6 .. (k - 1) * 6 + 5.
void PutValue(ShapeFileBytes& file, int k, double x) {
  const Real48Bytes r = EncodeReal48(x);
  std::memcpy(file.data() + (k - 1) * 6, r.data(), r.size());
}

// The caller must have checked the size first: k = 256 reads bytes 1530 to 1535, the last of the
// image.
double GetValue(std::span<const uint8_t> bytes, int k) {
  Real48Bytes r;
  std::memcpy(r.data(), bytes.data() + (k - 1) * 6, r.size());
  return DecodeReal48(r);
}

// A count as stored: rounded halves away from zero and within 0..60.
bool CountFromValue(double v, int& count) {
  // NaN would pass both comparisons below, so without this test it would reach the cast to int.
  if (!std::isfinite(v)) return false;
  const double r = std::round(v);
  // After rounding, 60.4 is taken as 60, 60.5 becomes 61 and is refused, and -0.4 becomes a zero
  // and is taken.
  if (r < 0 || r > kMaxPoints) return false;
  count = static_cast<int>(r);
  return true;
}

void ReadList(std::span<const uint8_t> bytes, int firstValue, int count, PointSet& list) {
  list = PointSet{};
  for (int i = 1; i <= count; ++i) {
    list.X[i] = GetValue(bytes, firstValue + i);
    list.Y[i] = GetValue(bytes, firstValue + 60 + i);
  }
}

}  // namespace

ShapeFileBytes EncodeShapeFile(const PointSet& first, int count1, const PointSet& second,
                               int count2) {
  // Keeps the loops inside the arrays and the stored count equal to the number of points written:
  // 70 is stored as 60.
  count1 = std::clamp(count1, 0, kMaxPoints);
  count2 = std::clamp(count2, 0, kMaxPoints);
  ShapeFileBytes file{};
  for (int i = 1; i <= count1; ++i) {
    PutValue(file, i, first.X[i]);
    PutValue(file, 60 + i, first.Y[i]);
  }
  for (int i = 1; i <= count2; ++i) {
    PutValue(file, 120 + i, second.X[i]);
    PutValue(file, 180 + i, second.Y[i]);
  }
  PutValue(file, 241, count1);
  PutValue(file, 242, count2);
  return file;
}

ShapeFileProblem DecodeShapeFile(std::span<const uint8_t> bytes, ShapeFileContents& out) {
  if (bytes.size() != kShapeFileSize) return ShapeFileProblem::kWrongSize;
  int count1 = 0, count2 = 0;
  // Both counts go into locals first, so a good first count followed by a bad second one leaves
  // `out` untouched.
  if (!CountFromValue(GetValue(bytes, 241), count1) ||
      !CountFromValue(GetValue(bytes, 242), count2))
    return ShapeFileProblem::kCountOutOfRange;
  ReadList(bytes, 0, count1, out.first);
  ReadList(bytes, 120, count2, out.second);
  out.count1 = count1;
  out.count2 = count2;
  return ShapeFileProblem::kNone;
}

ShapeFileProblem DecodeShapeFileSharedCount(std::span<const uint8_t> bytes,
                                            ShapeFileContents& out) {
  if (bytes.size() != kShapeFileSize) return ShapeFileProblem::kWrongSize;
  int count = 0;
  if (!CountFromValue(GetValue(bytes, 242), count)) return ShapeFileProblem::kCountOutOfRange;
  ReadList(bytes, 0, count, out.first);
  ReadList(bytes, 120, count, out.second);
  out.count1 = out.count2 = count;
  return ShapeFileProblem::kNone;
}

}  // namespace tl
