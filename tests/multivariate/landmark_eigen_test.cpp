/*
 * Tests the figures that show the scatter of a landmark: principal axes and an ellipse. Both start
 * from the landmark's variances and covariance, take the eigenvalues and the angle of the major
 * axis, and scale the square roots of the eigenvalues by a factor built on the 95% quantile of F.
 * The tests check these steps singly, then check the finished figures against the same steps, and
 * end with landmarks that have little or no spread.
 */
#include "multivariate/landmark_eigen.h"

#include <gtest/gtest.h>

#include <cmath>

#include "multivariate/landmark_figures.h"

namespace tl {
namespace {

// The 95% quantile of F(2, m) has a closed form, m/2 (0.05^(-2/m) - 1); the
// published tables give the same values to their four decimals.
double ExactFQuantile95(int m) { return m / 2.0 * (std::pow(0.05, -2.0 / m) - 1); }

// The closed form is compared with the table first, to half a unit of the fourth decimal, so that
// it can serve as the reference in the next test. For m = 2 it is 1 * (20 - 1) = 19.
TEST(FQuantile95, MatchesPublishedQuantilesOfF2m) {
  // Relative tolerances: the approximation is within 0.03% from m = 5 on and
  // looser below (0.1% at m = 4, 0.25% at m = 3, 1.3% at m = 2).
  struct Case { int m; double table, relTol; };
  for (Case c : {Case{2, 19.000, 0.013}, Case{3, 9.5521, 0.0025}, Case{4, 6.9443, 0.001},
                 Case{5, 5.7861, 3e-4}, Case{10, 4.1028, 3e-4}, Case{20, 3.4928, 3e-4},
                 Case{30, 3.3158, 3e-4}, Case{60, 3.1504, 3e-4}, Case{120, 3.0718, 3e-4}}) {
    EXPECT_NEAR(ExactFQuantile95(c.m), c.table, 5e-5) << "m = " << c.m;
    EXPECT_NEAR(FQuantile95(c.m), c.table, c.table * c.relTol) << "m = " << c.m;
  }
}

TEST(FQuantile95, WithinThreeHundredthsOfAPercentFromFiveDegreesOn) {
  // Covers the degrees of freedom between the table's rows, where a poor approximation could
  // otherwise go unseen.
  for (int m = 5; m <= 1000; ++m) {
    const double exact = ExactFQuantile95(m);
    EXPECT_NEAR(FQuantile95(m), exact, 3e-4 * exact) << "m = " << m;
  }
}

TEST(LandmarkEigen, LargerFirst) {
  // Equal variances of 3 with covariance 1 give 3 + 1 and 3 - 1.
  Eigenvalues e = LandmarkEigen(3, 3, 1);
  EXPECT_DOUBLE_EQ(e.lambda1, 4);
  EXPECT_DOUBLE_EQ(e.lambda2, 2);
  // The larger variance lies in y here, yet it must still come first: the order goes by size, not
  // by axis.
  e = LandmarkEigen(1, 5, 0);
  EXPECT_DOUBLE_EQ(e.lambda1, 5);
  EXPECT_DOUBLE_EQ(e.lambda2, 1);
}

TEST(DispersionFactor, SixShapesWithAndWithoutStandardErrors) {
  // Axes use F(n - 1), ellipses F(n - 2); standard errors divide by n.
  EXPECT_NEAR(DispersionFactor(6, 1, FQuantile95(5)), 14.47, 0.01);
  // For six shapes the factor is about 2.5 times the quantile: 2.5 * 5.786 = 14.47 for the axes,
  // and 2.5 * 6.944 = 17.36 for the ellipse, which is within the tolerance.
  EXPECT_NEAR(DispersionFactor(6, 1, FQuantile95(4)), 17.37, 0.01);
  EXPECT_NEAR(DispersionFactor(6, 6, FQuantile95(5)), 14.47 / 6, 0.002);
  EXPECT_NEAR(DispersionFactor(6, 6, FQuantile95(4)), 17.37 / 6, 0.002);
  Eigenvalues e{4, 2};
  // The scale multiplies the factor by the product of the eigenvalues, 4 * 2 = 8.
  EXPECT_NEAR(DispersionScale(e, 6, 1, FQuantile95(5)), 8 * DispersionFactor(6, 1, FQuantile95(5)),
              1e-9);
}

// Equal variances put the axis at 45 degrees, on the side given by the covariance's sign. With
// covariance 0 the larger variance decides: 0 for x, pi/2 for y.
TEST(MajorAxisAngle, FollowsTheSignOfTheCovariance) {
  EXPECT_NEAR(MajorAxisAngle(3, 3, 1), M_PI / 4, 1e-12);
  EXPECT_NEAR(MajorAxisAngle(3, 3, -1), -M_PI / 4, 1e-12);
  EXPECT_DOUBLE_EQ(MajorAxisAngle(5, 1, 0), 0);
  EXPECT_NEAR(MajorAxisAngle(1, 5, 0), M_PI / 2, 1e-12);
  // Negative zero equals 0 but carries a sign, which must not turn the angle into -pi/2.
  EXPECT_NEAR(MajorAxisAngle(1, 5, -0.0), M_PI / 2, 1e-12);
}

double Length(WorldPoint a, WorldPoint b) { return std::hypot(a.x - b.x, a.y - b.y); }

TEST(PrincipalAxesOf, DiagonalLandmarkAt45Degrees) {
  LandmarkStats s{10, 20, 3, 3, 1};
  AxesFigure fig = PrincipalAxesOf(s, 6, 1);
  ASSERT_TRUE(fig.drawn);
  double cF = DispersionFactor(6, 1, FQuantile95(5));
  // The eigenvalues are 4 and 2. A half axis is the square root of eigenvalue times factor, and
  // the segment runs through the mean to both ends, hence the 2.
  EXPECT_NEAR(Length(fig.majorFrom, fig.majorTo), 2 * std::sqrt(4 * cF), 1e-9);
  EXPECT_NEAR(Length(fig.minorFrom, fig.minorTo), 2 * std::sqrt(2 * cF), 1e-9);
  // Major axis along (1, 1), starting at the end above the mean.
  EXPECT_NEAR(fig.majorFrom.x - 10, fig.majorFrom.y - 20, 1e-9);
  EXPECT_GT(fig.majorFrom.y, 20);
  // The minor axis runs along (-1, 1), at right angles to the major one, so its x and y offsets
  // are opposite.
  EXPECT_NEAR(fig.minorFrom.x - 10, -(fig.minorFrom.y - 20), 1e-9);
  EXPECT_NEAR((fig.majorFrom.x + fig.majorTo.x) / 2, 10, 1e-9);
}

TEST(EllipseOf, DiagonalLandmarkIsAClosedPolylineOnTheEllipse) {
  LandmarkStats s{10, 20, 3, 3, 1};
  std::vector<WorldPoint> pts = EllipseOf(s, 6, 1);
  ASSERT_EQ(pts.size(), 182u);
  // The ellipse takes the quantile for n - 2 = 4, not the 5 of the axes, so its half axes are a
  // little longer than the drawn ones.
  double cF = DispersionFactor(6, 1, FQuantile95(4));
  double a = std::sqrt(4 * cF), b = std::sqrt(2 * cF);
  EXPECT_NEAR(pts[0].x, 10 + a / std::sqrt(2), 1e-9);
  EXPECT_NEAR(pts[0].y, 20 + a / std::sqrt(2), 1e-9);
  // The second point has the same x as the first, and the last returns to the start, so drawing
  // the points in order closes the curve.
  EXPECT_NEAR(pts[1].x, pts[0].x, 1e-9);
  EXPECT_NEAR(pts.back().x, pts[0].x, 1e-9);
  EXPECT_NEAR(pts.back().y, pts[0].y, 1e-9);
  for (const WorldPoint& p : pts) {
    double dx = p.x - 10, dy = p.y - 20;
    // u and v are the offsets along the two principal directions, in which the ellipse has its
    // plain equation u²/a² + v²/b² = 1.
    double u = (dx + dy) / std::sqrt(2), v = (dy - dx) / std::sqrt(2);
    EXPECT_NEAR(u * u / (a * a) + v * v / (b * b), 1, 1e-9);
  }
}

TEST(LandmarkEigen, DegenerateLandmarks) {
  // c = 0: axis-parallel figures, major axis along the larger variance.
  AxesFigure fig = PrincipalAxesOf({0, 0, 1, 4, 0}, 6, 1);
  ASSERT_TRUE(fig.drawn);
  EXPECT_NEAR(fig.majorFrom.x, 0, 1e-12);
  // The variance of 4 is in y, so the major axis stands upright and its half length uses that 4.
  EXPECT_NEAR(fig.majorFrom.y, std::sqrt(4 * DispersionFactor(6, 1, FQuantile95(5))), 1e-9);
  EXPECT_NEAR(fig.minorFrom.y, 0, 1e-12);
  std::vector<WorldPoint> e = EllipseOf({0, 0, 4, 1, 0}, 6, 1);
  ASSERT_EQ(e.size(), 182u);
  EXPECT_NEAR(e[0].y, 0, 1e-12);
  EXPECT_NEAR(e[0].x, std::sqrt(4 * DispersionFactor(6, 1, FQuantile95(4))), 1e-9);
  // Perfectly correlated (lambda2 = 0): a flat figure along the diagonal.
  fig = PrincipalAxesOf({0, 0, 1, 1, 1}, 6, 1);
  ASSERT_TRUE(fig.drawn);
  EXPECT_NEAR(Length(fig.minorFrom, fig.minorTo), 0, 1e-12);
  EXPECT_NEAR(fig.majorFrom.x, fig.majorFrom.y, 1e-9);
  // With a second eigenvalue of 0 the ellipse collapses to a line but keeps its 182 points, all
  // with x equal to y.
  e = EllipseOf({0, 0, 1, 1, 1}, 6, 1);
  ASSERT_EQ(e.size(), 182u);
  for (const WorldPoint& p : e) EXPECT_NEAR(p.x, p.y, 1e-9);
  // No spread at all: nothing is drawn.
  EXPECT_FALSE(PrincipalAxesOf({5, 5, 0, 0, 0}, 6, 1).drawn);
  // Without spread there is no direction and no size, so callers get an empty list and must not
  // count on a first point.
  EXPECT_TRUE(EllipseOf({5, 5, 0, 0, 0}, 6, 1).empty());
  // Every point is finite in all cases.
  for (LandmarkStats s : {LandmarkStats{0, 0, 2, 2, 0}, LandmarkStats{0, 0, 1, 0, 1e-300},
                          LandmarkStats{0, 0, -1e-18, 1e-18, 0}}) {
    // The inputs are equal variances without a preferred direction, a covariance near underflow,
    // and a variance of -1e-18 such as rounding can leave, whose square root would be NaN. Adding
    // x and y lets one test catch either being infinite or NaN.
    for (const WorldPoint& p : EllipseOf(s, 6, 1)) EXPECT_TRUE(std::isfinite(p.x + p.y));
    AxesFigure a = PrincipalAxesOf(s, 6, 1);
    // The end points are read without looking at drawn, so they have to be finite even in a figure
    // that is not to be drawn.
    EXPECT_TRUE(std::isfinite(a.majorFrom.x + a.majorTo.y + a.minorFrom.x + a.minorTo.y));
  }
}

}  // namespace
}  // namespace tl
