#include "batch/plots/batch_plots.h"

#include <gtest/gtest.h>

#include "batch/batch_run.h"
#include "batch/discriminant.h"
#include "graphics/display_setup.h"
#include "multivariate/discriminant_scores.h"
#include "platform/console/keys.h"
#include "platform/pictures/picture_files.h"
#include "batch/plots/plot_pixels.h"
#include "support/numbered_name.h"
#include "support/test_machine.h"
#include "support/vector_check.h"

namespace tl {
namespace {

using test::CountAround;
using test::CountColour;
using test::Mapped;
using test::Numbered;
using test::Pixel;

// A stored batch on a 640 x 350 screen: six files in two groups (1-3 with
// reference 1, 4-6 with reference 4), range-2 = 1..6, with metrics and
// discriminant scores filled in by hand.
// A batch plot key as the stats menu takes it: the handler, then the replay
// of the default command that it asks for.
KeyResult Press(Workspace& ws, int scan) {
  KeyResult result = BatchPlotKey(ws, scan);
  if (result == KeyResult::kReplot) ReplotDefault(ws);
  return result;
}

class BatchPlots : public ::testing::Test {
 protected:
  BatchPlots() : ws(*tm.ws), g(tm.graph) {
    ws.batch.groupScore = std::make_unique<double[]>(kMaxGroups * kMaxListFiles);
    ws.cursor.range2 = {1, 6};
    ws.groups.groupsDefined = ws.groups.groupCount = 2;
    ws.groups.groupRange[1] = {1, 3, 1};
    ws.groups.groupRange[2] = {4, 6, 4};
    for (int i = 1; i <= 6; ++i) {
      ws.batch.fnam[i] = Numbered("F", i);
      ws.batch.id[i] = i;
      ws.batch.rho[i] = 1 + 0.1 * i;
      ws.batch.StoreMetrics(i, 0.05 * i, 0.3 - 0.04 * i);  // 0.05 .. 0.30 and 0.26 .. 0.06
      ws.batch.vavgFirst[i] = 2 * i;
      ws.batch.vrmsFirst[i] = 10 - i;
      ws.batch.Score(1, i) = i <= 3 ? 2.0 : -1.0;
      ws.batch.Score(2, i) = i <= 3 ? 0.5 : 1.5 + 0.1 * i;
      ws.batch.fileGroup[i] = i <= 3 ? 1 : 2;
    }
    ws.view.MidX = 319;
    ws.view.MidY = 174;
    ws.command.GraphShown = true;
  }
  int At(Pixel p) { return g.GetPixel(p.x, p.y); }

