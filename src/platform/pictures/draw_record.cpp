/*
 * Keeps the drawing still visible on the page in two stores: a list of operations, found through a
 * grid of cells, and a layer with a sequence number and colour for each pixel. Both take their
 * numbers from one counter, so Ops can merge them back into drawing order. Add and Fill flag
 * covered operations as dropped instead of erasing them at once, because the cells hold indices
 * into the list. Compact erases them later and refills the cells.
 */
#include "platform/pictures/draw_record.h"

#include <algorithm>
#include <utility>

namespace tl {

void DrawRecord::Reset(int w, int h) {
  width_ = std::max(w, 0);
  height_ = std::max(h, 0);
  // The added 1 covers a partly filled last cell: a width of 650 gives 650 >> 5 = 20, so 21 cells.
  // A page of width 0 still gets one.
  cellsAcross_ = (width_ >> kCellShift) + 1;
  ops_.clear();
  dropped_ = 0;
  // The size is noted even while nothing is kept, because Keep(true) lays out the grid from it.
  if (!kept_) return;
  cells_.assign(static_cast<size_t>(cellsAcross_) * ((height_ >> kCellShift) + 1), {});
  pixelSeq_.clear();  // made at the first pixel
  pixelColour_.clear();
  livePixels_ = 0;
}

void DrawRecord::Keep(bool on) {
  if (on == kept_) return;
  kept_ = on;
  if (!on) {
    // Nothing is kept, and the storage goes too.
    std::vector<DrawOp>().swap(ops_);
    std::vector<std::vector<uint32_t>>().swap(cells_);
    std::vector<uint64_t>().swap(pixelSeq_);
    std::vector<uint8_t>().swap(pixelColour_);
    dropped_ = livePixels_ = 0;
  } else {
    Reset(width_, height_);
  }
}

void DrawRecord::MakePixelLayer() {
  pixelSeq_.assign(static_cast<size_t>(width_) * height_, 0);
  pixelColour_.assign(pixelSeq_.size(), 0);
}

// Clamps to the page first, so a mark that starts off the page is filed in an edge cell and not
// outside cells_. With 21 cells across, pixel (100, 70) is in column 3 of row 2: cell 2 * 21 + 3 =
// 45.
size_t DrawRecord::CellOf(int x, int y) const {
  const int cx = std::clamp(x, 0, std::max(width_ - 1, 0)) >> kCellShift;
  const int cy = std::clamp(y, 0, std::max(height_ - 1, 0)) >> kCellShift;
  return static_cast<size_t>(cy) * cellsAcross_ + cx;
}

void DrawRecord::Drop(size_t i) {
  if (ops_[i].dropped) return;
  ops_[i].dropped = true;
  ++dropped_;
}

namespace {

// Compares every field but seq and dropped. A field added to DrawOp belongs here too, or two
// different drawings would pass as one and the earlier would be lost.
bool SameDrawing(const DrawOp& a, const DrawOp& b) {
  return a.kind == b.kind && a.colour == b.colour && a.printColour == b.printColour &&
         a.legendEntry == b.legendEntry && a.thickness == b.thickness &&
         a.vertical == b.vertical &&
         a.pattern == b.pattern && a.charSize == b.charSize && a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 &&
         a.y2 == b.y2 && a.mark.x1 == b.mark.x1 && a.mark.y1 == b.mark.y1 && a.mark.x2 == b.mark.x2 &&
         a.mark.y2 == b.mark.y2 && a.clip.x1 == b.clip.x1 && a.clip.y1 == b.clip.y1 && a.clip.x2 == b.clip.x2 &&
         a.clip.y2 == b.clip.y2 && a.text == b.text && a.closed == b.closed && a.points == b.points;
}

}  // namespace

void DrawRecord::Add(DrawOp op) {
  if (!kept_ || op.mark.Empty() || cells_.empty()) return;
  std::vector<uint32_t>& cell = cells_[CellOf(op.mark.x1, op.mark.y1)];
  // The same drawn again lately in this cell (a symbol or label redrawn):
  // the earlier one is drawn over whole.
  for (size_t k = cell.size(), seen = 0; k-- > 0 && seen < 16; ++seen)
    if (!ops_[cell[k]].dropped && SameDrawing(ops_[cell[k]], op)) {
      Drop(cell[k]);
      cell.erase(cell.begin() + static_cast<std::ptrdiff_t>(k));
      break;
    }
  // The counter is raised before use, so the first number is 1 and 0 stays free to mean a pixel
  // not set.
  op.seq = ++seq_;
  op.dropped = false;
  cell.push_back(static_cast<uint32_t>(ops_.size()));
  ops_.push_back(std::move(op));
  // Waits until more than half the list is dropped, so the rebuild is rare: with 200 operations it
  // takes 101 dropped ones.
  if (dropped_ > 64 && dropped_ > ops_.size() / 2) Compact();
}

void DrawRecord::Fill(const DrawBox& box, uint8_t colour) {
  if (!kept_ || box.Empty() || cells_.empty()) return;
  // Background over nothing drawn draws nothing.
  if (colour == 0 && ops_.size() == dropped_ && livePixels_ == 0) return;
  const int x1 = std::max(box.x1, 0), y1 = std::max(box.y1, 0);
  const int x2 = std::min(box.x2, width_ - 1), y2 = std::min(box.y2, height_ - 1);
  // An operation is filed under its mark's top left corner, and a mark inside the box has that
  // corner in the box, so the cells the box touches are enough to search.
  for (int cy = y1 >> kCellShift; cy <= y2 >> kCellShift; ++cy)
    for (int cx = x1 >> kCellShift; cx <= x2 >> kCellShift; ++cx)
      std::erase_if(cells_[static_cast<size_t>(cy) * cellsAcross_ + cx], [&](uint32_t i) {
        if (ops_[i].dropped) return true;
        if (!ops_[i].mark.Inside(box)) return false;
        Drop(i);
        return true;
      });
  // A live pixel means the layer has been made, so pixelSeq_ can be indexed here.
  if (livePixels_ > 0)
    for (int y = y1; y <= y2; ++y)
      for (int x = x1; x <= x2; ++x) {
        uint64_t& at = pixelSeq_[static_cast<size_t>(y) * width_ + x];
        livePixels_ -= at != 0;
        at = 0;
      }
  // The fill is recorded even in colour 0: operations only partly inside the box stay in the list,
  // and it must paint over their covered part.
  DrawOp op;
  op.kind = DrawOp::Kind::kFill;
  op.colour = colour;
  op.x1 = box.x1;
  op.y1 = box.y1;
  op.x2 = box.x2;
  op.y2 = box.y2;
  op.clip = op.mark = box;
  Add(std::move(op));
}

// Squeezes the dropped operations out, in place: the list keeps its memory
// for what is drawn next.
void DrawRecord::Compact() {
  std::erase_if(ops_, [](const DrawOp& op) { return op.dropped; });
  dropped_ = 0;
  // Erasing has shifted the indices. Refilling in list order keeps the newest last in each cell,
  // where the backward search in Add begins.
  for (auto& cell : cells_) cell.clear();
  for (size_t i = 0; i < ops_.size(); ++i) cells_[CellOf(ops_[i].mark.x1, ops_[i].mark.y1)].push_back(static_cast<uint32_t>(i));
}

std::vector<DrawOp> DrawRecord::Ops() const {
  std::vector<std::pair<uint64_t, size_t>> pixels;
  pixels.reserve(livePixels_);
  for (size_t i = 0; i < pixelSeq_.size(); ++i)
    if (pixelSeq_[i]) pixels.emplace_back(pixelSeq_[i], i);
  std::sort(pixels.begin(), pixels.end());
  std::vector<DrawOp> out;
  out.reserve(ops_.size() - dropped_ + pixels.size());
  auto pixel = pixels.begin();
  auto flushPixelsBefore = [&](uint64_t seq) {
    for (; pixel != pixels.end() && pixel->first < seq; ++pixel) {
      // Undoes the row-major index: at a width of 640, index 1300 is x = 20, y = 2.
      const int x = static_cast<int>(pixel->second % static_cast<size_t>(width_));
      const int y = static_cast<int>(pixel->second / static_cast<size_t>(width_));
      DrawOp op;
      op.kind = DrawOp::Kind::kFill;
      op.colour = pixelColour_[pixel->second];
      op.x1 = op.x2 = x;
      op.y1 = op.y2 = y;
      op.clip = op.mark = DrawBox{x, y, x, y};
      op.seq = pixel->first;
      out.push_back(std::move(op));
    }
  };
  for (const DrawOp& op : ops_) {
    if (op.dropped) continue;
    flushPixelsBefore(op.seq);
    out.push_back(op);
  }
  // Pixels set after the last operation are still waiting here.
  flushPixelsBefore(UINT64_MAX);
  return out;
}

}  // namespace tl
