#include "shapes/point_editing.h"

#include <gtest/gtest.h>

#include "support/test_machine.h"

namespace tl {
namespace {

TEST(ScaleShape, ScalesLandmarksAndAccentsOnly) {
  test::TestMachine m;
  Workspace& ws = *m.ws;
  ws.shapes.N = 2;
  PointSet pts, acc;
  pts.X = {0, 2, 4, 6};
  pts.Y = {0, -2, 8, 10};
  acc.X[1] = 3;
  acc.Y[1] = 5;
  acc.X[2] = 7;
  ScaleShape(ws.pc.console, 0.5, 2, ws.shapes.N, 1, pts, acc);
  EXPECT_EQ(pts.X[1], 1);
  EXPECT_EQ(pts.Y[2], 4);
  EXPECT_EQ(pts.X[3], 6);  // beyond N
  EXPECT_EQ(acc.X[1], 1.5);
  EXPECT_EQ(acc.Y[1], 2.5);
  EXPECT_EQ(acc.X[2], 7);  // beyond the accent count
  EXPECT_EQ(m.display.ConsoleBytes(), "");  // a factor other than 1 asks nothing
}

TEST(ScaleShape, AsksForTheFactorWhenItIsOneAndDropsTheRestOfTheLine) {
  test::TestMachine m("2.5 Z\nnext\n");
  Workspace& ws = *m.ws;
  ws.shapes.N = 1;
  PointSet pts, acc;
  pts.X[1] = 2;
  ScaleShape(ws.pc.console, 1.0, 2, ws.shapes.N, 0, pts, acc);
  EXPECT_EQ(pts.X[1], 5);
  std::string text = m.display.ConsoleText();
  EXPECT_NE(text.find("current unit multiplier for shape-2:  1.0000000000E+00\n"), std::string::npos)
      << text;
  EXPECT_NE(text.find("new multiplier for shape-1: \n"), std::string::npos);
  // What followed the factor is not left for the next command.
  EXPECT_EQ(m.console.ReadLine(), "next");
}

}  // namespace
}  // namespace tl
