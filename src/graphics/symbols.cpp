// The seven glyphs of the plot symbols and the symbol kinds built from them.
#include <array>

#include "graphics/mapping.h"
#include "platform/graph/graph.h"
#include "workspace/workspace.h"

namespace tl {
namespace {

enum class Glyph { kCircle, kBlock, kSquare, kCross, kDiamond, kPlus, kDot };

// One step of a glyph's path, relative to the current position.
struct Step {
  bool line;  // LineRel, else MoveRel
  int dx, dy;
};

constexpr Step M(int dx, int dy) { return {false, dx, dy}; }
constexpr Step L(int dx, int dy) { return {true, dx, dy}; }

// Every path ends where it started.
constexpr Step kCirclePath[] = {M(0, 2),  L(1, 0),  L(1, -1), L(0, -2), L(-1, -1), L(-2, 0),
                                L(-1, 1), L(0, 2),  L(1, 1),  L(1, 0),  M(0, -2)};
// The ring of a 3 by 3 square, entered and left along a diagonal through the centre, so all nine
// pixels are set.
constexpr Step kBlockPath[] = {L(-1, -1), L(0, 2), L(2, 0), L(0, -2), L(-2, 0), L(1, 1)};
constexpr Step kSquarePath[] = {M(0, 2), L(2, 0), L(0, -4), L(-4, 0), L(0, 4), L(2, 0), M(0, -2)};
// Each diagonal is drawn through the centre, and the pen doubles back over it to get home without
// a move.
constexpr Step kCrossPath[] = {M(2, 2), L(-4, -4), L(2, 2), L(-2, 2), L(4, -4), L(-2, 2)};
constexpr Step kDiamondPath[] = {M(0, 3), L(3, -3), L(-3, -3), L(-3, 3), L(3, 3), M(0, -3)};
constexpr Step kPlusPath[] = {M(0, 2), L(0, -4), L(0, 2), L(-2, 0), L(4, 0), L(-2, 0)};

// Steps are relative, so the caller must have moved to the symbol's centre first. The array length
// is deduced, which lets paths of different lengths share this loop.
template <size_t N>
void Trace(Graph& g, int pen, const Step (&path)[N]) {
  g.SetColor(pen);
  for (const Step& s : path) {
    if (s.line)
      g.LineRel(s.dx, s.dy);
    else
      g.MoveRel(s.dx, s.dy);
  }
  // Colour 0 stays selected afterwards, so whatever draws next must set its own pen.
  g.SetColor(0);
}

void DrawGlyph(Workspace& ws, Glyph glyph) {
  Graph& g = ws.pc.graph;
  const Pens& p = ws.pens;
  switch (glyph) {
    case Glyph::kCircle: Trace(g, p.PenCircle, kCirclePath); break;
    case Glyph::kBlock: Trace(g, p.PenBlock, kBlockPath); break;
    case Glyph::kSquare: Trace(g, p.PenSquare, kSquarePath); break;
    case Glyph::kCross: Trace(g, p.PenCross, kCrossPath); break;
    // The diamond shares the square's pen, and the dot below shares the block's; a palette change
    // to either entry affects both glyphs.
    case Glyph::kDiamond: Trace(g, p.PenSquare, kDiamondPath); break;
    case Glyph::kPlus: Trace(g, p.PenPlus, kPlusPath); break;
    case Glyph::kDot:
      g.PutPixel(g.GetX(), g.GetY(), p.PenBlock);
      g.SetColor(0);
      break;
  }
}

using G = Glyph;
// Slots past count are zero-filled, which equals kCircle, so a reader must stop at count.
struct Symbol {
  int count;
  Glyph glyphs[3];
};
// The glyphs of kinds 0..13, in drawing order.
constexpr std::array<Symbol, 14> kSymbols = {{
    {1, {G::kCircle}},
    {1, {G::kBlock}},
    {1, {G::kSquare}},
    {1, {G::kCross}},
    {1, {G::kDiamond}},
    {1, {G::kPlus}},
    {2, {G::kSquare, G::kBlock}},
    {2, {G::kSquare, G::kPlus}},
    {2, {G::kSquare, G::kDot}},
    {2, {G::kCircle, G::kPlus}},
    {2, {G::kCross, G::kPlus}},
    {2, {G::kDiamond, G::kPlus}},
    {3, {G::kDiamond, G::kCircle, G::kBlock}},
    {1, {G::kDot}},
}};

}  // namespace

// A kind outside 0..13 draws nothing. Kind 12 draws diamond, circle and block about one point; no
// move is needed between them because each glyph leaves the position where it found it.
void DrawSymbol(Workspace& ws, int kind) {
  if (kind < 0 || kind >= static_cast<int>(kSymbols.size())) return;
  const Symbol& s = kSymbols[kind];
  for (int i = 0; i < s.count; ++i) DrawGlyph(ws, s.glyphs[i]);
}

}  // namespace tl
