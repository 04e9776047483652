// The PC's bitmap fonts, indexed by code page 437 byte. Generated at build
// time (scripts/font_gen.cpp) from Debian's console fonts: each row is one
// byte, bit 7 the leftmost pixel.
#pragma once
#include <cstdint>

namespace tl {

// 8 x 8 cells: the default font of graphics text.
extern const uint8_t kFont8x8[256][8];
// 8 x 16 cells: the characters of the text screen.
extern const uint8_t kFont8x16[256][16];

}  // namespace tl
