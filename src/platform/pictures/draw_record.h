// The drawing operations that made the graphics page, kept beside its
// pixels so the page can be drawn again at any size (the vector pictures,
// vector_picture.h). Coordinates are the screen's, absolute; colours are
// colour numbers, shown through the palette in force when a picture is
// made. An operation wholly drawn over is dropped: what a clear (a filled
// rectangle) covers, a pixel set again, a line or text drawn again the same.
// So the list stays as small as what is visible, however often a run
// redraws its labels and dots, and keeping it costs a batch run little:
// pixels are kept as a layer of the page (colour and when set), the
// operations a clear may cover are found through a grid of the screen.
// Where no picture of the page can ever be saved (a script run without
// snapshots) the record is switched off before anything is drawn, and
// then costs nothing.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace tl {

struct DrawBox {
  int x1 = 0, y1 = 0, x2 = -1, y2 = -1;  // inclusive; empty when x1 > x2 or y1 > y2
  bool Empty() const { return x1 > x2 || y1 > y2; }
  bool Inside(const DrawBox& o) const { return x1 >= o.x1 && y1 >= o.y1 && x2 <= o.x2 && y2 <= o.y2; }
};

struct DrawOp {
  enum class Kind : uint8_t { kLine, kFill, kText, kCurve };
  Kind kind = Kind::kLine;
  uint8_t colour = 0;         // colour number (0..15)
  uint8_t thickness = 1;      // line: 1 or 3 pixels
  bool vertical = false;      // text: turned counter-clockwise, reading upwards
  uint16_t pattern = 0xFFFF;  // line: bit 15 at the first pixel
  uint8_t charSize = 1;       // text: cell of 8 * charSize pixels
  int8_t printColour = -1;    // text: the colour number pictures for print draw it in; -1: `colour`
  uint8_t legendEntry = 0;    // part of entry n (1..255) of a plot's legend, its symbol and text; 0: none
  bool dropped = false;       // drawn over since
  uint64_t seq = 0;           // when it was drawn
  // Line: the end points, both drawn. Fill: the rectangle, inclusive.
  // Text: the top left corner of the text's box.
  int64_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  DrawBox clip;      // the pixels the operation may touch
  DrawBox mark;      // the pixels it can have touched (inside clip)
  std::string text;  // text: the characters drawn, PC bytes
  // Curve: the positions it passes through, as the lines' end points before
  // rounding (absolute); `closed` when it ends where it began. The screen
  // shows it as lines of `thickness` and `pattern` between those rounded.
  std::vector<std::pair<double, double>> points;
  bool closed = false;
};

class DrawRecord {
 public:
  // A page of w x h pixels, nothing drawn.
  void Reset(int w, int h);
  void Clear() { Reset(width_, height_); }
  // Whether operations are kept (on at the start). Switched off, the record
  // drops what it holds and ignores what is drawn; switched on again, it
  // starts from an empty page and misses what the page already shows. So
  // it is switched off only where no picture of the page is ever made.
  void Keep(bool on);
  bool Kept() const { return kept_; }
  // The operations still visible, in the order drawn; a pixel is a filled
  // rectangle of one pixel.
  std::vector<DrawOp> Ops() const;
  // Adds an operation whose mark is not empty and lies on the page.
  void Add(DrawOp op);
  // One pixel, drawn over an earlier one there.
  void Pixel(int x, int y, uint8_t colour) {
    if (!kept_ || x < 0 || y < 0 || x >= width_ || y >= height_) return;
    if (pixelSeq_.empty()) MakePixelLayer();
    const size_t at = static_cast<size_t>(y) * width_ + x;
    livePixels_ += pixelSeq_[at] == 0;
    pixelSeq_[at] = ++seq_;
    pixelColour_[at] = colour;
  }
  // A filled rectangle on the page: what it covers is dropped first.
  void Fill(const DrawBox& box, uint8_t colour);

 private:
  static constexpr int kCellShift = 5;  // grid cells of 32 x 32 pixels
  size_t CellOf(int x, int y) const;
  void MakePixelLayer();
  void Drop(size_t i);
  void Compact();

  bool kept_ = true;
  int width_ = 0, height_ = 0, cellsAcross_ = 1;
  uint64_t seq_ = 0;
  std::vector<DrawOp> ops_;  // with the dropped ones until compacted
  size_t dropped_ = 0;
  // Per grid cell, the operations whose mark starts there.
  std::vector<std::vector<uint32_t>> cells_;
  // The pixel layer: when each pixel was set (0: not set) and its colour.
  std::vector<uint64_t> pixelSeq_;
  std::vector<uint8_t> pixelColour_;
  size_t livePixels_ = 0;
};

}  // namespace tl
