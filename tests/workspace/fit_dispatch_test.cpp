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
  // Point lists count from 1, hence the i - 1 into the local arrays. Landmark 2 shows the numbers:
  // (10, 0) is stored in UV as (8, 4), and the fit takes it back as 2 * 8 - 6 = 10 and 2 * 4 - 8 =
  // 0.
  ws.shapes.N = 3;
  double xs[] = {0, 10, 0}, ys[] = {0, 0, 10};
  for (int i = 1; i <= 3; ++i) {
    ws.shapes.XY.X[i] = xs[i - 1];
    ws.shapes.XY.Y[i] = ys[i - 1];
    ws.shapes.UV.X[i] = xs[i - 1] / 2 + 3;
    ws.shapes.UV.Y[i] = ys[i - 1] / 2 + 4;
  }
  // The accent sits on shape-2's first landmark, (3, 4), so the fit must carry it to (0, 0).
  ws.shapes.NUA = 1;
  ws.shapes.UA.X[1] = 3;
  ws.shapes.UA.Y[1] = 4;
}

TEST(FitDispatch, ResetMakesTheFittedCopiesExactCopies) {
  test::TestMachine m;
  Workspace& ws = *m.ws;
  LoadPair(ws);
  // Starts from a Transform that is not the identity, so a reset that kept it would show in the
  // copies.
  ws.fit.transform = Transform{1, 2, 3, 4};
  ResetTransform(ws);
  for (int i = 1; i <= 3; ++i) {
    EXPECT_EQ(ws.shapes.FitUV.X[i], ws.shapes.UV.X[i]);
    EXPECT_EQ(ws.shapes.FitUV.Y[i], ws.shapes.UV.Y[i]);
  }
  EXPECT_EQ(ws.shapes.FitUA.X[1], 3);
}

TEST(FitDispatch, LeastSquaresAppliesTheFit) {
  test::TestMachine m;
  Workspace& ws = *m.ws;
  LoadPair(ws);
  ASSERT_TRUE(LeastSquaresFit(ws));
  EXPECT_NEAR(ws.fit.transform.a, 2, 1e-9);
  EXPECT_NEAR(ws.fit.transform.tx, -6, 1e-9);
  EXPECT_NEAR(ws.shapes.FitUV.X[2], 10, 1e-9);
  EXPECT_NEAR(ws.shapes.FitUA.X[1], 0, 1e-9);  // the accent moves with the shape
}

TEST(FitDispatch, DegenerateShapeIsRefusedAndTheTransformStays) {
  // Counts 0 and 1 are too few to fix a scale or a turn; with 3 the landmarks coincide, which
  // leaves them just as undetermined.
  for (int n : {0, 1, 3}) {
    test::TestMachine m;
    Workspace& ws = *m.ws;
    LoadPair(ws);
    ws.shapes.N = n;
    for (int i = 1; i <= 3; ++i) ws.shapes.UV.X[i] = ws.shapes.UV.Y[i] = 1;  // all on one point
    Transform before{1, 2, 3, 4};
    ws.fit.transform = before;
    EXPECT_FALSE(LeastSquaresFit(ws)) << n;
    EXPECT_FALSE(RobustFit(ws)) << n;
    EXPECT_EQ(ws.fit.transform.tx, before.tx);
    EXPECT_EQ(ws.fit.transform.b, before.b);
    EXPECT_NE(m.display.ConsoleBytes(), "") << "no message for n = " << n;
  }
}

// The rho shown is the robust fit's median distance ratio until the next
// residual report measures the Transform's scale; the two stay apart.
TEST(FitDispatch, MedianRatioAndScaleAreTwoFigures) {
  test::TestMachine m;
  Workspace& ws = *m.ws;
  LoadPair(ws);
  ws.shapes.UV.X[3] += 1;  // not an exact similarity: the two figures differ
  ASSERT_TRUE(RobustFit(ws));
  const double ratio = ws.fit.MedianRatio;
  EXPECT_EQ(ws.fit.Rho(), ratio);
  EXPECT_EQ(ws.fit.Scale, 0);  // nothing measured yet
  ResidualReport(ws);
  EXPECT_NE(ws.fit.Scale, ratio);
  EXPECT_EQ(ws.fit.Rho(), ws.fit.Scale);
  EXPECT_EQ(ws.fit.MedianRatio, ratio);
}

// After the first toggle the mode alternates between the two fits and does not return to kNone.
TEST(FitDispatch, ToggleFitMode) {
  test::TestMachine m;
  for (auto [before, after] : {std::pair{FitType::kNone, FitType::kLeastSquares},
                               {FitType::kLeastSquares, FitType::kRobust},
                               {FitType::kRobust, FitType::kLeastSquares}}) {
    m.ws->fit.FitMode = before;
    ToggleFitMode(*m.ws);
    EXPECT_EQ(m.ws->fit.FitMode, after);
  }
}

