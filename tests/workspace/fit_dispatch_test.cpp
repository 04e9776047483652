#include "workspace/fit_dispatch.h"

#include <gtest/gtest.h>

#include <cmath>

#include "shapes/shape_codec.h"
#include "support/test_machine.h"

namespace tl {
namespace {

// Shape-1 a triangle; shape-2 the same triangle halved and shifted, so the
// exact fit is a = 2, b = 0, tx = -6, ty = -8.
void LoadPair(Workspace& ws) {
  ws.N = 3;
  double xs[] = {0, 10, 0}, ys[] = {0, 0, 10};
  for (int i = 1; i <= 3; ++i) {
    ws.XY.X[i] = xs[i - 1];
    ws.XY.Y[i] = ys[i - 1];
    ws.UV.X[i] = xs[i - 1] / 2 + 3;
    ws.UV.Y[i] = ys[i - 1] / 2 + 4;
  }
  ws.NUA = 1;
  ws.UA.X[1] = 3;
  ws.UA.Y[1] = 4;
}

TEST(FitDispatch, ResetMakesTheFittedCopiesExactCopies) {
  test::TestMachine m;
  Workspace& ws = *m.ws;
  LoadPair(ws);
  ws.transform = Transform{1, 2, 3, 4};
  ResetTransform(ws);
  for (int i = 1; i <= 3; ++i) {
    EXPECT_EQ(ws.FitUV.X[i], ws.UV.X[i]);
    EXPECT_EQ(ws.FitUV.Y[i], ws.UV.Y[i]);
  }
  EXPECT_EQ(ws.FitUA.X[1], 3);
}

TEST(FitDispatch, LeastSquaresAppliesTheFit) {
  test::TestMachine m;
  Workspace& ws = *m.ws;
  LoadPair(ws);
  ASSERT_TRUE(LeastSquaresFit(ws));
  EXPECT_NEAR(ws.transform.a, 2, 1e-9);
  EXPECT_NEAR(ws.transform.tx, -6, 1e-9);
  EXPECT_NEAR(ws.FitUV.X[2], 10, 1e-9);
  EXPECT_NEAR(ws.FitUA.X[1], 0, 1e-9);  // the accent moves with the shape
}

TEST(FitDispatch, DegenerateShapeIsRefusedAndTheTransformStays) {
  for (int n : {0, 1, 3}) {
    test::TestMachine m;
    Workspace& ws = *m.ws;
    LoadPair(ws);
    ws.N = n;
    for (int i = 1; i <= 3; ++i) ws.UV.X[i] = ws.UV.Y[i] = 1;  // all on one point
    Transform before{1, 2, 3, 4};
    ws.transform = before;
    EXPECT_FALSE(LeastSquaresFit(ws)) << n;
    EXPECT_FALSE(RobustFit(ws)) << n;
    EXPECT_EQ(ws.transform.tx, before.tx);
    EXPECT_EQ(ws.transform.b, before.b);
    EXPECT_NE(m.display.ConsoleBytes(), "") << "no message for n = " << n;
  }
}

TEST(FitDispatch, ToggleFitMode) {
  test::TestMachine m;
  for (auto [before, after] : {std::pair{"no type yet", "Least Sq"},
                               {"Least Sq", "Robust fit"},
                               {"Robust fit", "Least Sq"}}) {
    m.ws->FitMode = before;
    ToggleFitMode(*m.ws);
    EXPECT_EQ(m.ws->FitMode, after);
  }
}

TEST(FitDispatch, FitShape2ReloadsFitsAndMeasures) {
  test::TestMachine m;
  Workspace& ws = *m.ws;
  LoadPair(ws);
  ShapeFileBytes file = EncodeShapeFile(ws.UV, 3, ws.UA, 1);
  std::ofstream("two", std::ios::binary)
      .write(reinterpret_cast<const char*>(file.data()), file.size());
  ws.Name2 = "two";
  ws.UV.X[1] = 99;  // reloaded from the file
  ws.CommandKey = 'x';
  ASSERT_TRUE(FitShape2(ws));
  EXPECT_EQ(ws.FitMode, "Least Sq");  // "no type yet" becomes "Least Sq"
  EXPECT_EQ(ws.UV.X[1], 3);
  EXPECT_NEAR(ws.AvRelLength, 0, 1e-9);
  EXPECT_NEAR(ws.Rho, 2, 1e-9);
  EXPECT_EQ(m.Printed(), "");  // only J and j print

  ws.FitMode = "Robust fit";
  ASSERT_TRUE(FitShape2(ws));
  EXPECT_EQ(ws.FitMode, "Robust fit");
  EXPECT_NEAR(ws.Rho, 2, 1e-9);

  ws.Name2 = "absent";
  EXPECT_THROW(FitShape2(ws), RunError);
}

TEST(FitDispatch, ResidualReportPrintsForJAndj) {
  test::TestMachine m;
  Workspace& ws = *m.ws;
  LoadPair(ws);
  ResetTransform(ws);
  ws.CommandKey = 'j';
  ResidualReport(ws);
  std::string row = m.Printed();
  EXPECT_EQ(row.substr(0, 3), "\x0F\r\n");
  EXPECT_NE(row.find("         dum-1 |         dum-2"), std::string::npos) << row;
  EXPECT_GT(ws.AvRelLength, 0);  // j measures even the identity
  EXPECT_EQ(ws.Rho, 1);

  ws.CommandKey = 'J';
  ResidualReport(ws);
  EXPECT_GT(m.Printed().size(), row.size());
}

}  // namespace
}  // namespace tl
