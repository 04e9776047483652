/*
 * Checks how points in shape coordinates land on pixels, one at a time, in groups, and as pen
 * moves and lines. The distance from a given centre is scaled by Mag, and by Asp too when
 * vertical, then rounded and laid off from MidX and MidY with y turned over. The pen calls take
 * their point from the Workspace's view, so the tests set PenX, PenY and PenSign beforehand.
 */
#include "graphics/mapping.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <limits>
#include <random>

#include "graphics/display_setup.h"
#include "graphics/graphics_test_support.h"
#include "support/test_machine.h"
#include "workspace/view_state.h"

namespace tl {
namespace {

TEST(MapPoint, StartViewOn640x350) {
  ViewState v;  // CX = CY = 20, Mag 12, Asp 1, MidX 319, MidY 174
  struct Case {
    double x, y;
    int sx, sy;
  };
  // At Mag 12, (19, 18) is 1 left of and 2 below the centre: 319 - 12 = 307 and 174 + 24 = 198.
  for (Case c : {Case{20, 20, 319, 174}, Case{21, 20, 331, 174}, Case{20, 21, 319, 162},
                 Case{19, 18, 307, 198}}) {
    ScreenPoint p = MapPoint(v, c.x, c.y, v.CX, v.CY);
    EXPECT_EQ(p.x, c.sx) << c.x << "," << c.y;
    EXPECT_EQ(p.y, c.sy) << c.x << "," << c.y;
  }
}

TEST(MapPoint, AspectScalesOnlyVerticalDistances) {
  ViewState v;
  v.Asp = 0.5;
  ScreenPoint p = MapPoint(v, 21, 22, 20, 20);
  EXPECT_EQ(p.x, 331);
  EXPECT_EQ(p.y, 174 - 12);
}

TEST(MapPoint, HalvesGoAwayFromZeroAndFarPointsClampTo16Bits) {
  ViewState v;
  // With the middle at 0 the results are the bare rounded distances.
  v.MidX = 0;
  v.MidY = 0;
  v.Mag = 1;
  EXPECT_EQ(MapPoint(v, 2.5, 0, 0, 0).x, 3);
  EXPECT_EQ(MapPoint(v, -2.5, 0, 0, 0).x, -3);
  EXPECT_EQ(MapPoint(v, 0, 2.5, 0, 0).y, -3);  // screen y grows downwards
  // The distances become 1e15, too large even for 32 bits, so clamping has to come before any
  // narrowing to an integer.
  v.Mag = 1e9;
  ScreenPoint far = MapPoint(v, 1e6, -1e6, 0, 0);
  EXPECT_EQ(far.x, 32767);
  EXPECT_EQ(far.y, 32767);
  EXPECT_EQ(MapPoint(v, -1e6, 0, 0, 0).x, -32768);
}

// Four at a time as one at a time: halves of both signs and the doubles
// beside them, values beyond 16 and 32 bits, the infinities and NaN, over
// every count up to 11 (the tails after the fours).
TEST(MapPoints, SameAsMapPointOneByOne) {
  // The neighbours of 0.5 catch rounding done by adding 0.5 and cutting off: the double just below
  // 0.5 plus 0.5 rounds to 1, yet the right answer is 0.
  const double inf = std::numeric_limits<double>::infinity();
  const double values[] = {0.0, -0.0, 0.5, -0.5, 1.5, -1.5, std::nextafter(0.5, 0.0), std::nextafter(-0.5, 0.0),
                           32766.5, 32767.5, -32768.5, -32769.5, 2147483647.5, -2147483648.5, 1e15, -1e300,
                           inf, -inf, std::nan(""), 3.25, -7.75, 123.4999999999};
  const int count = static_cast<int>(std::size(values));
  std::mt19937_64 rng(5);
  for (double mag : {1.0, 12.0, 0.1}) {
    ViewState v;
    v.MidX = 0;
    v.MidY = 0;
    v.Mag = mag;
    v.Asp = 0.75;
    for (int trial = 0; trial < 200; ++trial) {
      // Counts 0 to 3 never fill a group of four; 11 is two groups and a tail of three.
      const int n = trial % 12;
      double xs[12], ys[12];
      for (int k = 0; k < n; ++k) {
        xs[k] = values[rng() % count];
        // Every third trial keeps the listed values exact; the others shift y by eighths to vary
        // the fractions.
        ys[k] = values[rng() % count] + (trial % 3 == 0 ? 0.0 : static_cast<double>(rng() % 1000) / 8);
      }
      ScreenPoint out[12];
      MapPoints(v, xs, ys, n, 0, 0, out);
      for (int k = 0; k < n; ++k) {
        const ScreenPoint one = MapPoint(v, xs[k], ys[k], 0, 0);
        // The outputs compared are whole pixel numbers, so even a NaN input can be checked for
        // equality.
        ASSERT_EQ(out[k].x, one.x) << xs[k] << " mag " << mag;
        ASSERT_EQ(out[k].y, one.y) << ys[k] << " mag " << mag;
      }
    }
  }
}

TEST(MapLineTo, NegativePenSignLeavesColourZero) {
  test::TestMachine m;
  Workspace& ws = *m.ws;
  OpenPlotPage(ws);
  ws.display.CurrentPen = 9;
  ws.view.PenX = 20;
  ws.view.PenY = 20;
  ws.view.PenSign = 1.0;
  MapMoveTo(ws, ws.view.CX, ws.view.CY);
  ws.view.PenX = 22;
  // Two units right at Mag 12 is 24 pixels: 319 + 24 = 343.
  MapLineTo(ws, ws.view.CX, ws.view.CY);
  EXPECT_EQ(m.graph.GetColor(), 9);
  EXPECT_EQ(m.graph.GetX(), 343);
  EXPECT_EQ(m.graph.framebuffer().At(330, 174), 9);  // on the line, in CurrentPen

  ws.view.PenSign = -1.0;
  ws.view.PenY = 21;
  // This line starts where the last one ended and rises 12 pixels to (343, 162). The sign affects
  // just the colour left set afterwards.
  MapLineTo(ws, ws.view.CX, ws.view.CY);
  EXPECT_EQ(m.graph.GetColor(), 0);
  EXPECT_EQ(m.graph.framebuffer().At(343, 162), 9);  // the line itself still in CurrentPen
}

TEST(MapLineTo, FarPointsDrawClampedWithoutFault) {
  test::TestMachine m;
  Workspace& ws = *m.ws;
  OpenPlotPage(ws);
  ws.display.CurrentPen = 5;
  ws.view.Mag = 1e12;
  ws.view.PenX = ws.view.CX;
  ws.view.PenY = ws.view.CY;
  ws.view.PenSign = 1.0;
  MapMoveTo(ws, ws.view.CX, ws.view.CY);
  ws.view.PenX = ws.view.CX + 1e6;
  MapLineTo(ws, ws.view.CX, ws.view.CY);
  // The current position keeps the clamped 32767, far beyond the page edge at 639, while the part
  // of the line on the page is still drawn.
  EXPECT_EQ(m.graph.GetX(), 32767);
  EXPECT_EQ(m.graph.framebuffer().At(600, 174), 5);
}

}  // namespace
}  // namespace tl
