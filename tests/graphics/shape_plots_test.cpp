#include "graphics/shape_plots.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "graphics/display_setup.h"
#include "graphics/graphics_test_support.h"
#include "graphics/mapping.h"
#include "support/test_machine.h"

namespace tl {
namespace {

TEST(PlotPointSet, PenPerKindAndCircleColourLeftSet) {
  struct Case {
    int kind, pen;
  };
  const Pens p;  // the colour scheme
  const Case cases[] = {
      {0, p.PenSquare}, {5, p.PenSquare}, {1, p.PenCircle}, {2, p.PenPlus},
      {3, p.PenBlock},  {6, p.PenBlock},  {4, p.PenCross},  {7, 7},
      {13, 13},         {-1, p.PenAccent1}, {-2, p.PenAccent2},
      {14, 6},          {-3, 6},  // no pen of their own: CurrentPen kept
  };
  for (const Case& c : cases) {
    test::TestMachine m;
    Workspace& ws = *m.ws;
    OpenPlotPage(ws);
    ws.display.CurrentPen = 6;
    PointSet one;
    one.X[1] = 20;
    one.Y[1] = 20;
    PlotPointSet(ws, 1, c.kind, one);
    EXPECT_EQ(ws.display.CurrentPen, c.pen) << "kind " << c.kind;
    EXPECT_EQ(m.graph.GetColor(), p.PenCircle) << "kind " << c.kind;
  }
}

// Dots are drawn a run at a time: the picture, its version, the colours, the
// current position and the view's pen must be those of marking each point
// in turn, as every other symbol is marked.
void MarkOneByOne(Workspace& ws, int count, const std::vector<std::pair<double, double>>& points) {
  Graph& g = ws.pc.graph;
  ws.display.CurrentPen = PenForKind(ws.pens, 13, ws.display.CurrentPen);
  for (int i = 0; i < count; ++i) {
    g.SetColor(ws.display.CurrentPen);
    if (ws.display.GraphDriver != kCgaDriver) g.SetBkColor(ws.pens.BackColour);
    std::tie(ws.view.PenX, ws.view.PenY) = points[i];
    ws.view.PenSign = -1.0;
    MapMoveTo(ws, ws.view.CX, ws.view.CY);
    DrawSymbol(ws, 13);
  }
  g.SetColor(ws.pens.PenCircle);
}

TEST(PlotDots, SameAsMarkingEachPoint) {
  for (AdapterKind adapter : {AdapterKind::kEga, AdapterKind::kCga}) {
    for (int count : {0, 1, 60}) {
      for (bool recorded : {false, true}) {
        test::TestMachine runs(std::string{}, adapter), single(std::string{}, adapter);
        std::vector<std::pair<double, double>> points;
        PointSet set;
        for (int i = 1; i <= count; ++i) {
          // Some far outside the page, some on the same pixel as others.
          const double x = i % 7 == 0 ? 1e6 : 20 + (i % 13) * 0.7, y = i % 11 == 0 ? -5e4 : 20 - (i % 5) * 0.9;
          set.X[i] = x;
          set.Y[i] = y;
          points.emplace_back(x, y);
        }
        for (test::TestMachine* m : {&runs, &single}) {
          OpenPlotPage(*m->ws);
          m->graph.framebuffer().record.Keep(recorded);
          m->ws->pens.BackColour = 1;  // the first dot changes the background
          m->ws->display.CurrentPen = 6;
        }
        PlotPointSet(*runs.ws, count, 13, set);
        MarkOneByOne(*single.ws, count, points);
        const std::string what = "adapter " + std::to_string(static_cast<int>(adapter)) + ", " + std::to_string(count) + " dots";
        const Framebuffer& a = runs.graph.framebuffer();
        const Framebuffer& b = single.graph.framebuffer();
        EXPECT_EQ(a.pixels, b.pixels) << what;
        EXPECT_EQ(a.palette, b.palette) << what;
        EXPECT_EQ(a.version, b.version) << what;
        EXPECT_EQ(runs.graph.GetX(), single.graph.GetX()) << what;
        EXPECT_EQ(runs.graph.GetY(), single.graph.GetY()) << what;
        EXPECT_EQ(runs.graph.GetColor(), single.graph.GetColor()) << what;
        EXPECT_EQ(runs.graph.GetBkColor(), single.graph.GetBkColor()) << what;
        EXPECT_EQ(runs.ws->display.CurrentPen, single.ws->display.CurrentPen) << what;
        EXPECT_EQ(runs.ws->view.PenX, single.ws->view.PenX) << what;
        EXPECT_EQ(runs.ws->view.PenY, single.ws->view.PenY) << what;
        EXPECT_EQ(runs.ws->view.PenSign, single.ws->view.PenSign) << what;
      }
    }
  }
}

TEST(PlotBatchSeries, CircleKindsAndRange) {
  test::TestMachine m;
  Workspace& ws = *m.ws;
  OpenPlotPage(ws);
  auto xs = std::make_unique<ByListNumber<double>>();
  auto ys = std::make_unique<ByListNumber<double>>();
  for (int i = 1; i <= 5; ++i) {
    (*xs)[i] = 20 + i;
    (*ys)[i] = 20;
  }
  ws.cursor.range2 = {2, 4};
  ws.display.CurrentPen = 6;
  PlotBatchSeries(ws, 13, *xs, *ys);  // dots, pen left as it was
  EXPECT_EQ(ws.display.CurrentPen, 6);
  const Framebuffer& fb = m.graph.framebuffer();
  EXPECT_EQ(fb.At(319 + 12, 174), 0);  // entry 1 lies outside the range
  for (int i = 2; i <= 4; ++i) EXPECT_EQ(fb.At(319 + 12 * i, 174), ws.pens.PenBlock) << i;
  EXPECT_EQ(fb.At(319 + 60, 174), 0);
  PlotBatchSeries(ws, 9, *xs, *ys);
  EXPECT_EQ(ws.display.CurrentPen, ws.pens.PenCircle);
}

// The dots are set in one call: the pixels, the versions, the position,
// the colours and the pen of the view are as when each point is moved to
// and marked with its symbol in turn. More points than one call takes,
// points on the same pixel, off the page and on both adapters.
TEST(PlotBatchSeries, DotsAsPointByPoint) {
  for (AdapterKind adapter : {AdapterKind::kEga, AdapterKind::kCga}) {
    test::TestMachine fast({}, adapter), slow({}, adapter);
    auto xs = std::make_unique<ByListNumber<double>>();
    auto ys = std::make_unique<ByListNumber<double>>();
    for (int i = 1; i <= 150; ++i) {
      (*xs)[i] = (i % 7) * 3.5 - 10 + (i > 140 ? 900 : 0);
      (*ys)[i] = (i % 11) * 2.25 - 12;
    }
    for (test::TestMachine* m : {&fast, &slow}) {
      OpenPlotPage(*m->ws);
      m->ws->pens.BackColour = 1;
      m->ws->cursor.range2 = {3, 150};
    }
    PlotBatchSeries(*fast.ws, 13, *xs, *ys);
    Workspace& ws = *slow.ws;
    for (int i = 3; i <= 150; ++i) {
      slow.graph.SetColor(ws.display.CurrentPen);
      if (ws.display.GraphDriver != kCgaDriver) slow.graph.SetBkColor(ws.pens.BackColour);
      ws.view.PenX = (*xs)[i];
      ws.view.PenY = (*ys)[i];
      ws.view.PenSign = -1.0;
      MapMoveTo(ws, ws.view.CX, ws.view.CY);
      DrawSymbol(ws, 13);
    }
    slow.graph.SetColor(ws.pens.PenCircle);
    const Framebuffer &a = fast.graph.framebuffer(), &b = slow.graph.framebuffer();
    EXPECT_EQ(a.pixels, b.pixels);
    EXPECT_EQ(a.palette, b.palette);
    EXPECT_EQ(a.version, b.version);
    EXPECT_EQ(fast.graph.GetX(), slow.graph.GetX());
    EXPECT_EQ(fast.graph.GetY(), slow.graph.GetY());
    EXPECT_EQ(fast.graph.GetColor(), slow.graph.GetColor());
    EXPECT_EQ(fast.ws->view.PenX, ws.view.PenX);
    EXPECT_EQ(fast.ws->view.PenY, ws.view.PenY);
    EXPECT_EQ(fast.ws->view.PenSign, ws.view.PenSign);
    EXPECT_EQ(fast.ws->display.CurrentPen, ws.display.CurrentPen);
  }
}

TEST(PlotPointSet, NegativeKindJoinsThePoints) {
  test::TestMachine m;
  Workspace& ws = *m.ws;
  OpenPlotPage(ws);
  PointSet line;
  line.X[1] = 20;
  line.Y[1] = 20;
  line.X[2] = 22;
  line.Y[2] = 20;
  PlotPointSet(ws, 1, -1, line);
  EXPECT_EQ(test::CountColour(m.graph.framebuffer(), 1, 1, 638, 348, ws.pens.PenAccent1), 0);
  PlotPointSet(ws, 2, -1, line);
  // One segment from (319, 174) to (343, 174), both ends included.
  EXPECT_EQ(test::CountColour(m.graph.framebuffer(), 1, 1, 638, 348, ws.pens.PenAccent1), 25);
  EXPECT_EQ(m.graph.framebuffer().At(331, 174), ws.pens.PenAccent1);
}

// Shape-1 at (18, 20) and (22, 20); the fitted shape-2 one unit above each.
struct PairFixture {
  PairFixture() {
    Workspace& ws = *m.ws;
    ws.shapes.N = 2;
    ws.shapes.XY.X[1] = 18, ws.shapes.XY.Y[1] = 20;
    ws.shapes.XY.X[2] = 22, ws.shapes.XY.Y[2] = 20;
    ws.shapes.UV = ws.shapes.XY;
    ws.shapes.UV.Y[1] = ws.shapes.UV.Y[2] = 21;
    ws.shapes.FitUV = ws.shapes.UV;  // the identity transform
    ws.command.CommandKey = 'A';
  }
  test::TestMachine m;
};

TEST(PlotCommand, ShapesResidualsAndCaption) {
  PairFixture f;
  Workspace& ws = *f.m.ws;
  PlotCommand(ws, 'A');
  const Framebuffer& fb = f.m.graph.framebuffer();
  const Pens& p = ws.pens;
  EXPECT_TRUE(ws.command.GraphShown);

  // The white frame round the screen.
  for (auto [x, y] : {std::pair{0, 0}, {639, 0}, {0, 349}, {639, 349}, {320, 0}, {0, 200}})
    EXPECT_EQ(fb.At(x, y), 15) << x << "," << y;

  // Shape-1 points (295, 174) and (343, 174) as circles; fitted points 12
  // pixels higher as blocks; residual lines between them.
  for (int sx : {295, 343}) {
    EXPECT_EQ(fb.At(sx + 2, 174), p.PenCircle) << sx;
    EXPECT_EQ(fb.At(sx, 174 + 2), p.PenCircle) << sx;
    EXPECT_EQ(fb.At(sx, 174), p.PenResidual) << sx;  // the circle leaves its centre to the vector
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) EXPECT_EQ(fb.At(sx + dx, 162 + dy), p.PenBlock) << sx;
    EXPECT_EQ(fb.At(sx, 168), p.PenResidual) << sx;
  }

