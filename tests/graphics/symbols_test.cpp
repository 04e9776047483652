/*
 * Checks what DrawSymbol paints by building the expected picture a second way and comparing the
 * two. GlyphPixels derives the offsets of a glyph from geometric conditions, PenOf gives its
 * colour, and the first test overlays them into a map that must equal the lit pixels around (100,
 * 100). Each kind gets a fresh machine, so no pixels carry over from one kind to the next.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "graphics/display_setup.h"
#include "graphics/graphics_test_support.h"
#include "graphics/mapping.h"
#include "support/test_machine.h"

namespace tl {
namespace {

using test::Offset;
using test::PixelMap;

enum Glyph { kCircle, kBlock, kSquare, kCross, kDiamond, kPlus, kDot };

// The pixels of each glyph around its point, written from the shapes the
// glyphs are meant to be.
std::vector<Offset> GlyphPixels(Glyph g) {
  std::vector<Offset> px;
  for (int dy = -3; dy <= 3; ++dy)
    for (int dx = -3; dx <= 3; ++dx) {
      // Absolute offsets mirror a glyph in both axes, so one condition covers four quadrants. The
      // window of 3 is set by the diamond, whose tips lie at ax + ay = 3.
      int ax = std::abs(dx), ay = std::abs(dy);
      bool on = false;
      switch (g) {
        case kCircle: on = (ax == 2 && ay <= 1) || (ay == 2 && ax <= 1); break;  // octagon
        case kBlock: on = ax <= 1 && ay <= 1; break;
        case kSquare: on = std::max(ax, ay) == 2; break;
        case kCross: on = ax == ay && ax <= 2; break;
        case kDiamond: on = ax + ay == 3; break;
        case kPlus: on = (dx == 0 && ay <= 2) || (dy == 0 && ax <= 2); break;
        case kDot: on = dx == 0 && dy == 0; break;
      }
      if (on) px.push_back({dx, dy});
    }
  return px;
}

// Distinct pens so that each glyph shows which pen drew it.
constexpr int kPenCircle = 14, kPenBlock = 4, kPenSquare = 15, kPenCross = 3, kPenPlus = 10;

int PenOf(Glyph g) {
  switch (g) {
    case kCircle: return kPenCircle;
    case kBlock: case kDot: return kPenBlock;
    case kSquare: case kDiamond: return kPenSquare;
    case kCross: return kPenCross;
    case kPlus: return kPenPlus;
  }
  // Reached only by a value outside the enumerators; -1 matches none of the pens above.
  return -1;
}

TEST(DrawSymbol, EachKindLightsItsGlyphsInTheirPens) {
  // The position in this table is the kind number, and the order within a row is the painting
  // order.
  const std::vector<std::vector<Glyph>> kinds = {
      {kCircle}, {kBlock}, {kSquare}, {kCross}, {kDiamond}, {kPlus},
      {kSquare, kBlock}, {kSquare, kPlus}, {kSquare, kDot}, {kCircle, kPlus},
      {kCross, kPlus}, {kDiamond, kPlus}, {kDiamond, kCircle, kBlock}, {kDot},
  };
  for (int kind = 0; kind < static_cast<int>(kinds.size()); ++kind) {
    test::TestMachine m;
    Workspace& ws = *m.ws;
    OpenPlotPage(ws);
    m.graph.MoveTo(100, 100);
    DrawSymbol(ws, kind);

    PixelMap expected;  // later glyphs paint over earlier ones
    // For kind 7 the offset (2, 0) belongs to both square and plus, so the plus's 10 replaces the
    // square's 15.
    for (Glyph g : kinds[kind])
      for (Offset o : GlyphPixels(g)) expected[o] = PenOf(g);
    EXPECT_EQ(test::LitAround(m.graph.framebuffer(), 100, 100, 5), expected) << "kind " << kind;
    EXPECT_EQ(m.graph.GetX(), 100) << "kind " << kind;
    EXPECT_EQ(m.graph.GetY(), 100) << "kind " << kind;
    EXPECT_EQ(m.graph.GetColor(), 0) << "kind " << kind;
  }
}

TEST(DrawSymbol, KindsWithoutGlyphsDrawNothingAndKeepTheColour) {
  // 14 is the first number past the table of kinds 0 to 13.
  for (int kind : {-1, -2, 14, 99}) {
    test::TestMachine m;
    OpenPlotPage(*m.ws);
    m.graph.MoveTo(100, 100);
    // A drawn kind ends with colour 0, so a colour of 7 afterwards shows that nothing was selected
    // at all.
    m.graph.SetColor(7);
    DrawSymbol(*m.ws, kind);
    EXPECT_TRUE(test::LitAround(m.graph.framebuffer(), 100, 100, 5).empty()) << kind;
    EXPECT_EQ(m.graph.GetColor(), 7) << kind;
  }
}

}  // namespace
}  // namespace tl
