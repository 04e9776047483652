// The graphics screen of the adapter: one colour number per pixel and the
// 16-entry palette that says what each number shows. The graphics layer
// (graph.h) draws into it; the displays present it while `graphicsMode` is
// set and redraw or snapshot it when `version` has moved.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/pictures/draw_record.h"

namespace tl {

// The hardware colours of the 16-colour adapters: 6-bit EGA values rgbRGB
// (bits 0..2 the two-thirds blue, green, red; bits 3..5 the third).
constexpr std::array<uint8_t, 16> kDefaultEgaPalette = {0,  1,  2,  3,  4,  5,  20, 7,
                                                        56, 57, 58, 59, 60, 61, 62, 63};
// The EGA value white, which the lit pixels of 2-colour adapters show.
constexpr uint8_t kEgaWhite = 63;

// 0xRRGGBB of an EGA hardware colour (0..63).
uint32_t EgaToRgb(uint8_t ega);

struct Framebuffer {
  int width = 0;
  int height = 0;
  int colours = 16;  // 16, or 2 on the monochrome adapters
  std::vector<uint8_t> pixels;  // row-major colour numbers, width * height
  // Palette entry -> hardware colour (EGA value). On 2-colour adapters
  // entry 0 shows black and every other entry white.
  std::array<uint8_t, 16> palette = kDefaultEgaPalette;
  bool graphicsMode = false;  // between SetGraphMode and RestoreCrtMode
  uint64_t version = 0;       // moves on every visible change
  // The operations that drew the page, for pictures at any size; the
  // pixels stay what the screen shows.
  DrawRecord record;

  // Sets the size and colour count; the pixels become 0.
  void Reset(int w, int h, int colourCount);
  // The default palette of the colour count.
  void ResetPalette();
  uint8_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
  // 0xRRGGBB of what colour number c shows now.
  uint32_t Rgb(uint8_t c) const { return EgaToRgb(palette[c & 15]); }
  std::array<uint32_t, 16> RgbPalette() const;
  // The picture as 0xRRGGBB per pixel, row-major.
  std::vector<uint32_t> ToRgb() const;
};

}  // namespace tl