  // The caption, in the circle pen the last point set left set. Metrics:
  // rho 1, both residual figures 1.
  for (auto [x, y, len] : {std::tuple{5, 5, 20}, {352, 5, 34}, {5, 15, 20}, {450, 15, 22}}) {
    EXPECT_EQ(test::ColoursIn(fb, x, y - 4, x + 8 * len - 1, y + 3), std::set<int>{p.PenCircle})
        << x << "," << y;
  }
  EXPECT_TRUE(test::ColoursIn(fb, 1, 9, 4, 20).empty());  // nothing left of the texts
  EXPECT_DOUBLE_EQ(ws.fit.Scale, 1.0);
  EXPECT_DOUBLE_EQ(ws.fit.AvRelLength, 1.0);
}

TEST(PlotCommand, ResidualStarFromTheOriginAndBatchLabel) {
  PairFixture f;
  Workspace& ws = *f.m.ws;
  ws.command.CommandKey = 'a';
  ws.view.CX = ws.view.CY = 0;
  ws.cursor.pairCount = 10;
  ws.cursor.pairOffset = 1;
  PlotCommand(ws, 'a');
  const Framebuffer& fb = f.m.graph.framebuffer();
  // Both vectors are (0, 1): one line from (319, 174) up to (319, 162).
  for (int y = 162; y <= 174; ++y) EXPECT_EQ(fb.At(319, y), ws.pens.PenResidual) << y;
  // After the star the caption is in the residual pen, and so is the label.
  EXPECT_EQ(test::ColoursIn(fb, 5, 1, 100, 8), std::set<int>{ws.pens.PenResidual});
  EXPECT_EQ(test::ColoursIn(fb, 250, 11, 250 + 8 * 11 - 1, 18), std::set<int>{ws.pens.PenResidual});
  EXPECT_EQ(ws.display.CurrentPen, ws.pens.PenCircle);
}

TEST(PlotCommand, OverlaysOnlyWhileAPlotIsShown) {
  PairFixture f;
  Workspace& ws = *f.m.ws;
  OpenPlotPage(ws);
  ws.command.GraphShown = false;
  for (char key : std::string("DEPQVv")) PlotCommand(ws, key);
  EXPECT_TRUE(test::ColoursIn(f.m.graph.framebuffer(), 1, 1, 638, 348).empty());
  ws.command.GraphShown = true;
  PlotCommand(ws, 'P');
  EXPECT_EQ(f.m.graph.framebuffer().At(297, 174), ws.pens.PenCircle);
  PlotCommand(ws, 'V');
  EXPECT_EQ(f.m.graph.framebuffer().At(295, 168), ws.pens.PenResidual);
}

TEST(LabelShape2, NameInAClearedBoxBottomRight) {
  test::TestMachine m;
  Workspace& ws = *m.ws;
  OpenPlotPage(ws);
  m.graph.SetColor(5);
  m.graph.Line(470, 340, 638, 340);  // something to clear
  ws.names.Name2 = "SHAPE2";
  m.graph.SetColor(13);
  LabelShape2(ws, ws.names.Name2);
  const Framebuffer& fb = m.graph.framebuffer();
  // Box from (479, 337) to (638, 348): the old line gone inside it.
  EXPECT_EQ(fb.At(470, 340), 5);
  EXPECT_EQ(test::CountColour(fb, 479, 337, 638, 348, 5), 0);
  EXPECT_EQ(test::ColoursIn(fb, 479, 337, 479 + 47, 344), std::set<int>{13});
  ViewPortType vp = m.graph.GetViewSettings();
  EXPECT_EQ(vp.x1, 0);
  EXPECT_EQ(vp.y2, 349);
}

}  // namespace
}  // namespace tl
