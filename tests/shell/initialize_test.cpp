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
  ws.N = 5;
  ws.NXA = 2;
  ws.NUA = 3;
  ws.XY.X[4] = 7.5;
  ws.transform = Transform{1, 2, 3, 4};
  ws.Rho = 0.5;
  ws.CommandKey = 'q';
  ws.SvdName = "a.svd";
  ws.FitMode = "Robust fit";
  ws.Name1 = "x";
  ws.view = ViewState{1, 2, 3, 4, 5};
  ws.GroupPlot = true;
  ws.DiscriminantMode = true;
  ws.DefaultCommand = 'e';
  ws.HPlotFactor = 2;
  ws.SearchImage = "*.svd";
  ws.pendingKey = 'x';
  ws.GraphShown = true;
  ws.cursor.autoCenter = false;
  ws.cursor.plotType = 5;
  ws.sums.batchCount = 9;
  ws.groups.groupSwitch[13].symb = false;
  ws.batch.groupScore.reset(new double[kMaxGroups * kMaxListFiles]);
  const double* block = ws.batch.groupScore.get();

  Initialize(ws);

  EXPECT_EQ(ws.N, 0);
  EXPECT_EQ(ws.NXA, 0);
  EXPECT_EQ(ws.NUA, 0);
  EXPECT_EQ(ws.view.CX, 20.0);
  EXPECT_EQ(ws.view.CY, 20.0);
  EXPECT_EQ(ws.view.Asp, 1.0);
  EXPECT_EQ(ws.view.Mag, 12.0);
  EXPECT_DOUBLE_EQ(ws.view.dRot, std::numbers::pi / 32);
  EXPECT_EQ(ws.FitMode, "no type yet");
  EXPECT_EQ(ws.Name1, "dum-1");
  EXPECT_EQ(ws.Name2, "dum-2");
  EXPECT_EQ(ws.SearchImage, "*.*");
  EXPECT_EQ(ws.ColourLetters[0], 'B');
  EXPECT_EQ(ws.ColourLetters[1], 'G');
  EXPECT_EQ(ws.CurrentPen, 2);
  EXPECT_EQ(ws.HPlotFactor, 1);
  EXPECT_FALSE(ws.GroupPlot);
  EXPECT_FALSE(ws.DiscriminantMode);
  EXPECT_EQ(ws.DefaultCommand, 'A');
  EXPECT_EQ(ws.pendingKey, 'a');
  EXPECT_FALSE(ws.GraphShown);
  EXPECT_TRUE(ws.cursor.autoCenter);
  EXPECT_EQ(ws.cursor.plotType, 1);
  EXPECT_EQ(ws.sums.batchCount, 0);
  EXPECT_TRUE(ws.groups.groupSwitch[13].symb);
  // Untouched: data, the fit, the other names, the command key, the block.
  EXPECT_EQ(ws.XY.X[4], 7.5);
  EXPECT_EQ(ws.transform.tx, 1);
  EXPECT_EQ(ws.transform.b, 4);
  EXPECT_EQ(ws.Rho, 0.5);
  EXPECT_EQ(ws.CommandKey, 'q');
  EXPECT_EQ(ws.SvdName, "a.svd");
  EXPECT_EQ(ws.batch.groupScore.get(), block);
  // It ends by showing the main menu.
  EXPECT_NE(m.display.ConsoleText().find("MAIN MENU"), std::string::npos);
}

}  // namespace
}  // namespace tl
