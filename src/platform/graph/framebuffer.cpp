/*
 * Blanks the page to a given size and translates colour numbers to 0xRRGGBB by way of the
 * palette's 6-bit EGA values.
 */
#include "platform/graph/framebuffer.h"

namespace tl {

uint32_t EgaToRgb(uint8_t ega) {
  auto level = [ega](int major, int minor) -> uint32_t {
    return ((ega >> major) & 1) * 0xAA + ((ega >> minor) & 1) * 0x55;
  };
  // Value 20 has bits 2 and 4 set: red 0xAA, green 0x55, blue 0, which gives 0xAA5500.
  return level(2, 5) << 16 | level(1, 4) << 8 | level(0, 3);
}

void Framebuffer::Reset(int w, int h, int colourCount) {
  width = w;
  height = h;
  colours = colourCount;
  pixels.assign(static_cast<std::size_t>(w) * h, 0);
  record.Reset(w, h);
  // Reads colours, so it must follow the assignment above.
  ResetPalette();
  ++version;
}

void Framebuffer::ResetPalette() {
  if (colours == 2) {
    palette.fill(kEgaWhite);
    palette[0] = 0;
  } else {
    palette = kDefaultEgaPalette;
  }
}

std::array<uint32_t, 16> Framebuffer::RgbPalette() const {
  std::array<uint32_t, 16> rgb;
  for (int i = 0; i < 16; ++i) rgb[i] = EgaToRgb(palette[i]);
  return rgb;
}

std::vector<uint32_t> Framebuffer::ToRgb() const {
  const auto rgb = RgbPalette();
  std::vector<uint32_t> out(pixels.size());
  for (std::size_t i = 0; i < pixels.size(); ++i) out[i] = rgb[pixels[i] & 15];
  return out;
}

}  // namespace tl
