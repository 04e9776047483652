// Two point sets are the same only when every byte is.
#include "shapes/point_set.h"

#include <gtest/gtest.h>

#include <cstring>

namespace tl {
namespace {

TEST(PointSetSameBits, AnyByteThatDiffersAnywhereCounts) {
  PointSet a;
  for (int i = 0; i <= kMaxPoints; ++i) a.X[i] = i * 1.5, a.Y[i] = -i;
  PointSet b = a;
  EXPECT_TRUE(SameBits(a, b));
  for (size_t at = 0; at < sizeof(PointSet); ++at) {
    PointSet c = a;
    reinterpret_cast<unsigned char*>(&c)[at] ^= 1;
    EXPECT_FALSE(SameBits(a, c)) << "byte " << at;
  }
  b.Y[0] = -0.0;  // a.Y[0] is +0: equal as numbers, not as bits
  EXPECT_FALSE(SameBits(a, b));
}

}  // namespace
}  // namespace tl
