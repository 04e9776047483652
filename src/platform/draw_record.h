// The drawing operations that made the graphics page, kept beside its
// pixels so the page can be drawn again at any size (the vector pictures,
// vector_picture.h). Coordinates are the screen's, absolute; colours are
// colour numbers, shown through the palette in force when a picture is
// made. A clear drops every operation whose mark lies wholly inside the
// cleared rectangle, so the list stays as small as what is visible.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tl {

struct DrawBox {
  int x1 = 0, y1 = 0, x2 = -1, y2 = -1;  // inclusive; empty when x1 > x2 or y1 > y2
  bool Empty() const { return x1 > x2 || y1 > y2; }
  bool Inside(const DrawBox& o) const { return x1 >= o.x1 && y1 >= o.y1 && x2 <= o.x2 && y2 <= o.y2; }
};

struct DrawOp {
  enum class Kind : uint8_t { kLine, kFill, kText };
  Kind kind = Kind::kLine;
  uint8_t colour = 0;       // colour number (0..15)
  uint8_t thickness = 1;    // line: 1 or 3 pixels
  bool vertical = false;    // text: turned counter-clockwise, reading upwards
  uint16_t pattern = 0xFFFF;  // line: bit 15 at the first pixel
  uint8_t charSize = 1;     // text: cell of 8 * charSize pixels
  // Line: the end points, both drawn. Fill: the rectangle, inclusive.
  // Text: the top left corner of the text's box.
  int64_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  DrawBox clip;             // the pixels the operation may touch
  DrawBox mark;             // the pixels it can have touched (inside clip)
  std::string text;         // text: the characters drawn, PC bytes
};

class DrawRecord {
 public:
  const std::vector<DrawOp>& Ops() const { return ops_; }
  void Clear() { ops_.clear(); }
  // Adds an operation whose mark is not empty.
  void Add(DrawOp op);
  // A filled rectangle: what it covers is dropped first.
  void Fill(const DrawBox& box, uint8_t colour);

 private:
  std::vector<DrawOp> ops_;
};

}  // namespace tl
