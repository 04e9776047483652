/*
 * Pins down the six-byte real format from both sides: known byte images, a sampled round trip from
 * bytes to double and back, and the rounding and range limits met when a double is encoded.
 * Results are compared exactly, since a double's 53 significant bits hold the format's 40 without
 * loss.
 */
#include "base/real48.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

namespace tl {
namespace {

Real48Bytes B(uint8_t b0, uint8_t b1, uint8_t b2, uint8_t b3, uint8_t b4, uint8_t b5) {
  return {b0, b1, b2, b3, b4, b5};
}

TEST(Real48, KnownValuesBothWays) {
  struct Case {
    double value;
    Real48Bytes bytes;
  };
  // 20.0 is 1.25 * 2^4: the first byte is 4 + 129 = 0x85, and 0x20 in the last byte is the
  // fraction's quarter bit. The top bit of that byte is the sign, so -3.0 differs from 3.0 by 0x80
  // there.
  const Case cases[] = {
      {0.0, B(0, 0, 0, 0, 0, 0)},
      {1.0, B(0x81, 0, 0, 0, 0, 0)},
      {20.0, B(0x85, 0, 0, 0, 0, 0x20)},
      {3.0, B(0x82, 0, 0, 0, 0, 0x40)},
      {-1.0, B(0x81, 0, 0, 0, 0, 0x80)},
      {-3.0, B(0x82, 0, 0, 0, 0, 0xC0)},
      {0.5, B(0x80, 0, 0, 0, 0, 0)},
      {-0.75, B(0x80, 0, 0, 0, 0, 0xC0)},
      {1.0 + std::ldexp(1.0, -39), B(0x81, 1, 0, 0, 0, 0)},
      {std::ldexp(1.0, -128), B(1, 0, 0, 0, 0, 0)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EncodeReal48(c.value), c.bytes) << c.value;
    EXPECT_EQ(DecodeReal48(c.bytes), c.value) << c.value;
  }
}

TEST(Real48, ZeroExponentIsZeroWhateverTheOtherBytes) {
  EXPECT_EQ(DecodeReal48(B(0, 0xFF, 0x12, 0x34, 0x56, 0xFF)), 0.0);
  EXPECT_EQ(DecodeReal48(B(0, 0, 0, 0, 0, 0x80)), 0.0);
  EXPECT_EQ(EncodeReal48(-0.0), B(0, 0, 0, 0, 0, 0));
}

// Samples patterns from a fixed seed, so a failure comes again at the same k.
TEST(Real48, EveryBitPatternRoundTripsExactly) {
  std::mt19937_64 rng(48);
  for (int k = 0; k < 200000; ++k) {
    uint64_t r = rng();
    Real48Bytes b;
    for (int i = 0; i < 6; ++i) b[i] = static_cast<uint8_t>(r >> (8 * i));
    if (b[0] == 0) continue;  // zero has one image only
    double v = DecodeReal48(b);
    ASSERT_EQ(EncodeReal48(v), b) << v;
    ASSERT_EQ(RoundToReal48(v), v);
  }
}

TEST(Real48, RoundsToNearestTiesToEven) {
  const double ulp = std::ldexp(1.0, -39);  // one unit in the last place at 1.0
  struct Case {
    double in, out;
  };
  const Case cases[] = {
      {1.0 + ulp / 2, 1.0},                       // tie, even stays
      {1.0 + 3 * ulp / 2, 1.0 + 2 * ulp},         // tie, odd goes up
      {1.0 + ulp / 2 + ulp / 64, 1.0 + ulp},      // above the tie
      {1.0 + ulp / 2 - ulp / 64, 1.0},            // below the tie
      {-(1.0 + 3 * ulp / 2), -(1.0 + 2 * ulp)},   // the same for negatives
      {2.0 - ulp / 4, 2.0},                       // carry into the next binade
      {0.1, 0x1.999999999ap-4},                   // 0.1 to 40 bits
  };
  for (const Case& c : cases) EXPECT_EQ(RoundToReal48(c.in), c.out) << c.in;
}

TEST(Real48, OutOfRangeValues) {
  // The exponent byte 0xFF stands for 2^(255 - 129) = 2^126, and all 39 fraction bits are set.
  // 2^127 would need 256 in that byte, so it is clamped.
  const Real48Bytes largest = B(0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F);
  const Real48Bytes negLargest = B(0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF);
  const double inf = std::numeric_limits<double>::infinity();
  EXPECT_EQ(EncodeReal48(std::nan("")), B(0, 0, 0, 0, 0, 0));
  EXPECT_EQ(EncodeReal48(inf), largest);
  EXPECT_EQ(EncodeReal48(-inf), negLargest);
  EXPECT_EQ(EncodeReal48(1e300), largest);
  EXPECT_EQ(EncodeReal48(-std::ldexp(1.0, 127)), negLargest);
  EXPECT_EQ(DecodeReal48(largest), std::ldexp(2.0 - std::ldexp(1.0, -39), 126));
  // Just under 2^127 rounds up past the largest: clamped.
  EXPECT_EQ(EncodeReal48(std::ldexp(2.0 - std::ldexp(1.0, -45), 126)), largest);
  // Below the smallest magnitude: zero, unless rounding lifts it to 2^-128.
  EXPECT_EQ(EncodeReal48(std::ldexp(1.0, -129)), B(0, 0, 0, 0, 0, 0));
  EXPECT_EQ(EncodeReal48(-1e-300), B(0, 0, 0, 0, 0, 0));
  EXPECT_EQ(EncodeReal48(std::numeric_limits<double>::denorm_min()), B(0, 0, 0, 0, 0, 0));
  // Rounding must come before the test for zero: unrounded, this value would need exponent byte 0,
  // which means zero, but to 40 bits it carries up to 2^-128, whose byte is 1.
  EXPECT_EQ(EncodeReal48(std::ldexp(1.0 - std::ldexp(1.0, -45), -128)), B(1, 0, 0, 0, 0, 0));
}

}  // namespace
}  // namespace tl
