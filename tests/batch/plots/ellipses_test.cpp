#include "batch/plots/ellipses.h"

#include <gtest/gtest.h>

#include <cmath>

#include "graphics/display_setup.h"
#include "multivariate/group_stats.h"
#include "multivariate/landmark_eigen.h"
#include "batch/plots/plot_pixels.h"
#include "support/test_machine.h"

namespace tl {
namespace {

using test::CountAround;
using test::Mapped;
using test::Pixel;

// Landmark 1 at (20, 20) with vx = vy = 3, c = 1 (lambda 4 and 2 at 45
// degrees); landmark 2 at (10, 10) never moves. The view is the start view
// on a 640 x 350 screen: (20, 20) is pixel (319, 174), 12 pixels a unit.
class LandmarkFigures : public ::testing::Test {
 protected:
  LandmarkFigures() : ws(*tm.ws) {
    ws.shapes.N = 2;
    stats.count = 6;
    stats.landmarks[1] = {20, 20, 3, 3, 1};
    stats.landmarks[2] = {10, 10, 0, 0, 0};
    ws.view.MidX = 319;
    ws.view.MidY = 174;
    OpenPlotPage(ws);
  }
  // The point at distance h from landmark 1 along the direction (dx, dy).
  Pixel Along(double dx, double dy, double h) {
    double r = h / std::hypot(dx, dy);
    return Mapped(ws, 20 + dx * r, 20 + dy * r);
  }
  int At(Pixel p) { return tm.graph.GetPixel(p.x, p.y); }
  void Draw(bool axes, bool ellipses, int ellipsePen) {
    DrawLandmarkFigures(ws, FiguresOf(stats.landmarks, ws.shapes.N, stats.count, ws.cursor.sePlot, axes, ellipses),
                        ellipsePen);
  }

  test::TestMachine tm;
  Workspace& ws;
  BatchStatistics stats;
};

TEST_F(LandmarkFigures, PrincipalAxesAt45Degrees) {
  Draw(true, false, 0);
  EXPECT_EQ(ws.display.CurrentPen, ws.pens.PenResidual);
  double cF = DispersionFactor(6, 1, FQuantile95(5));
  int pen = ws.pens.PenResidual;
  EXPECT_EQ(At({319, 174}), pen);
  for (double sign : {1.0, -1.0}) {
    EXPECT_EQ(At(Along(sign, sign, std::sqrt(4 * cF))), pen);    // major axis ends
    EXPECT_EQ(At(Along(-sign, sign, std::sqrt(2 * cF))), pen);   // minor axis ends
  }
  // Nothing beyond the ends, nothing off the axes, nothing at the still landmark.
  EXPECT_EQ(CountAround(tm.graph, Along(1, 1, std::sqrt(4 * cF) + 1.5), 1), 0);
  EXPECT_EQ(CountAround(tm.graph, Along(1, 0, 2), 1), 0);
  EXPECT_EQ(CountAround(tm.graph, Mapped(ws, 10, 10), 3), 0);
}

TEST_F(LandmarkFigures, EllipseThroughTheEndsOfItsAxes) {
  Draw(false, true, 14);
  double cF = DispersionFactor(6, 1, FQuantile95(4));
  for (double sign : {1.0, -1.0}) {
    EXPECT_EQ(At(Along(sign, sign, std::sqrt(4 * cF))), 14);
    EXPECT_EQ(At(Along(-sign, sign, std::sqrt(2 * cF))), 14);
  }
  EXPECT_EQ(CountAround(tm.graph, {319, 174}, 5), 0);  // hollow
  EXPECT_EQ(CountAround(tm.graph, Mapped(ws, 10, 10), 3), 0);
}

TEST_F(LandmarkFigures, StandardErrorsShrinkTheFigures) {
  ws.cursor.sePlot = true;
  Draw(false, true, 3);
  double cF = DispersionFactor(6, 6, FQuantile95(4));
  EXPECT_EQ(At(Along(1, 1, std::sqrt(4 * cF))), 3);
  EXPECT_EQ(At(Along(1, 1, std::sqrt(4 * DispersionFactor(6, 1, FQuantile95(4))))), 0);
}

TEST_F(LandmarkFigures, TooFewShapesDrawNothing) {
  stats.count = 5;  // axes need six shapes, ellipses three
  Draw(true, false, 0);
  EXPECT_EQ(At({319, 174}), 0);
  Draw(false, true, 14);
  EXPECT_EQ(At(Along(1, 1, std::sqrt(4 * DispersionFactor(5, 1, FQuantile95(3))))), 14);
  OpenPlotPage(ws);
  stats.count = 2;
  Draw(false, true, 14);
  EXPECT_EQ(ws.display.CurrentPen, 14);
  EXPECT_EQ(test::CountColour(tm.graph, 1, 1, 638, 348), 0);
}

TEST_F(LandmarkFigures, AxisParallelFiguresWhenTheCovarianceIsZero) {
  stats.landmarks[1].vx = 1, stats.landmarks[1].vy = 4, stats.landmarks[1].c = 0;
  Draw(true, false, 0);
  double cF = DispersionFactor(6, 1, FQuantile95(5));
  EXPECT_EQ(At(Along(0, 1, std::sqrt(4 * cF))), ws.pens.PenResidual);
  EXPECT_EQ(At(Along(1, 0, std::sqrt(1 * cF))), ws.pens.PenResidual);
  EXPECT_EQ(At(Along(1, 1, 2)), 0);
}

}  // namespace
}  // namespace tl
