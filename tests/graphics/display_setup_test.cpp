/*
 * Follows the screen from adapter detection through colour scheme and page opening to the return
 * to text mode, on simulated machines. Detection records the driver and mode in the Workspace; the
 * loop over adapters runs it first, then picks the scheme, then opens graphics. Results are read
 * back from the Workspace, the graphics state and the framebuffer.
 */
#include "graphics/display_setup.h"

#include <gtest/gtest.h>

#include "graphics/graphics_test_support.h"
#include "support/test_machine.h"

namespace tl {
namespace {

TEST(DetectGraphics, FindsTheAdapterOrSaysWhy) {
  {
    test::TestMachine m("", AdapterKind::kHerc);
    EXPECT_TRUE(DetectGraphics(*m.ws));
    EXPECT_EQ(m.ws->display.GraphDriver, kHercMonoDriver);
    EXPECT_EQ(m.ws->display.GraphMode, 0);
    EXPECT_EQ(m.display.ConsoleText(), "");
  }
  {
    test::TestMachine m("", AdapterKind::kNone);
    EXPECT_FALSE(DetectGraphics(*m.ws));
    EXPECT_EQ(m.display.ConsoleText(), "Graphics init error: Graphics hardware not detected\n");
  }
}

TEST(OpenGraphics, SchemesByAdapter) {
  struct Case {
    AdapterKind adapter;
    bool mono;
    int midX, midY;
  };
  // Each middle is the largest coordinate halved and rounded down: 639 / 2 = 319, 479 / 2 = 239,
  // 347 / 2 = 173.
  for (const Case& c : {Case{AdapterKind::kEga, false, 319, 174}, {AdapterKind::kVga, false, 319, 239},
                        {AdapterKind::kCga, true, 319, 99}, {AdapterKind::kHerc, true, 359, 173},
                        {AdapterKind::kAtt400, false, 319, 199}}) {
    test::TestMachine m("", c.adapter);
    Workspace& ws = *m.ws;
    ASSERT_TRUE(DetectGraphics(ws));
    // With -1 planted here, the 4 checked below must have been written by one of the next two
    // calls.
    ws.display.DefaultGraf = -1;
    SetColourScheme(ws);
    OpenGraphics(ws);
    EXPECT_EQ(ws.pens.PenSquare, c.mono ? 1 : 15);
    EXPECT_EQ(ws.pens.BackColour, c.mono ? 0 : 8);
    EXPECT_EQ(ws.display.DefaultGraf, 4);
    EXPECT_EQ(ws.view.MidX, c.midX);
    EXPECT_EQ(ws.view.MidY, c.midY);
    EXPECT_EQ(ws.display.DriverName, m.graph.GetDriverName());
    EXPECT_EQ(ws.display.ModeName, m.graph.GetModeName(ws.display.GraphMode));
    EXPECT_FALSE(m.graph.framebuffer().graphicsMode);  // back to text
  }
}

TEST(ToggleColourScheme, LooksOnlyAtPenSquare) {
  test::TestMachine m;
  Workspace& ws = *m.ws;
  SetColourScheme(ws);
  ToggleColourScheme(ws);
  EXPECT_EQ(ws.pens.PenCircle, 1);
  EXPECT_EQ(ws.pens.BackColour, 0);
  ToggleColourScheme(ws);
  EXPECT_EQ(ws.pens.PenCircle, 14);
  EXPECT_EQ(ws.pens.PenBlock, 4);
  // The other pens are still in colour at this point, so a toggle that looked at them would go to
  // mono and leave 1 here.
  ws.pens.PenSquare = 1;  // any pen square below 2 counts as mono
  ToggleColourScheme(ws);
  EXPECT_EQ(ws.pens.PenSquare, 15);
}

TEST(OpenPlotPage, ClearedFramedPageWithDefaults) {
  test::TestMachine m;
  Workspace& ws = *m.ws;
  Graph& g = m.graph;
  // A stray pixel and a small viewport are left behind, so the checks below prove a reset and not
  // just a fresh start.
  g.PutPixel(100, 100, 7);
  g.SetViewPort(10, 10, 20, 20, true);
  g.SetTextJustify(kCenterText, kCenterText);
  OpenPlotPage(ws);
  const Framebuffer& fb = g.framebuffer();
  EXPECT_TRUE(fb.graphicsMode);
  EXPECT_EQ(fb.At(100, 100), 0);
  // Top and bottom rows give 640 pixels each and the sides 348 more each, with corners counted
  // once: 1976 in all.
  EXPECT_EQ(test::CountColour(fb, 0, 0, 639, 349, 15), 2 * 640 + 2 * 348);
  EXPECT_EQ(g.GetColor(), 15);
  ViewPortType vp = g.GetViewSettings();
  EXPECT_EQ(vp.x1, 0);
  EXPECT_EQ(vp.x2, 639);
  EXPECT_EQ(vp.y2, 349);
  EXPECT_TRUE(vp.clip);
  // fb refers to the live framebuffer, so it shows the switch to text without being fetched again.
  RestoreCrtMode(ws);
  EXPECT_FALSE(fb.graphicsMode);
}

}  // namespace
}  // namespace tl