  test::TestMachine tm;
  Workspace& ws;
  Graph& g;
};

TEST_F(BatchPlots, ScaleToColumnsFillsTheScreen) {
  ScaleToColumns(ws, ws.batch.metrics.second, ws.batch.metrics.first);
  EXPECT_DOUBLE_EQ(ws.xmin, 0.06);
  EXPECT_DOUBLE_EQ(ws.xmax, 0.26);
  EXPECT_EQ(ws.view.MidY, 184);
  // The x extent spans 96 % of the width, the y extent 86.4 % of the height.
  EXPECT_EQ(Mapped(ws, 0.06, 0.05).x, 319 - 306);
  EXPECT_EQ(Mapped(ws, 0.26, 0.05).x, 319 + 306);
  EXPECT_NEAR(Mapped(ws, 0.1, 0.30).y, 184 - 0.432 * 349, 1);
  // One file: an extent of 1 around each value.
  ws.cursor.range2 = {2, 2};
  ScaleToColumns(ws, ws.batch.metrics.second, ws.batch.metrics.first);
  EXPECT_DOUBLE_EQ(ws.xmin, 0.22 - 0.5);
  EXPECT_DOUBLE_EQ(ws.ymax, 0.1 + 0.5);
  EXPECT_DOUBLE_EQ(ws.view.CX, 0.22);
  EXPECT_DOUBLE_EQ(ws.view.Mag, 319 * 1.92);
}

TEST_F(BatchPlots, Type1GridLabelsAndSeries) {
  for (int hpf : {1, 2}) {
    ws.command.HPlotFactor = hpf;
    PlotBatch(ws, 1, 2, 1);
    EXPECT_EQ(ws.view.CX, 300);
    EXPECT_EQ(ws.view.CY, hpf);
    // Dotted horizontal lines at 0 .. 2 HPlotFactor from x = 0 to 600.
    for (int i = 0; i <= 2 * hpf; ++i) {
      Pixel left = Mapped(ws, 0, i), right = Mapped(ws, 600, i);
      int lit = CountColour(g, left.x, left.y, right.x, right.y);
      EXPECT_GT(lit, 150) << i;
      EXPECT_LT(lit, 550) << i;  // dotted, not solid
      EXPECT_GT(CountColour(g, left.x - 10, left.y - 4, left.x - 3, left.y + 3), 0);  // label
    }
    EXPECT_EQ(CountColour(g, 1, Mapped(ws, 0, 2 * hpf + 0.4).y, 638, Mapped(ws, 0, 2 * hpf + 0.4).y), 0);
  }
  // Vertical lines every 50 list numbers, one pixel in eight (pattern 8080).
  Pixel top = Mapped(ws, 100, 2.05 * ws.view.CY), bottom = Mapped(ws, 100, 0);
  int lit = CountColour(g, top.x, top.y, bottom.x, bottom.y);
  EXPECT_GT(lit, (bottom.y - top.y + 1) / 10);  // crossings with the grid add a few
  EXPECT_LT(lit, (bottom.y - top.y + 1) / 6);
  // rho joined by lines in PenAccent1; vavg marked by circles.
  Pixel r3 = Mapped(ws, 3, ws.batch.rho[3]);
  EXPECT_EQ(At(r3), ws.pens.PenAccent1);
  Pixel v6 = Mapped(ws, 6, ws.batch.metrics.first[6]);
  EXPECT_EQ(g.GetPixel(v6.x + 2, v6.y), ws.pens.PenCircle);
  Pixel w6 = Mapped(ws, 6, ws.batch.metrics.second[6]);
  EXPECT_EQ(At(w6), ws.pens.PenBlock);
}

TEST_F(BatchPlots, Type3DiagonalTicksAndAxisTitles) {
  ws.command.HPlotFactor = 1;
  // xmax 0.3: ticks every 0.1, four beyond zero; the origin inside the plot.
  double x[] = {0.3, -0.15, 0.1, 0.2, 0.0, 0.15}, y[] = {0.25, -0.15, 0.3, 0.05, 0.2, 0.1};
  for (int i = 1; i <= 6; ++i) ws.batch.StoreMetrics(i, y[i - 1], x[i - 1]);
  ScaleToColumns(ws, ws.batch.metrics.second, ws.batch.metrics.first);
  PlotBatch(ws, 1, 2, 3);
  for (int i = 1; i <= 3; ++i) {  // the fourth tick lies beyond the data, off the plot
    Pixel y = Mapped(ws, 0, 0.1 * i), x = Mapped(ws, 0.1 * i, 0);
    EXPECT_EQ(g.GetPixel(y.x + 2, y.y), ws.pens.PenPlus) << "y tick " << i;
    EXPECT_EQ(g.GetPixel(x.x, x.y + 2), ws.pens.PenPlus) << "x tick " << i;
    EXPECT_GT(CountColour(g, y.x - 32, y.y - 4, y.x - 8, y.y + 4, ws.pens.PenLegend), 0);
    EXPECT_GT(CountColour(g, x.x - 12, x.y + 11, x.x + 12, x.y + 19, ws.pens.PenLegend), 0);
  }
  // The diagonal, the vertical title beside tick 2 and the title under it.
  Pixel d = Mapped(ws, 0.25, 0.25);
  EXPECT_GT(CountAround(g, d, 1), 0);
  Pixel t2 = Mapped(ws, 0, 0.2);
  EXPECT_GT(CountColour(g, t2.x - 50, t2.y - 45, t2.x - 40, t2.y + 4, ws.pens.PenLegend), 0);
  Pixel x2 = Mapped(ws, 0.2, 0);
  EXPECT_GT(CountColour(g, x2.x - 20, x2.y + 23, x2.x + 20, x2.y + 31, ws.pens.PenLegend), 0);
  // Each group in its own symbol: group 1 circles, group 2 blocks.
  Pixel f1 = Mapped(ws, ws.batch.metrics.second[2], ws.batch.metrics.first[2]);
  EXPECT_EQ(g.GetPixel(f1.x + 2, f1.y), ws.pens.PenCircle);
  Pixel f4 = Mapped(ws, ws.batch.metrics.second[4], ws.batch.metrics.first[4]);
  EXPECT_EQ(At(f4), ws.pens.PenBlock);
}

TEST_F(BatchPlots, Type4CrossHairLegendAndCaption) {
  ws.command.CommandKey = 's';
  ws.names.Name1 = "REF";
  ScaleToColumns(ws, ws.batch.metrics.second, ws.batch.metrics.first);
  PlotBatch(ws, 1, 2, 4);
  EXPECT_EQ(ws.command.LineBuffer, "SVD-1 vs SVD-2: REF");
  EXPECT_EQ(ws.batch.plotX[3], ws.batch.metrics.second[3]);
  Pixel c = Mapped(ws, (ws.xmin + ws.xmax) / 2, (ws.ymin + ws.ymax) / 2);
  EXPECT_EQ(At(c), ws.pens.PenLegend);
  EXPECT_EQ(At(Mapped(ws, (ws.xmin + ws.xmax) / 2, ws.ymin)), ws.pens.PenLegend);
  EXPECT_EQ(At(Mapped(ws, ws.xmax, (ws.ymin + ws.ymax) / 2)), ws.pens.PenLegend);
  // Caption centred at (310, 15): 19 characters of 8 pixels.
  EXPECT_GT(CountColour(g, 310 - 76, 11, 310 - 60, 19), 0);
  EXPECT_EQ(CountColour(g, 310 - 90, 11, 310 - 80, 19), 0);
  // Legend of seven to a row at the lower left: symbol, then ":  1-  3".
  EXPECT_EQ(g.GetPixel(6 + 2, 349 - 7), ws.pens.PenCircle);
  EXPECT_GT(CountColour(g, 11, 349 - 11, 11 + 63, 349 - 3, ws.pens.PenLegend), 0);
  EXPECT_EQ(g.GetPixel(6 + 93, 349 - 7), ws.pens.PenBlock);
  Pixel f2 = Mapped(ws, ws.batch.metrics.second[2], ws.batch.metrics.first[2]);
  EXPECT_EQ(g.GetPixel(f2.x + 2, f2.y), ws.pens.PenCircle);
  // A replay draws the discriminant caption.
  ws.command.CommandKey = 'H';
  PlotBatch(ws, 1, 2, 4);
  EXPECT_EQ(ws.command.LineBuffer, "discriminant function on: REF");
}

TEST_F(BatchPlots, Types5And6TwoModels) {
  ws.fit.FitMode = FitType::kLeastSquares;
  ws.names.Name1 = "M2";
  ws.firstModelName = "M1";
  ASSERT_EQ(Press(ws, key::kCtrlF3), KeyResult::kReplot);
  EXPECT_EQ(ws.cursor.plotType, 5);
  EXPECT_EQ(ws.command.DefaultCommand, Command::kBatchPlot);
  EXPECT_EQ(ws.command.LineBuffer, "Least Sq: Avg-RLs M2 vs M1  14:5:9 3/7/1994");
  EXPECT_EQ(ws.batch.plotY[4], ws.batch.vavgFirst[4]);
  Pixel f4 = Mapped(ws, ws.batch.metrics.first[4], ws.batch.vavgFirst[4]);
  EXPECT_EQ(At(f4), ws.pens.PenBlock);
  ASSERT_EQ(Press(ws, key::kCtrlF4), KeyResult::kReplot);
  EXPECT_EQ(ws.cursor.plotType, 6);
  EXPECT_EQ(ws.command.LineBuffer, "Least Sq: Rms-RLs M2 vs M1  14:5:9 3/7/1994");
  Pixel f1 = Mapped(ws, ws.batch.metrics.second[1], ws.batch.vrmsFirst[1]);
  EXPECT_EQ(g.GetPixel(f1.x + 2, f1.y), ws.pens.PenCircle);
}

TEST_F(BatchPlots, Type7ProfilesOfAllGroups) {
  ClassifyFiles(ws);
  EXPECT_DOUBLE_EQ(ws.xmin, 1);
  EXPECT_DOUBLE_EQ(ws.xmax, 2);
  EXPECT_DOUBLE_EQ(ws.ymin, -1);
  EXPECT_DOUBLE_EQ(ws.ymax, 2.1);
  ws.display.CurrentPen = 8;  // as a batch run leaves it: dark grey
  ASSERT_EQ(Press(ws, key::kAltU), KeyResult::kDone);
  EXPECT_EQ(ws.cursor.plotType, 7);
  // Dotted group lines with their numbers below.
  for (int p = 1; p <= 2; ++p) {
    Pixel top = Mapped(ws, p, ws.ymax), bottom = Mapped(ws, p, ws.ymin);
    int lit = CountColour(g, top.x, top.y, top.x, bottom.y);  // one in eight, and crossings
    EXPECT_GT(lit, (bottom.y - top.y) / 10);
    EXPECT_LT(lit, (bottom.y - top.y) / 6);
    // Its digit in white, the colour of the frame, whatever the pen.
    const int digit = CountColour(g, bottom.x + 3, bottom.y + 5, bottom.x + 10, bottom.y + 12);
    EXPECT_GT(digit, 0);
    EXPECT_EQ(CountColour(g, bottom.x + 3, bottom.y + 5, bottom.x + 10, bottom.y + 12, kFramePen), digit);
  }
  // File 5: from (1, -1) to (2, 2.0) in pen 2 with group 2's blocks.
  Pixel a = Mapped(ws, 1, -1), b = Mapped(ws, 2, 2.0), mid = Mapped(ws, 1.5, 0.5);
  EXPECT_EQ(g.GetPixel(a.x - 1, a.y + 1), ws.pens.PenBlock);
  EXPECT_EQ(At(b), ws.pens.PenBlock);
  EXPECT_GT(CountAround(g, mid, 1, 2), 0);
  // File 1: circles of group 1 at (1, 2) and (2, 0.5).
  EXPECT_EQ(g.GetPixel(Mapped(ws, 1, 2).x, Mapped(ws, 1, 2).y - 2), ws.pens.PenCircle);
  EXPECT_EQ(g.GetPixel(Mapped(ws, 2, 0.5).x, Mapped(ws, 2, 0.5).y - 2), ws.pens.PenCircle);
  // The caption: reference names of the groups drawn.
  EXPECT_GT(CountColour(g, 320 - 84, 11, 320 + 84, 19), 0);
}

// Each type also as SVG and PDF that draw what the screen shows, with
// its captions as text.
TEST_F(BatchPlots, EachTypeAlsoAsVectorGraphics) {
  ClassifyFiles(ws);
  for (int type = 1; type <= 8; ++type) {
    SCOPED_TRACE(type);
    PlotBatch(ws, 1, 2, type);
    std::string error;
    ASSERT_EQ(WritePictureFiles(g.framebuffer(), "plot.png", false, &error).size(), 3u) << error;
    EXPECT_FALSE(test::ExpectVectorPicturesOf("plot.png").empty()) << "no caption as text";
  }
}

TEST_F(BatchPlots, Type7LeavesOutAGroupWithoutScores) {
  for (int i = 1; i <= 6; ++i) ws.batch.Score(1, i) = kNoScore;
  ClassifyFiles(ws);
  for (int i = 1; i <= 6; ++i) EXPECT_EQ(ws.batch.predGroup[i], 2);
  PlotBatch(ws, 1, 2, 7);
  Pixel a = Mapped(ws, 1, -1);
  EXPECT_EQ(CountAround(g, a, 2, ws.pens.PenBlock), 0);
  Pixel b = Mapped(ws, 2, 2.0);
  EXPECT_EQ(At(b), ws.pens.PenBlock);
}

TEST_F(BatchPlots, Type8OneFileAndTheMemberKeys) {
  ws.groups.groupRange[1] = {1, 12, 1};  // a group of twelve
  ws.cursor.range2 = {1, 12};
  for (int i = 7; i <= 12; ++i) {
    ws.batch.fnam[i] = Numbered("F", i);
    ws.batch.Score(1, i) = 1;
    ws.batch.Score(2, i) = 0;
  }
  ClassifyFiles(ws);
  ws.cursor.currentGroup = 1;
  ws.cursor.memberOffset = 1;
  ws.display.CurrentPen = 8;
  ASSERT_EQ(Press(ws, key::kAltK), KeyResult::kDone);  // the third file of twelve
  EXPECT_EQ(ws.cursor.plotType, 8);
  EXPECT_EQ(ws.cursor.memberOffset, 2);
  EXPECT_EQ(ws.cursor.groupFirst, 3);
  // "F3" centred at (320, 5); "  3 of  12" from x = 530.
  EXPECT_GT(CountColour(g, 312, 1, 327, 9), 0);
  EXPECT_EQ(CountColour(g, 300, 1, 310, 9), 0);
  EXPECT_GT(CountColour(g, 530 + 16, 11, 530 + 23, 19), 0);  // "3"
  EXPECT_EQ(CountColour(g, 530, 11, 530 + 15, 19), 0);       // two blanks
  EXPECT_GT(CountColour(g, 530 + 64, 11, 530 + 79, 19), 0);  // "12"
  // Both in white, the colour of the frame.
  EXPECT_EQ(CountColour(g, 312, 1, 327, 9, kFramePen), CountColour(g, 312, 1, 327, 9));
  EXPECT_EQ(CountColour(g, 530, 11, 530 + 79, 19, kFramePen), CountColour(g, 530, 11, 530 + 79, 19));
  // Only file 3 is drawn: circles at (1, 2) and (2, 0.5); none of group 2.
  EXPECT_EQ(g.GetPixel(Mapped(ws, 2, 0.5).x + 2, Mapped(ws, 2, 0.5).y), ws.pens.PenCircle);
  EXPECT_EQ(CountAround(g, Mapped(ws, 1, -1), 2, ws.pens.PenBlock), 0);
  // Alt-K on the last file wraps to the first; Alt-L on the first goes to the last.
  ws.cursor.memberOffset = 11;
  Press(ws, key::kAltK);
  EXPECT_EQ(ws.cursor.memberOffset, 0);
  Press(ws, key::kAltL);
  EXPECT_EQ(ws.cursor.memberOffset, 11);
  Press(ws, key::kAltL);
  EXPECT_EQ(ws.cursor.memberOffset, 10);
}

TEST_F(BatchPlots, GroupKeysWrapAndEmptyGroupsAreIgnored) {
  ws.cursor.plotType = 7;
  ws.cursor.currentGroup = 2;
  Press(ws, key::kAltI);
  EXPECT_EQ(ws.cursor.currentGroup, 1);
  ws.cursor.memberOffset = 2;
  Press(ws, key::kAltJ);
  EXPECT_EQ(ws.cursor.currentGroup, 2);
  EXPECT_EQ(ws.cursor.memberOffset, 0);
  Press(ws, key::kAltJ);
  EXPECT_EQ(ws.cursor.currentGroup, 1);
  // An empty group: Alt-K and Alt-L do nothing.
  ws.groups.groupRange[1] = {5, 4, 1};
  ws.cursor.memberOffset = 0;
  uint64_t before = g.framebuffer().version;
  EXPECT_EQ(Press(ws, key::kAltK), KeyResult::kDone);
  EXPECT_EQ(Press(ws, key::kAltL), KeyResult::kDone);
  EXPECT_EQ(ws.cursor.plotType, 7);
  EXPECT_EQ(ws.cursor.memberOffset, 0);
  // No groups defined: Alt-I and Alt-J are ignored.
  ws.groups.groupsDefined = 0;
  EXPECT_EQ(Press(ws, key::kAltI), KeyResult::kDone);
  EXPECT_EQ(Press(ws, key::kAltJ), KeyResult::kDone);
  EXPECT_EQ(ws.cursor.currentGroup, 1);
  EXPECT_EQ(g.framebuffer().version, before);
  EXPECT_EQ(Press(ws, key::kAltA), KeyResult::kNotMine);
}

TEST_F(BatchPlots, CtrlF7TogglesTypes1And2) {
  ws.cursor.plotType = 1;
  Press(ws, key::kCtrlF7);
  EXPECT_EQ(ws.cursor.plotType, 2);
  EXPECT_DOUBLE_EQ(ws.xmin, 1.1);  // scaled to rho
  EXPECT_DOUBLE_EQ(ws.xmax, 1.6);
  Pixel f2 = Mapped(ws, ws.batch.rho[2], ws.batch.metrics.first[2]);
  EXPECT_EQ(g.GetPixel(f2.x + 2, f2.y), ws.pens.PenCircle);
  Press(ws, key::kCtrlF7);
  EXPECT_EQ(ws.cursor.plotType, 1);
  EXPECT_DOUBLE_EQ(ws.xmin, 1.1);  // type 1 keeps the extents and uses its own scale
  EXPECT_EQ(ws.view.CX, 300);
  Press(ws, key::kCtrlF8);
  EXPECT_EQ(ws.cursor.plotType, 3);
  Press(ws, key::kCtrlF9);
  EXPECT_EQ(ws.cursor.plotType, 4);
  EXPECT_EQ(ws.command.DefaultCommand, Command::kBatchPlot);
}

}  // namespace
}  // namespace tl
