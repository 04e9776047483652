#include "shapes/point_set.h"

#include <cstdint>
#include <cstring>

#include "base/vector_unit.h"

namespace tl {

// Two arrays of 61 doubles are 976 bytes, or 61 pieces. The last loop of SameBitsWide steps by 16
// and would read past the end if a remainder were left.
static_assert(sizeof(PointSet) % 16 == 0, "a point set is whole 16-byte pieces");

namespace {

// The differences of all the bytes gathered in the lanes of a vector: no
// early exit, so no branch on the data.
using Bits4 = uint64_t __attribute__((vector_size(32)));

TL_WIDE bool SameBitsWide(const PointSet& a, const PointSet& b) {
  const char* p = reinterpret_cast<const char*>(&a);
  const char* q = reinterpret_cast<const char*>(&b);
  Bits4 differ = {0, 0, 0, 0};
  size_t i = 0;
  for (; i + sizeof(Bits4) <= sizeof(PointSet); i += sizeof(Bits4)) {
    Bits4 x, y;
    std::memcpy(&x, p + i, sizeof x);
    std::memcpy(&y, q + i, sizeof y);
    differ |= x ^ y;
  }
  uint64_t rest = (differ[0] | differ[1]) | (differ[2] | differ[3]);
  for (; i < sizeof(PointSet); i += sizeof(uint64_t)) {
    uint64_t x, y;
    std::memcpy(&x, p + i, sizeof x);
    std::memcpy(&y, q + i, sizeof y);
    rest |= x ^ y;
  }
  return rest == 0;
}

}  // namespace

bool SameBits(const PointSet& a, const PointSet& b) {
  if (HaveWideVectors()) return SameBitsWide(a, b);
  return std::memcmp(&a, &b, sizeof(PointSet)) == 0;
}

}  // namespace tl
