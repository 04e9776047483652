// The text screen as a VGA monitor shows it: 80 x 25 cells of 9 x 16 pixels
// (the 8 x 16 PC font; the ninth column repeats the eighth for the line-
// drawing characters 192..223 and is blank otherwise), the 16 text colours,
// blinking characters and the underline cursor. Used to present the screen
// in the window and to save it as a picture.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/console/text_screen.h"

namespace tl {

constexpr int kTextCellWidth = 9;
constexpr int kTextCellHeight = 16;
constexpr int kTextPixelWidth = TextScreen::kCols * kTextCellWidth;   // 720
constexpr int kTextPixelHeight = TextScreen::kRows * kTextCellHeight;  // 400

// The blink timing of the VGA at its 70 Hz frame rate: blinking characters
// toggle every 16 frames, the cursor every 8.
constexpr int kTextBlinkToggleMs = 16 * 1000 / 70;   // 228
constexpr int kCursorBlinkToggleMs = 8 * 1000 / 70;  // 114

// 0xRRGGBB of text colour c (0..15), as the default palette shows it.
uint32_t TextColourRgb(int c);

struct TextRenderPhase {
  bool blinkVisible = true;   // blinking characters shown (else only their background)
  bool cursorVisible = true;  // the cursor's underline drawn
  bool operator==(const TextRenderPhase&) const = default;
};

// The screen as kTextPixelWidth x kTextPixelHeight pixels of 0xRRGGBB,
// row-major, into *rgb (resized).
void RenderTextScreen(const TextScreen& screen, TextRenderPhase phase, std::vector<uint32_t>* rgb);

// Whether any cell of the screen blinks (so the presenter needs the timer).
bool HasBlinkingCells(const TextScreen& screen);

}  // namespace tl
