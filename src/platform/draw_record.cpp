/*
 * Keeps the list of operations in drawing order, letting a filled box drop what it covers
 * entirely.
 */
#include "platform/draw_record.h"

#include <algorithm>

namespace tl {

void DrawRecord::Add(DrawOp op) {
  if (op.mark.Empty()) return;
  ops_.push_back(std::move(op));
}

void DrawRecord::Fill(const DrawBox& box, uint8_t colour) {
  if (box.Empty()) return;
  std::erase_if(ops_, [&](const DrawOp& op) { return op.mark.Inside(box); });
  // Background over nothing drawn draws nothing.
  if (colour == 0 && std::none_of(ops_.begin(), ops_.end(), [&](const DrawOp& op) {
        // Two inclusive boxes overlap when neither ends before the other begins; an operation only
        // partly covered stays, so the background fill must be recorded after it.
        return op.mark.x1 <= box.x2 && box.x1 <= op.mark.x2 && op.mark.y1 <= box.y2 && box.y1 <= op.mark.y2;
      }))
    return;
  DrawOp op;
  op.kind = DrawOp::Kind::kFill;
  op.colour = colour;
  op.x1 = box.x1;
  op.y1 = box.y1;
  op.x2 = box.x2;
  op.y2 = box.y2;
  op.clip = op.mark = box;
  ops_.push_back(std::move(op));
}

}  // namespace tl
