// The shape-file reader over arbitrary bytes: the image is either refused
// (wrong size, count out of range) or read into counts within 0..60 with
// zero beyond them, and what was read is stored and read again unchanged.
// Every six bytes are also read as a Real48, which must read back unchanged
// when written again.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <span>

#include "base/real48.h"
#include "fuzz_check.h"
#include "shapes/shape_codec.h"

namespace {

using namespace tl;

void CheckContents(const ShapeFileContents& c) {
  FUZZ_CHECK(c.count1 >= 0 && c.count1 <= kMaxPoints);
  FUZZ_CHECK(c.count2 >= 0 && c.count2 <= kMaxPoints);
  for (int i = 0; i <= kMaxPoints; ++i) {
    FUZZ_CHECK(std::isfinite(c.first.X[i]) && std::isfinite(c.first.Y[i]));
    FUZZ_CHECK(std::isfinite(c.second.X[i]) && std::isfinite(c.second.Y[i]));
    if (i == 0 || i > c.count1) FUZZ_CHECK(c.first.X[i] == 0 && c.first.Y[i] == 0);
    if (i == 0 || i > c.count2) FUZZ_CHECK(c.second.X[i] == 0 && c.second.Y[i] == 0);
  }
}

bool Same(const ShapeFileContents& a, const ShapeFileContents& b) {
  return a.count1 == b.count1 && a.count2 == b.count2 && a.first.X == b.first.X &&
         a.first.Y == b.first.Y && a.second.X == b.second.X && a.second.Y == b.second.Y;
}

void RoundTrip(const ShapeFileContents& c) {
  ShapeFileBytes again = EncodeShapeFile(c.first, c.count1, c.second, c.count2);
  ShapeFileContents back;
  FUZZ_CHECK(DecodeShapeFile(again, back) == ShapeFileProblem::kNone);
  FUZZ_CHECK(Same(c, back));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::span<const uint8_t> bytes(data, size);

  ShapeFileContents c;
  ShapeFileContents untouched = c;
  ShapeFileProblem p = DecodeShapeFile(bytes, c);
  if (size != kShapeFileSize) FUZZ_CHECK(p == ShapeFileProblem::kWrongSize);
  if (p == ShapeFileProblem::kNone) {
    CheckContents(c);
    RoundTrip(c);
  } else {
    FUZZ_CHECK(Same(c, untouched));  // a refused file changes nothing
  }

  ShapeFileContents s;
  p = DecodeShapeFileSharedCount(bytes, s);
  if (size != kShapeFileSize) FUZZ_CHECK(p == ShapeFileProblem::kWrongSize);
  if (p == ShapeFileProblem::kNone) {
    CheckContents(s);
    FUZZ_CHECK(s.count1 == s.count2);
  }

  // Real48: every six bytes decode to a finite value that encodes to a
  // Real48 of the same value; any eight bytes as a double round stably.
  for (size_t at = 0; at + 6 <= size; at += 6) {
    Real48Bytes r;
    std::memcpy(r.data(), data + at, 6);
    double v = DecodeReal48(r);
    FUZZ_CHECK(std::isfinite(v));
    FUZZ_CHECK(DecodeReal48(EncodeReal48(v)) == v);
  }
  for (size_t at = 0; at + 8 <= size && at < 64; at += 8) {
    double d;
    std::memcpy(&d, data + at, 8);
    double r = RoundToReal48(d);
    FUZZ_CHECK(std::isfinite(r));
    FUZZ_CHECK(RoundToReal48(r) == r);
    if (std::isfinite(d) && r != 0)
      FUZZ_CHECK(std::fabs(r - d) <= std::fabs(d) * 0x1p-40 || std::fabs(d) > 0x1p126);
  }
  return 0;
}
