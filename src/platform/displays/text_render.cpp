/*
 * Paints the text screen cell by cell into one RGB picture, taking glyph rows from the font and
 * colours from the attribute byte. Nothing is kept between calls: the caller chooses the blink
 * phase. The blink scan tests the same attribute bit that hides characters here.
 */
#include "platform/displays/text_render.h"

#include "platform/graph/framebuffer.h"
#include "platform/graph/pc_font.h"

namespace tl {
namespace {

// The rows of the cell the cursor underlines (the VGA's default cursor).
constexpr int kCursorFirstRow = 13;
constexpr int kCursorLastRow = 14;

bool RepeatsLastColumn(uint8_t ch) { return ch >= 0xC0 && ch <= 0xDF; }

}  // namespace

uint32_t TextColourRgb(int c) { return EgaToRgb(kDefaultEgaPalette[c & 15]); }

void RenderTextScreen(const TextScreen& screen, TextRenderPhase phase, std::vector<uint32_t>* rgb) {
  rgb->assign(static_cast<size_t>(kTextPixelWidth) * kTextPixelHeight, 0);
  for (int row = 1; row <= TextScreen::kRows; ++row) {
    for (int col = 1; col <= TextScreen::kCols; ++col) {
      const Cell& cell = screen.At(col, row);
      // Bit 7 means blinking, so the background has three bits: 0x9E is background 1, foreground
      // 14, blinking.
      const uint32_t bg = TextColourRgb((cell.attr >> 4) & 7);
      const uint32_t fg = TextColourRgb(cell.attr & 15);
      const bool hidden = (cell.attr & 0x80) && !phase.blinkVisible;
      const bool cursorHere =
          phase.cursorVisible && col == screen.CursorCol() && row == screen.CursorRow();
      const uint8_t* glyph = kFont8x16[cell.ch];
      const bool wide = RepeatsLastColumn(cell.ch);
      // Cells count from 1: row 2, column 2 starts at pixel 16 * 720 + 9 = 11529.
      uint32_t* origin = rgb->data() + static_cast<size_t>(row - 1) * kTextCellHeight * kTextPixelWidth +
                         static_cast<size_t>(col - 1) * kTextCellWidth;
      for (int y = 0; y < kTextCellHeight; ++y) {
        uint32_t* p = origin + static_cast<size_t>(y) * kTextPixelWidth;
        // The cursor replaces these glyph rows across all nine pixels, even when blinking hides
        // the character.
        if (cursorHere && y >= kCursorFirstRow && y <= kCursorLastRow) {
          for (int x = 0; x < kTextCellWidth; ++x) p[x] = fg;
          continue;
        }
        const uint8_t bits = hidden ? 0 : glyph[y];
        for (int x = 0; x < 8; ++x) p[x] = (bits & (0x80 >> x)) ? fg : bg;
        p[8] = (wide && (bits & 1)) ? fg : bg;
      }
    }
  }
}

// Only attributes are tested, so a blank cell with bit 7 set counts too.
bool HasBlinkingCells(const TextScreen& screen) {
  for (int row = 1; row <= TextScreen::kRows; ++row)
    for (int col = 1; col <= TextScreen::kCols; ++col)
      if (screen.At(col, row).attr & 0x80) return true;
  return false;
}

}  // namespace tl
