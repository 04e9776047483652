// The 80 x 25 text screen of the PC as a model: character cells (code page
// 437 byte and attribute), the current window, the cursor and the text
// attribute, with the semantics of the PC's text console: writing wraps at
// the window's right edge and scrolls the window at its bottom.
#pragma once
#include <array>
#include <cstdint>

namespace tl {

struct Cell {
  uint8_t ch = ' ';
  uint8_t attr = 0x07;  // bits 0-3 foreground, 4-6 background, 7 blink
};

class TextScreen {
 public:
  static constexpr int kCols = 80;
  static constexpr int kRows = 25;
  static constexpr uint8_t kStartAttr = 0x07;  // light grey on black

  TextScreen();

  // Writes one byte at the cursor: CR (13) to column 1, LF (10) to the next
  // line, BS (8) one column back, BEL (7) nothing here (the console beeps);
  // any other byte is shown as its glyph.
  void Put(uint8_t c);
  void NewLine();  // CR LF

  // Window in absolute 1-based columns and rows, both corners inclusive; the
  // cursor goes to its top left. Invalid windows are ignored.
  void Window(int x1, int y1, int x2, int y2);
  void ClrScr();  // clears the window with the current background
  void ClrEol();  // clears from the cursor to the window's right edge
  void GotoXY(int x, int y);  // window-relative, 1-based
  int WhereX() const { return curX_ - winX1_ + 1; }
  int WhereY() const { return curY_ - winY1_ + 1; }
  void TextMode();  // 80 x 25 colour: full-screen window, cleared, start attribute

  // Attributes.
  void TextColor(int c);       // foreground 0..15, +128 blinks
  void TextBackground(int c);  // 0..7
  void HighVideo();            // sets the bright bit of the foreground
  void LowVideo();             // clears it
  void NormVideo();            // back to the attribute of start-up
  uint8_t Attr() const { return attr_; }
  void SetAttr(uint8_t a) { attr_ = a; }

  const Cell& At(int col, int row) const { return cells_[row - 1][col - 1]; }  // absolute, 1-based
  int CursorCol() const { return curX_; }  // absolute, 1-based
  int CursorRow() const { return curY_; }
  int WindowLeft() const { return winX1_; }
  int WindowTop() const { return winY1_; }
  int WindowRight() const { return winX2_; }
  int WindowBottom() const { return winY2_; }
  // Bumped on every change of cells or cursor, so displays redraw only then.
  uint64_t Version() const { return version_; }

 private:
  void ScrollUp();
  void Touch() { ++version_; }

  std::array<std::array<Cell, kCols>, kRows> cells_{};
  uint8_t attr_ = kStartAttr;
  int winX1_ = 1, winY1_ = 1, winX2_ = kCols, winY2_ = kRows;
  int curX_ = 1, curY_ = 1;
  uint64_t version_ = 0;
};

}  // namespace tl
