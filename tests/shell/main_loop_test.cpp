/*
 * Sends single keys to MainCommand on a fresh TestMachine and checks what they leave in the
 * Workspace or on the console. Keys that ask questions take their answers from the string given to
 * the TestMachine, so its lines must stand in the order in which they are read. Shape points count
 * from 1, and index 0 is filler.
 */
#include "shell/main_loop.h"

#include <gtest/gtest.h>

#include "base/real48.h"
#include "support/test_machine.h"

namespace tl {
namespace {

TEST(MainCommand, HPlotToggle) {
  test::TestMachine m;
  // The stray values 5 and 0 also land on 1, so a plain 3 - n, which gives -2 and 3 for them,
  // would not do.
  for (auto [before, after] : {std::pair{1, 2}, {2, 1}, {5, 1}, {0, 1}}) {
    m.ws->command.HPlotFactor = before;
    MainCommand(*m.ws, 'c');
    EXPECT_EQ(m.ws->command.HPlotFactor, after) << before;
  }
}

TEST(MainCommand, NineExchangesBothShapesAndResetsTheFit) {
  test::TestMachine m;
  Workspace& ws = *m.ws;
  ws.shapes.N = 2;
  ws.shapes.NXA = 1;
  ws.shapes.NUA = 1;
  ws.shapes.XY.X = {0, 1, 2};
  ws.shapes.XY.Y = {0, 3, 4};
  ws.shapes.XA.X[1] = 5;
  ws.shapes.XA.Y[1] = 6;
  ws.shapes.UV.X = {0, 7, 8};
  ws.shapes.UV.Y = {0, 9, 10};
  ws.shapes.UA.X[1] = 11;
  ws.shapes.UA.Y[1] = 12;
  ws.fit.transform = Transform{1, 1, 2, 0};
  MainCommand(ws, '9');
  EXPECT_EQ(ws.shapes.XY.X[2], 4);
  EXPECT_EQ(ws.shapes.XY.Y[2], 2);
  EXPECT_EQ(ws.shapes.XA.X[1], 6);
  EXPECT_EQ(ws.shapes.UV.X[1], 9);
  EXPECT_EQ(ws.shapes.UA.Y[1], 11);
  EXPECT_EQ(ws.fit.transform.a, 1);
  EXPECT_EQ(ws.fit.transform.tx, 0);
  // The fitted copy must be made after the exchange: UV point 2 was (8, 10), so its x is now 10,
  // and the identity carries it over unchanged.
  EXPECT_EQ(ws.shapes.FitUV.X[2], 10);
  EXPECT_EQ(ws.shapes.FitUA.X[1], 12);
  EXPECT_TRUE(test::ReadWholeFile("dum-2").empty());  // nothing stored
}

TEST(MainCommand, RAsksForTheViewSettingsThenShowsTheMenu) {
  test::TestMachine m("2\n30\n0.5\n");
  MainCommand(*m.ws, 'R');
  EXPECT_EQ(m.ws->view.Mag, 30);
  const std::string text = m.display.ConsoleText();
  const size_t rotation = text.find("New rotation  0.50\n");
  // Has to stop the test on failure, because the position is where the next search starts.
  ASSERT_NE(rotation, std::string::npos) << text;
  EXPECT_NE(text.find("MAIN MENU", rotation), std::string::npos) << text;
}

TEST(MainCommand, ShapeInputAcrossLinesAndFitReset) {
  // B: the name, K, the count, then x and y of one point on two lines.
  test::TestMachine m("t2\nK\n1\n3\n4 ignored\n");
  Workspace& ws = *m.ws;
  ws.fit.transform = Transform{5, 5, 2, 1};
  MainCommand(ws, 'B');
  EXPECT_EQ(ws.names.Name2, "t2");
  EXPECT_EQ(ws.shapes.N, 1);
  EXPECT_EQ(ws.shapes.UV.X[1], 3);
  EXPECT_EQ(ws.shapes.UV.Y[1], 4);
  EXPECT_EQ(ws.shapes.FitUV.X[1], 3);  // reset to the identity and applied
  EXPECT_EQ(ws.command.CommandKey, 'K');
}

TEST(MainCommand, ShapeInputRoundsTypedRealsToShapeFilePrecision) {
  // D reads no name first, unlike B, and here takes both coordinates from one line.
  test::TestMachine m("K\n1\n0.1 0.2\n");
  MainCommand(*m.ws, 'D');
  EXPECT_EQ(m.ws->shapes.NXA, 1);
  EXPECT_EQ(m.ws->shapes.XA.X[1], RoundToReal48(0.1));
  EXPECT_EQ(m.ws->shapes.XA.Y[1], RoundToReal48(0.2));
}

}  // namespace
}  // namespace tl
