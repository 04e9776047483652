/*
 * Fills a Workspace with values unlike the start values, calls Initialize once, and checks which
 * fields are reset and which keep what they held. N, for example, goes in as 5 and must come out
 * as 0, so a skipped reset shows up. The TestMachine owns both the Workspace and the fake display,
 * which lets the last check read the menu text that Initialize printed.
 */
#include "shell/initialize.h"

#include <gtest/gtest.h>

#include <numbers>

#include "support/test_machine.h"
#include "workspace/workspace.h"

namespace tl {
namespace {

TEST(Initialize, SetsTheStartValuesAndKeepsTheData) {
  test::TestMachine m;
  Workspace& ws = *m.ws;
  ws.shapes.N = 5;
  ws.shapes.NXA = 2;
  ws.shapes.NUA = 3;
  // Point 4 lies inside the 5 points set above. After the reset N is 0 but the coordinate must
  // still be 7.5: the counts are cleared, the arrays are not.
  ws.shapes.XY.X[4] = 7.5;
  ws.fit.transform = Transform{1, 2, 3, 4};
  ws.fit.Scale = 0.5;
  ws.command.CommandKey = 'q';
  ws.names.SvdName = "a.svd";
  ws.fit.FitMode = FitType::kRobust;
  ws.names.Name1 = "x";
  ws.view = ViewState{1, 2, 3, 4, 5};
  ws.command.GroupPlot = true;
  ws.command.DiscriminantMode = true;
  ws.command.DefaultCommand = Command::kDiscriminant;
  ws.command.HPlotFactor = 2;
  ws.names.SearchImage = "*.svd";
  ws.command.pendingKey = 'x';
  ws.command.GraphShown = true;
  ws.cursor.autoCenter = false;
  ws.cursor.plotType = 5;
  ws.sums.batchCount = 9;
  ws.groups.groupSwitch[13].symb = false;
  // The contents stay unset because the later check compares the pointer alone; an equal address
  // shows the block was neither released nor replaced.
  ws.batch.groupScore.reset(new double[kMaxGroups * kMaxListFiles]);
  const double* block = ws.batch.groupScore.get();

  Initialize(ws);

  EXPECT_EQ(ws.shapes.N, 0);
  EXPECT_EQ(ws.shapes.NXA, 0);
  EXPECT_EQ(ws.shapes.NUA, 0);
  EXPECT_EQ(ws.view.CX, 20.0);
  EXPECT_EQ(ws.view.CY, 20.0);
  EXPECT_EQ(ws.view.Asp, 1.0);
  EXPECT_EQ(ws.view.Mag, 12.0);
  EXPECT_DOUBLE_EQ(ws.view.dRot, std::numbers::pi / 32);
  EXPECT_EQ(ws.fit.FitMode, FitType::kNone);
  EXPECT_EQ(ws.names.Name1, "dum-1");
  EXPECT_EQ(ws.names.Name2, "dum-2");
  EXPECT_EQ(ws.names.SearchImage, "*.*");
  EXPECT_EQ(ws.display.ColourLetters[0], 'B');
  EXPECT_EQ(ws.display.ColourLetters[1], 'G');
  EXPECT_EQ(ws.display.CurrentPen, 2);
  EXPECT_EQ(ws.command.HPlotFactor, 1);
  EXPECT_FALSE(ws.command.GroupPlot);
  EXPECT_FALSE(ws.command.DiscriminantMode);
  EXPECT_EQ(ws.command.DefaultCommand, Command::kPairPlot);
  EXPECT_EQ(ws.command.pendingKey, 'a');
  EXPECT_FALSE(ws.command.GraphShown);
  EXPECT_TRUE(ws.cursor.autoCenter);
  EXPECT_EQ(ws.cursor.plotType, 1);
  EXPECT_EQ(ws.sums.batchCount, 0);
  EXPECT_TRUE(ws.groups.groupSwitch[13].symb);
  // Untouched: data, the fit, the other names, the command key, the block.
  EXPECT_EQ(ws.shapes.XY.X[4], 7.5);
  EXPECT_EQ(ws.fit.transform.tx, 1);
  EXPECT_EQ(ws.fit.transform.b, 4);
  EXPECT_EQ(ws.fit.Scale, 0.5);
  EXPECT_EQ(ws.command.CommandKey, 'q');
  EXPECT_EQ(ws.names.SvdName, "a.svd");
  EXPECT_EQ(ws.batch.groupScore.get(), block);
  // It ends by showing the main menu.
  EXPECT_NE(m.display.ConsoleText().find("MAIN MENU"), std::string::npos);
}

}  // namespace
}  // namespace tl
