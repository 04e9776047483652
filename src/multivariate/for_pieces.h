// How the arithmetic of a whole sample runs its loops: a caller-supplied
// "for over pieces" that calls body(begin, end) for pieces covering
// [0, count), each index once, in any order and on any thread. The program's
// tools pass the worker pool, the R package its interruptible runner; the
// default runs the whole range on the calling thread. The arithmetic never
// depends on how the range is cut: sums over many pieces are formed in
// fixed blocks and combined in block order, so results are the same bits on
// one thread as on many.
#pragma once
#include <functional>

namespace tl {

using PieceBody = std::function<void(int begin, int end)>;
using ForPieces = std::function<void(int count, const PieceBody& body)>;

inline void RunPieces(const ForPieces& pieces, int count, const PieceBody& body) {
  if (count <= 0) return;
  if (pieces)
    pieces(count, body);
  else
    body(0, count);
}

}  // namespace tl
