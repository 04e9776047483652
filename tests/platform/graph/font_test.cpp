#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "platform/graph/pc_font.h"

namespace tl {
namespace {

template <size_t H>
int LitPixels(const uint8_t (&g)[H]) {
  int n = 0;
  for (uint8_t row : g) n += __builtin_popcount(row);
  return n;
}

TEST(PcFont, CharactersOfTheCaptionsAndBoxesHaveGlyphs) {
  // Θ, δ, σ, ², the box characters and the letters all draw something.
  for (int b : {233, 235, 229, 253, int{'A'}, int{'z'}, int{'0'}}) {
    EXPECT_GT(LitPixels(kFont8x8[b]), 4) << b;
    EXPECT_GT(LitPixels(kFont8x16[b]), 4) << b;
  }
  for (int b = 0xB3; b <= 0xDA; ++b) {
    EXPECT_GT(LitPixels(kFont8x8[b]), 0) << b;
    EXPECT_GT(LitPixels(kFont8x16[b]), 0) << b;
  }
  EXPECT_EQ(LitPixels(kFont8x8[0]), 0);
  EXPECT_EQ(LitPixels(kFont8x8[' ']), 0);
  EXPECT_EQ(LitPixels(kFont8x16[' ']), 0);
}

TEST(PcFont, GlyphsAreTheRightCharacters) {
  // The full block is solid, the double vertical line the same two bars in
  // every row, and distinct letters distinct.
  for (uint8_t row : kFont8x8[219]) EXPECT_EQ(row, 0xFF);
  for (uint8_t row : kFont8x16[219]) EXPECT_EQ(row, 0xFF);
  for (uint8_t row : kFont8x8[186]) {
    EXPECT_EQ(row, kFont8x8[186][0]);
    EXPECT_EQ(__builtin_popcount(row), 4);
  }
  for (uint8_t row : kFont8x16[186]) EXPECT_EQ(row, kFont8x16[186][0]);
  EXPECT_FALSE(std::equal(std::begin(kFont8x8['A']), std::end(kFont8x8['A']), std::begin(kFont8x8['B'])));
  // The upper half block lights exactly the top half of the cell.
  for (int r = 0; r < 8; ++r) EXPECT_EQ(kFont8x8[223][r], r < 4 ? 0xFF : 0x00) << r;
  // The horizontal box line is one full row.
  EXPECT_EQ(std::count(std::begin(kFont8x8[196]), std::end(kFont8x8[196]), 0xFF), 1);
}

}  // namespace
}  // namespace tl
