// Text of the graphics layer: the 8 x 8 default font, magnified by the
// character size, horizontal or turned 90 degrees counter-clockwise.
#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "platform/graph/graph.h"
#include "platform/graph/pc_font.h"

namespace tl {

void Graph::SetTextStyle(int font, int direction, int charSize) {
  // Only the bit-mapped default font is linked in; the stroked fonts would
  // come from files, so asking for one keeps the default font.
  if (font != kDefaultFont) result_ = kGrFontNotFound;
  // The library's vertical direction is 1; callers may also pass the angle.
  direction_ = direction == kHorizDir ? kHorizDir : kVertDir;
  charSize_ = std::clamp(charSize, 1, 10);
}

void Graph::SetTextJustify(int horiz, int vert) {
  if (horiz < kLeftText || horiz > kRightText || vert < kBottomText || vert > kTopText) {
    result_ = kGrError;
    return;
  }
  hJustify_ = horiz;
  vJustify_ = vert;
}

int Graph::TextWidth(std::string_view text) const {
  return static_cast<int>(std::min<size_t>(text.size(), 1u << 20)) * 8 * charSize_;
}

int Graph::TextHeight(std::string_view) const { return 8 * charSize_; }

void Graph::OutText(std::string_view text) {
  DrawText(AbsX(cpX_), AbsY(cpY_), text);
  Commit();
  if (direction_ == kHorizDir && hJustify_ == kLeftText)
    cpX_ = static_cast<int>(std::clamp<int64_t>(int64_t{cpX_} + TextWidth(text), INT32_MIN, INT32_MAX));
}

void Graph::OutTextXY(int x, int y, std::string_view text) {
  DrawText(AbsX(x), AbsY(y), text);
  Commit();
}

// Places the text's box by the justification: along x by the horizontal
// setting, along y by the vertical one (whatever the direction). Left and
// top put the box's first pixel at the point, right and bottom its last,
// centre its middle.
void Graph::DrawText(int64_t x, int64_t y, std::string_view text) {
  if (text.empty()) return;
  const int64_t cell = 8 * charSize_;
  const int64_t length = static_cast<int64_t>(text.size()) * cell;
  const bool vertical = direction_ != kHorizDir;
  const int64_t w = vertical ? cell : length, h = vertical ? length : cell;
  int64_t left = hJustify_ == kLeftText ? x : hJustify_ == kCenterText ? x - w / 2 : x - w + 1;
  int64_t top = vJustify_ == kTopText ? y : vJustify_ == kCenterText ? y - h / 2 : y - h + 1;
  const Rect clip = ClipRect();
  const Rect screen{0, 0, GetMaxX(), GetMaxY()};
  const uint8_t ink = Ink(colour_);
  size_t firstDrawn = text.size(), lastDrawn = 0;
  for (size_t k = 0; k < text.size(); ++k) {
    int64_t cx = vertical ? left : left + static_cast<int64_t>(k) * cell;
    int64_t cy = vertical ? top + length - static_cast<int64_t>(k + 1) * cell : top;
    // The rest of the text lies beyond the clip rectangle.
    if (vertical ? cy + cell <= clip.y1 : cx > clip.x2) break;
    // With clipping on, a character that does not fit whole is left out.
    if (vp_.clip && (cx < clip.x1 || cy < clip.y1 || cx + cell - 1 > clip.x2 || cy + cell - 1 > clip.y2))
      continue;
    DrawGlyph(cx, cy, static_cast<uint8_t>(text[k]), ink, vp_.clip ? clip : screen);
    firstDrawn = std::min(firstDrawn, k);
    lastDrawn = k;
  }
  if (firstDrawn > lastDrawn || !fb_.record.Kept()) return;
  // The characters drawn are one run of the text (the clip rectangle is
  // convex); the record keeps that run and its box.
  DrawOp op;
  op.kind = DrawOp::Kind::kText;
  op.colour = ink;
  op.vertical = vertical;
  op.charSize = static_cast<uint8_t>(charSize_);
  op.text = std::string(text.substr(firstDrawn, lastDrawn - firstDrawn + 1));
  const int64_t run = static_cast<int64_t>(op.text.size()) * cell;
  op.x1 = vertical ? left : left + static_cast<int64_t>(firstDrawn) * cell;
  op.y1 = vertical ? top + length - static_cast<int64_t>(lastDrawn + 1) * cell : top;
  op.x2 = op.x1 + (vertical ? cell : run) - 1;
  op.y2 = op.y1 + (vertical ? run : cell) - 1;
  const Rect box{op.x1, op.y1, op.x2, op.y2};
  Record(std::move(op), box);
}

namespace {

// The eight bytes of each glyph row: 0xFF where the row's bit is set (bit 7
// the leftmost pixel), in the byte order of a row of pixels in memory.
constexpr auto kRowMasks = [] {
  std::array<uint64_t, 256> m{};
  for (int b = 0; b < 256; ++b)
    for (int c = 0; c < 8; ++c)
      if (b & (0x80 >> c)) {
        const int byte = std::endian::native == std::endian::little ? c : 7 - c;
        m[b] |= uint64_t{0xFF} << (8 * byte);
      }
  return m;
}();

uint64_t GlyphRowMask(uint8_t bits) { return kRowMasks[bits]; }

constexpr uint8_t kBlankGlyph[8] = {};

// Whether each glyph has a pixel set: made once at start-up (the font is
// constant data, there before any code runs), so that no call checks
// whether it is made yet.
const auto kGlyphLit = [] {
  std::array<bool, 256> lit{};
  for (int c = 0; c < 256; ++c) lit[c] = std::memcmp(kFont8x8[c], kBlankGlyph, 8) != 0;
  return lit;
}();

bool GlyphLit(uint8_t ch) { return kGlyphLit[ch]; }

}  // namespace

// The state in which a label's pixels follow from its text alone: each
// character k whose whole cell fits in the viewport at (8k, 0), in its cell.
bool Graph::LabelDrawnPlainly() const {
  return vp_.clip && direction_ == kHorizDir && charSize_ == 1 && hJustify_ == kLeftText &&
         vJustify_ == kTopText && !fb_.record.Kept();
}

bool Graph::LabelKnown(uint8_t ink) const {
  const ViewPortType& b = label_.box;
  return label_.set && LabelDrawnPlainly() && !dirty_ && fb_.version == label_.version &&
         label_.ink == ink && b.x1 == vp_.x1 && b.y1 == vp_.y1 && b.x2 == vp_.x2 && b.y2 == vp_.y2;
}

// The characters of a label that are drawn in the viewport: those whose
// whole cell fits.
size_t Graph::LabelCells() const {
  return vp_.y2 - vp_.y1 + 1 >= 8 ? static_cast<size_t>((int64_t{vp_.x2} - vp_.x1 + 1) / 8) : 0;
}

void Graph::RememberLabel(std::string_view text, uint8_t ink) {
  const size_t cells = std::min(text.size(), LabelCells());
  label_.set = LabelDrawnPlainly() && LabelCells() <= label_.chars.size();
  label_.box = vp_;
  label_.ink = ink;
  label_.version = fb_.version;
  if (!label_.set) return;
  label_.count = static_cast<uint8_t>(cells);
  label_.lit = false;
  for (size_t k = 0; k < cells; ++k) {
    label_.chars[k] = static_cast<uint8_t>(text[k]);
    label_.lit = label_.lit || GlyphLit(label_.chars[k]);
  }
}

void Graph::RelabelViewPort(std::string_view text) {
  const uint8_t ink = Ink(colour_);
  if (!LabelKnown(ink)) {
    ClearViewPort();
    OutTextXY(0, 0, text);
    RememberLabel(text, ink);
    return;
  }
  // The box holds colour 0 but for the last label's glyphs, those of its
  // characters that fit; the new label differs from it only in the cells
  // whose glyphs differ: where the characters differ, and where one label
  // is longer than the other and its glyph lights a pixel.
  // The box and the ink stay; the characters are remembered as they are
  // compared (a cell beyond the shorter label is the other label's alone).
  const size_t cells = std::min(text.size(), LabelCells());
  uint8_t* const chars = label_.chars.data();
  const size_t wasCells = label_.count;
  const size_t both = std::min(wasCells, cells);
  const auto cellX = [this](size_t k) { return vp_.x1 + static_cast<int64_t>(k) * 8; };
  bool lit = false;  // some glyph of the new label lights a pixel
  for (size_t k = 0; k < both; ++k) {
    const uint8_t before = chars[k], after = static_cast<uint8_t>(text[k]);
    lit = lit || GlyphLit(after);
    if (before == after) continue;
    PutGlyphCell(cellX(k), vp_.y1, kFont8x8[before], kFont8x8[after], ink);
    chars[k] = after;
  }
  for (size_t k = both; k < wasCells; ++k)
    if (GlyphLit(chars[k])) PutGlyphCell(cellX(k), vp_.y1, kFont8x8[chars[k]], kBlankGlyph, ink);
  for (size_t k = both; k < cells; ++k) {
    const uint8_t after = static_cast<uint8_t>(text[k]);
    chars[k] = after;
    if (!GlyphLit(after)) continue;
    lit = true;
    PutGlyphCell(cellX(k), vp_.y1, kBlankGlyph, kFont8x8[after], ink);
  }
  // The version moves as the two steps would move it: the clearing once if
  // the old label lit a pixel, the text once if the new one does.
  if (ink != 0) fb_.version += uint64_t{label_.lit} + uint64_t{lit};
  dirty_ = false;
  cpX_ = cpY_ = 0;
  label_.count = static_cast<uint8_t>(cells);
  label_.lit = lit;
  label_.version = fb_.version;
}

void Graph::PutGlyphCell(int64_t x, int64_t y, const uint8_t* was, const uint8_t* rows, uint8_t ink) {
  const uint64_t inks = uint64_t{ink} * 0x0101010101010101ull;
  const size_t stride = fb_.width;
  uint8_t* p = fb_.pixels.data() + static_cast<size_t>(y) * stride + static_cast<size_t>(x);
  for (int r = 0; r < 8; ++r, p += stride) {
    if (rows[r] == was[r]) continue;  // the row's pixels are those of the glyph already
    const uint64_t now = inks & GlyphRowMask(rows[r]);
    std::memcpy(p, &now, 8);
  }
}

void Graph::DrawGlyph(int64_t x, int64_t y, uint8_t ch, uint8_t ink, const Rect& clip) {
  const uint8_t* rows = kFont8x8[ch];
  const int s = charSize_;
  const bool vertical = direction_ != kHorizDir;
  if (!vertical && s == 1 && x >= clip.x1 && y >= clip.y1 && x + 7 <= clip.x2 && y + 7 <= clip.y2) {
    // The common case, a whole upright character at size 1: each glyph row
    // is written as eight bytes through a mask.
    const uint64_t inks = uint64_t{ink} * 0x0101010101010101ull;
    for (int r = 0; r < 8; ++r) {
      if (!rows[r]) continue;
      uint8_t* p = fb_.pixels.data() + static_cast<size_t>(y + r) * fb_.width + static_cast<size_t>(x);
      uint64_t old;
      std::memcpy(&old, p, 8);
      const uint64_t mask = GlyphRowMask(rows[r]);
      const uint64_t now = (old & ~mask) | (inks & mask);
      if (now != old) {
        std::memcpy(p, &now, 8);
        dirty_ = true;
      }
    }
    return;
  }
  for (int r = 0; r < 8; ++r) {
    for (int c = 0; c < 8; ++c) {
      if (!(rows[r] & (0x80 >> c))) continue;
      // Turned counter-clockwise, glyph row r becomes column r and glyph
      // column c becomes row 7 - c.
      const int64_t px = x + int64_t{vertical ? r : c} * s;
      const int64_t py = y + int64_t{vertical ? 7 - c : r} * s;
      for (int dy = 0; dy < s; ++dy)
        for (int dx = 0; dx < s; ++dx) Plot(px + dx, py + dy, ink, clip);
    }
  }
}

}  // namespace tl
