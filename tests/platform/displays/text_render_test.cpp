#include "platform/displays/text_render.h"

#include <gtest/gtest.h>

#include "platform/displays/monitor_view.h"
#include "platform/graph/pc_font.h"

namespace tl {
namespace {

struct Rendered {
  std::vector<uint32_t> rgb;
  uint32_t At(int x, int y) const { return rgb[static_cast<size_t>(y) * kTextPixelWidth + x]; }
  // Pixel (x, y) of the cell at 1-based column and row.
  uint32_t Cell(int col, int row, int x, int y) const {
    return At((col - 1) * kTextCellWidth + x, (row - 1) * kTextCellHeight + y);
  }
};

Rendered Render(const TextScreen& s, TextRenderPhase phase = {}) {
  Rendered r;
  RenderTextScreen(s, phase, &r.rgb);
  return r;
}

TEST(TextRender, TheSixteenColoursOfThePcText) {
  EXPECT_EQ(TextColourRgb(0), 0x000000u);
  EXPECT_EQ(TextColourRgb(1), 0x0000AAu);
  EXPECT_EQ(TextColourRgb(6), 0xAA5500u);  // brown, not dark yellow
  EXPECT_EQ(TextColourRgb(7), 0xAAAAAAu);
  EXPECT_EQ(TextColourRgb(8), 0x555555u);
  EXPECT_EQ(TextColourRgb(14), 0xFFFF55u);
  EXPECT_EQ(TextColourRgb(15), 0xFFFFFFu);
}

TEST(TextRender, GlyphsInForegroundOnBackgroundAtTheirCells) {
  TextScreen s;
  s.TextColor(14);
  s.TextBackground(1);
  s.GotoXY(3, 2);
  s.Put('A');
  s.GotoXY(80, 24);  // the right edge (the bottom right would scroll)
  s.TextColor(12);
  s.TextBackground(0);
  s.Put(0xDB);  // the full block
  s.GotoXY(1, 1);  // the cursor away from the cells under test
  const Rendered r = Render(s, {true, false});
  ASSERT_EQ(r.rgb.size(), size_t{720} * 400);

  int lit = 0;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 8; ++x) {
      const bool on = kFont8x16['A'][y] & (0x80 >> x);
      lit += on;
      ASSERT_EQ(r.Cell(3, 2, x, y), on ? 0xFFFF55u : 0x0000AAu) << x << "," << y;
    }
  EXPECT_GT(lit, 20);
  // The ninth column of a letter is background.
  for (int y = 0; y < 16; ++y) EXPECT_EQ(r.Cell(3, 2, 8, y), 0x0000AAu);
  // The neighbours keep the start attribute's black background.
  EXPECT_EQ(r.Cell(2, 2, 4, 8), 0x000000u);
  // A line-drawing character fills its ninth column too, so blocks and
  // frames join up.
  for (int y = 0; y < 16; ++y) {
    const bool on = kFont8x16[0xDB][y] & 1;
    EXPECT_EQ(r.Cell(80, 24, 8, y), on ? 0xFF5555u : 0x000000u);
  }
}

TEST(TextRender, BlinkingCellsShowOnlyTheirBackgroundInTheOffPhase) {
  TextScreen s;
  s.TextColor(15 + 128);
  s.TextBackground(4);
  s.Put(0xDB);
  s.GotoXY(1, 5);
  EXPECT_TRUE(HasBlinkingCells(s));
  const Rendered on = Render(s, {true, false});
  const Rendered off = Render(s, {false, false});
  EXPECT_EQ(on.Cell(1, 1, 3, 8), 0xFFFFFFu);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 9; ++x) ASSERT_EQ(off.Cell(1, 1, x, y), 0xAA0000u);
  TextScreen plain;
  EXPECT_FALSE(HasBlinkingCells(plain));
}

TEST(TextRender, CursorIsAnUnderlineInTheCellsForeground) {
  TextScreen s;
  s.TextColor(10);
  s.GotoXY(5, 3);
  s.Put(' ');
  s.GotoXY(5, 3);
  const Rendered shown = Render(s, {true, true});
  const Rendered hidden = Render(s, {true, false});
  for (int x = 0; x < 9; ++x) {
    EXPECT_EQ(shown.Cell(5, 3, x, 13), 0x55FF55u);
    EXPECT_EQ(shown.Cell(5, 3, x, 14), 0x55FF55u);
    EXPECT_EQ(shown.Cell(5, 3, x, 12), 0x000000u);
    EXPECT_EQ(hidden.Cell(5, 3, x, 13), 0x000000u);
  }
}

TEST(MonitorView, PicturesKeepTheMonitorsFourByThreeCentred) {
  struct Case {
    int w, h;
    ViewRect want;
  } cases[] = {
      {800, 600, {0, 0, 800, 600}},      // exactly 4:3
      {1000, 600, {100, 0, 800, 600}},   // too wide: bars left and right
      {800, 900, {0, 150, 800, 600}},    // too tall: bars above and below
      {641, 480, {0, 0, 640, 480}},      // one pixel over: rounding keeps it inside
      {0, 480, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    const ViewRect r = MonitorRect(c.w, c.h);
    EXPECT_EQ(r.x, c.want.x) << c.w << "x" << c.h;
    EXPECT_EQ(r.y, c.want.y) << c.w << "x" << c.h;
    EXPECT_EQ(r.w, c.want.w) << c.w << "x" << c.h;
    EXPECT_EQ(r.h, c.want.h) << c.w << "x" << c.h;
  }
}

}  // namespace
}  // namespace tl