TEST(FitDispatch, FitShape2ReloadsFitsAndMeasures) {
  test::TestMachine m;
  Workspace& ws = *m.ws;
  LoadPair(ws);
  ShapeFileBytes file = EncodeShapeFile(ws.shapes.UV, 3, ws.shapes.UA, 1);
  std::ofstream("two", std::ios::binary)
      .write(reinterpret_cast<const char*>(file.data()), file.size());
  ws.names.Name2 = "two";
  ws.shapes.UV.X[1] = 99;  // reloaded from the file
  ws.command.CommandKey = 'x';
  ASSERT_TRUE(FitShape2(ws));
  EXPECT_EQ(ws.fit.FitMode, FitType::kLeastSquares);  // "no type yet" becomes "Least Sq"
  EXPECT_EQ(ws.shapes.UV.X[1], 3);
  EXPECT_NEAR(ws.fit.AvRelLength, 0, 1e-9);
  EXPECT_NEAR(ws.fit.Scale, 2, 1e-9);
  EXPECT_EQ(m.Printed(), "");  // only J and j print

  ws.fit.FitMode = FitType::kRobust;
  ASSERT_TRUE(FitShape2(ws));
  EXPECT_EQ(ws.fit.FitMode, FitType::kRobust);
  EXPECT_NEAR(ws.fit.Scale, 2, 1e-9);
  EXPECT_EQ(ws.fit.Rho(), ws.fit.Scale);  // measured after the fit

  ws.names.Name2 = "absent";
  EXPECT_THROW(FitShape2(ws), RunError);
}

// The comparison of a named file: the value returned is what the Workspace
// then holds, whatever Name2 held before; the listing is the caller's to print.
TEST(FitDispatch, CompareShape2ReturnsWhatItLeaves) {
  test::TestMachine m;
  Workspace& ws = *m.ws;
  LoadPair(ws);
  ShapeFileBytes file = EncodeShapeFile(ws.shapes.UV, 3, ws.shapes.UA, 1);
  std::ofstream("two", std::ios::binary).write(reinterpret_cast<const char*>(file.data()), file.size());
  ws.names.Name2 = "other";
  ws.command.CommandKey = 'j';
  const std::optional<Shape2Compared> c = CompareShape2(ws, "two");
  ASSERT_TRUE(c);
  EXPECT_EQ(ws.names.Name2, "two");
  EXPECT_EQ(c->fitted, &ws.shapes.FitUV);
  EXPECT_EQ(c->count, 3);
  EXPECT_EQ(c->metrics.rho, ws.fit.Scale);
  EXPECT_EQ(c->metrics.avRelLength, ws.fit.AvRelLength);
  EXPECT_NE(c->Listing().find("two"), std::string::npos);
  EXPECT_EQ(m.Printed(), "");
  PrintListing(ws, *c);
  EXPECT_EQ(m.Printed(), std::string(c->Listing()));

  std::ofstream("bad") << "x";
  EXPECT_FALSE(CompareShape2(ws, "bad"));
  EXPECT_EQ(ws.names.Name2, "two");  // the name last restored
}

TEST(FitDispatch, ResidualReportPrintsForJAndj) {
  test::TestMachine m;
  Workspace& ws = *m.ws;
  LoadPair(ws);
  ResetTransform(ws);
  ws.command.CommandKey = 'j';
  ResidualReport(ws);
  std::string row = m.Printed();
  EXPECT_EQ(row.substr(0, 3), "\x0F\r\n");
  EXPECT_NE(row.find("         dum-1 |         dum-2"), std::string::npos) << row;
  EXPECT_GT(ws.fit.AvRelLength, 0);  // j measures even the identity
  EXPECT_EQ(ws.fit.Scale, 1);

  ws.command.CommandKey = 'J';
  ResidualReport(ws);
  EXPECT_GT(m.Printed().size(), row.size());
}

TEST(FitDispatch, TheKeyChoosesTheListingNotTheMetrics) {
  const Transform fitted{.tx = 0.25, .ty = 0, .a = 1, .b = 0.5};
  EXPECT_EQ(ResidualListingFor('J', fitted), ResidualListing::kFull);
  EXPECT_EQ(ResidualListingFor('J', Transform{}), ResidualListing::kCoordinates);
  EXPECT_EQ(ResidualListingFor('j', Transform{}), ResidualListing::kTableRow);
  EXPECT_EQ(ResidualListingFor('G', fitted), ResidualListing::kNone);

  test::TestMachine m;
  Workspace& ws = *m.ws;
  LoadPair(ws);
  ResetTransform(ws);  // no fit made: J lists the coordinates alone
  double av = -1, rms = -1;
  // The first key, A, sets the reference values and the others must match them exactly. Starting
  // at -1 works as "not yet set" because a mean length can't be negative.
  for (char key : {'A', 'J', 'j', 'G'}) {
    ws.command.CommandKey = key;
    ResidualReport(ws);
    // The comma joins both assignments under the if, so the reference pair is taken once,
    // together.
    if (av < 0) av = ws.fit.AvRelLength, rms = ws.fit.RmsRelLength;
    EXPECT_EQ(ws.fit.AvRelLength, av) << key;
    EXPECT_EQ(ws.fit.RmsRelLength, rms) << key;
  }
  EXPECT_GT(av, 0);
}

}  // namespace
}  // namespace tl
