#include "fitting/comparison.h"

#include <gtest/gtest.h>

namespace tl {
namespace {

// Shape-1 a triangle; shape-2 the same triangle halved and shifted: the
// exact fit is a = 2, b = 0, tx = -6, ty = -8, of scale 2.
struct Pair {
  PointSet xy, uv;
  Pair() {
    const double xs[] = {0, 10, 0}, ys[] = {0, 0, 10};
    for (int i = 1; i <= 3; ++i) {
      xy.X[i] = xs[i - 1], xy.Y[i] = ys[i - 1];
      uv.X[i] = xs[i - 1] / 2 + 3, uv.Y[i] = ys[i - 1] / 2 + 4;
    }
  }
};

// A comparison is made from the shapes and the inputs alone.
TEST(Comparison, BothFitsOfAnExactPairLandOnShapeOne) {
  const Pair p;
  for (bool robust : {false, true}) {
    SCOPED_TRACE(robust);
    const Comparison c = Compare(p.xy, p.uv, 3, {robust, 'j', "one", "two"});
    ASSERT_EQ(c.fit.problem, FitProblem::kNone);
    EXPECT_NEAR(c.fit.transform.a, 2, 1e-9);
    EXPECT_NEAR(c.fit.transform.ty, -8, 1e-9);
    for (int i = 1; i <= 3; ++i) {
      EXPECT_NEAR(c.fitted.X[i], p.xy.X[i], 1e-9);
      EXPECT_NEAR(c.fitted.Y[i], p.xy.Y[i], 1e-9);
    }
    EXPECT_NEAR(c.metrics.rho, 2, 1e-9);
    EXPECT_NEAR(c.metrics.avRelLength, 0, 1e-9);
    // j: one row of the printed table, with both names.
    EXPECT_EQ(c.listing.substr(0, 3), "\x0F\r\n");
    EXPECT_NE(c.listing.find("one"), std::string::npos);
    EXPECT_NE(c.listing.find("two"), std::string::npos);
  }
}

TEST(Comparison, TheKeyChoosesTheListingAlone) {
  const Pair p;
  const Comparison none = Compare(p.xy, p.uv, 3, {false, 'x', "one", "two"});
  const Comparison full = Compare(p.xy, p.uv, 3, {false, 'J', "one", "two"});
  EXPECT_EQ(none.listing, "");
  EXPECT_GT(full.listing.size(), 0u);
  EXPECT_EQ(none.metrics.rho, full.metrics.rho);
  EXPECT_EQ(none.metrics.rmsRelLength, full.metrics.rmsRelLength);
}

// A shape all on one point cannot be fitted: the comparison is that of the
// reset Transform (shape-2 as it is), and says why.
TEST(Comparison, ARefusedFitMeasuresShapeTwoUnmoved) {
  Pair p;
  for (int i = 1; i <= 3; ++i) p.uv.X[i] = p.uv.Y[i] = 1;
  const Comparison c = Compare(p.xy, p.uv, 3, {false, 'J', "one", "two"});
  EXPECT_NE(c.fit.problem, FitProblem::kNone);
  EXPECT_EQ(c.fitted.X[2], 1);
  EXPECT_EQ(c.metrics.rho, 1);
  EXPECT_GT(c.metrics.avRelLength, 0);
}

}  // namespace
}  // namespace tl
