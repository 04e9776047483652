/*
 * Keeps the cells, window, cursor and attribute of the text screen. Cursor and window are held in
 * absolute 1-based coordinates, so each access to cells_ subtracts 1, and the cursor stays inside
 * the window. Methods that change cells or cursor end in Touch, which lets a display see that it
 * must redraw; changing the attribute alone does not count, as it affects later writes.
 */
#include "platform/console/text_screen.h"

namespace tl {

TextScreen::TextScreen() { TextMode(); }

void TextScreen::Put(uint8_t c) {
  switch (c) {
    case 13:
      curX_ = winX1_;
      break;
    case 10:
      if (curY_ < winY2_) ++curY_;
      else ScrollUp();
      break;
    case 8:
      if (curX_ > winX1_) --curX_;
      break;
    case 7:
      return;  // the console sounds the bell; the screen shows nothing
    default:
      cells_[curY_ - 1][curX_ - 1] = Cell{c, attr_};
      if (++curX_ > winX2_) {  // wrap at once, as the PC does
        curX_ = winX1_;
        if (curY_ < winY2_) ++curY_;
        else ScrollUp();
      }
      break;
  }
  Touch();
}

void TextScreen::NewLine() {
  Put(13);
  Put(10);
}

void TextScreen::ScrollUp() {
  // Runs from the top down, so each row is copied before it is overwritten; cells_[y] is the row
  // below row y. In a window one row high nothing is copied and the row is just blanked.
  for (int y = winY1_; y < winY2_; ++y)
    for (int x = winX1_; x <= winX2_; ++x) cells_[y - 1][x - 1] = cells_[y][x - 1];
  for (int x = winX1_; x <= winX2_; ++x) cells_[winY2_ - 1][x - 1] = Cell{' ', attr_};
}

void TextScreen::Window(int x1, int y1, int x2, int y2) {
  if (x1 < 1 || y1 < 1 || x2 > kCols || y2 > kRows || x1 > x2 || y1 > y2) return;
  winX1_ = x1;
  winY1_ = y1;
  winX2_ = x2;
  winY2_ = y2;
  curX_ = x1;
  curY_ = y1;
  Touch();
}

void TextScreen::ClrScr() {
  for (int y = winY1_; y <= winY2_; ++y)
    for (int x = winX1_; x <= winX2_; ++x) cells_[y - 1][x - 1] = Cell{' ', attr_};
  curX_ = winX1_;
  curY_ = winY1_;
  Touch();
}

void TextScreen::ClrEol() {
  for (int x = curX_; x <= winX2_; ++x) cells_[curY_ - 1][x - 1] = Cell{' ', attr_};
  Touch();
}

void TextScreen::GotoXY(int x, int y) {
  int ax = winX1_ + x - 1, ay = winY1_ + y - 1;
  if (x < 1 || y < 1 || ax > winX2_ || ay > winY2_) return;  // outside the window: ignored
  curX_ = ax;
  curY_ = ay;
  Touch();
}

void TextScreen::TextMode() {
  // Attribute and window are set first because ClrScr fills the current window with the current
  // attribute.
  attr_ = kStartAttr;
  winX1_ = 1;
  winY1_ = 1;
  winX2_ = kCols;
  winY2_ = kRows;
  ClrScr();
}

void TextScreen::TextColor(int c) {
  // Keeps the background and replaces foreground and blink: colour 20 gives foreground 4 with the
  // blink bit, and colour 4 clears that bit again.
  attr_ = static_cast<uint8_t>((attr_ & 0x70) | (c & 0x0F) | (c > 15 ? 0x80 : 0));
}

void TextScreen::TextBackground(int c) {
  // The mask 0x8F keeps blink and foreground; a value above 7 loses its higher bits, so 9 acts as
  // 1.
  attr_ = static_cast<uint8_t>((attr_ & 0x8F) | ((c & 7) << 4));
}

void TextScreen::HighVideo() { attr_ |= 0x08; }
void TextScreen::LowVideo() { attr_ &= 0xF7; }
void TextScreen::NormVideo() { attr_ = kStartAttr; }

}  // namespace tl
