/*
 * Checks that LeastSquaresFit finds the scale, turn and shift that carry the second shape onto the
 * first, and that it refuses input without a usable answer. Some tests start from a known or exact
 * answer and push the fitted transform through ApplyTransform to see where the points land.
 * ReferenceFit supplies a second, plainly written result that must match bit for bit, for the fit
 * alone and for the overload given OwnSumsOf results. Landmarks are numbered from 1, so the loops
 * run from 1 to n inclusive.
 */
#include "fitting/least_squares.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <random>

#include "support/point_sets.h"

namespace tl {
namespace {

using test::Points;

const PointSet kShape = Points({{1, 2}, {11, 3}, {9, 12}, {2, 9}, {6, 5.5}});

// The maps are plain function pointers, so lambdas passed here must stay free of captures.
PointSet Map(const PointSet& in, int n, double (*fx)(double, double),
             double (*fy)(double, double)) {
  PointSet out;
  for (int i = 1; i <= n; ++i) {
    out.X[i] = fx(in.X[i], in.Y[i]);
    out.Y[i] = fy(in.X[i], in.Y[i]);
  }
  return out;
}

TEST(LeastSquaresFit, RecoversKnownTransforms) {
  struct Case {
    const char* what;
    double (*fx)(double, double);
    double (*fy)(double, double);
    // The inverse of fx and fy, because the fit carries the mapped shape back. In the last case u
    // = x / 2 + 3 gives x = 2u - 6, hence a = 2 and tx = -6.
    Transform expected;
  };
  const Case cases[] = {
      {"identity", [](double x, double) { return x; }, [](double, double y) { return y; },
       Transform{0, 0, 1, 0}},
      {"quarter turn", [](double, double y) { return -y; }, [](double x, double) { return x; },
       Transform{0, 0, 0, -1}},
      {"half size, shifted", [](double x, double) { return x / 2 + 3; },
       [](double, double y) { return y / 2 + 4; }, Transform{-6, -8, 2, 0}},
  };
  for (const Case& c : cases) {
    const PointSet uv = Map(kShape, 5, c.fx, c.fy);
    const FitResult r = LeastSquaresFit(kShape, uv, 5);
    ASSERT_EQ(r.problem, FitProblem::kNone) << c.what;
    EXPECT_NEAR(r.transform.a, c.expected.a, 1e-12) << c.what;
    EXPECT_NEAR(r.transform.b, c.expected.b, 1e-12) << c.what;
    EXPECT_NEAR(r.transform.tx, c.expected.tx, 1e-11) << c.what;
    EXPECT_NEAR(r.transform.ty, c.expected.ty, 1e-11) << c.what;
    // Exactly 1 even in the half-size case, where the transform scales by 2: rho here is not that
    // scale.
    EXPECT_EQ(r.rho, 1);
    PointSet fit;
    ApplyTransform(r.transform, uv, 5, fit);
    for (int i = 1; i <= 5; ++i) {
      EXPECT_NEAR(fit.X[i], kShape.X[i], 1e-11) << c.what;
      EXPECT_NEAR(fit.Y[i], kShape.Y[i], 1e-11) << c.what;
    }
  }
}

// Two landmarks give four equations for the four unknowns a, b, tx and ty, so distinct points
// leave no residual beyond rounding.
TEST(LeastSquaresFit, TwoDistinctLandmarksFitExactly) {
  const PointSet xy = Points({{-3, 8}, {14, 1}});
  const PointSet uv = Points({{0.25, 0.5}, {-2, 7}});
  const FitResult r = LeastSquaresFit(xy, uv, 2);
  ASSERT_EQ(r.problem, FitProblem::kNone);
  PointSet fit;
  ApplyTransform(r.transform, uv, 2, fit);
  for (int i = 1; i <= 2; ++i) {
    EXPECT_NEAR(fit.X[i], xy.X[i], 1e-12);
    EXPECT_NEAR(fit.Y[i], xy.Y[i], 1e-12);
  }
}

TEST(LeastSquaresFit, RefusesDegenerateShapes) {
  struct Case {
    const char* what;
    PointSet xy, uv;
    int n;
    FitProblem problem;
  };
  // In the last case the coordinates are finite, but 1e200 squared passes the double limit of
  // about 1.8e308 and makes the sum of squares infinite.
  const Case cases[] = {
      {"no landmarks", kShape, kShape, 0, FitProblem::kTooFewLandmarks},
      {"one landmark", kShape, kShape, 1, FitProblem::kTooFewLandmarks},
      {"negative count", kShape, kShape, -4, FitProblem::kTooFewLandmarks},
      {"shape 2 on one point", kShape, Points({{0, 0}, {0, 0}, {0, 0}}), 3,
       FitProblem::kShape2OnOnePoint},
      // Sums of 0.1 and 0.7 do not cancel exactly: the points are tested too.
      {"shape 2 on one inexact point", kShape,
       Points({{0.1, 0.7}, {0.1, 0.7}, {0.1, 0.7}, {0.1, 0.7}, {0.1, 0.7}}), 5,
       FitProblem::kShape2OnOnePoint},
      {"overflowing sums", kShape, Points({{1e200, 0}, {-1e200, 3}, {0, 1e170}}), 3,
       FitProblem::kNotFinite},
  };
  for (const Case& c : cases) {
    const FitResult r = LeastSquaresFit(c.xy, c.uv, c.n);
    EXPECT_EQ(r.problem, c.problem) << c.what;
    EXPECT_STRNE(FitProblemMessage(r.problem), "") << c.what;
  }
  EXPECT_STREQ(FitProblemMessage(FitProblem::kTooFewLandmarks),
               "Fit refused: fewer than 2 landmarks.");
  EXPECT_STREQ(FitProblemMessage(FitProblem::kNone), "");
}

// The closed form written out with SumOf and DotProduct, term by term.
Transform ReferenceFit(const PointSet& xy, const PointSet& uv, int N) {
  const double n = N;
  const auto &X = xy.X, &Y = xy.Y, &U = uv.X, &V = uv.Y;
  const double Sx = SumOf(X, N), Sy = SumOf(Y, N), Su = SumOf(U, N), Sv = SumOf(V, N);
  const double Sux = DotProduct(U, X, N), Suy = DotProduct(U, Y, N), Suu = DotProduct(U, U, N);
  const double Svx = DotProduct(V, X, N), Svy = DotProduct(V, Y, N), Svv = DotProduct(V, V, N);
  // The summed squared distance of uv from its centroid, which is 0 when the points coincide. For
  // (1,1), (2,1), (1,2) it is (6 - 16/3) + (6 - 16/3) = 4/3.
  const double D = ((Suu - Su * Su / n) + Svv) - Sv * Sv / n;
  Transform t;
  // The parentheses fix the order of rounding. A regrouping that is equal in algebra can change
  // the last bit and fail the comparison.
  t.a = (((Sux - Su * Sx / n) + Svy) - Sv * Sy / n) / D;
  t.b = (((Suy - Su * Sy / n) - Svx) + Sv * Sx / n) / D;
  // The shift needs a and b first: it sends the centroid of uv to the centroid of xy.
  t.tx = ((Sx - t.a * Su) + t.b * Sv) / n;
  t.ty = ((Sy - t.a * Sv) - t.b * Su) / n;
  return t;
}

TEST(LeastSquaresFit, AgreesToTheBitWithTheClosedFormInOrder) {
  std::mt19937_64 rng(32);
  std::uniform_real_distribution<double> coord(-500, 500);
  for (int trial = 0; trial < 2000; ++trial) {
    // Runs through the counts 2 to 60, each at least 33 times.
    const int n = 2 + trial % 59;
    PointSet xy, uv;
    for (int i = 1; i <= n; ++i) {
      xy.X[i] = coord(rng);
      xy.Y[i] = coord(rng);
      uv.X[i] = coord(rng);
      uv.Y[i] = coord(rng);
    }
    const Transform e = ReferenceFit(xy, uv, n);
    // Alone, and with the own sums of both shapes made beforehand (of the
    // right count, or of another, which are not used).
    const int sumsCount = trial % 7 == 0 ? n - 1 : n;
    for (const FitResult& r : {LeastSquaresFit(xy, uv, n),
                               LeastSquaresFit(xy, OwnSumsOf(xy, n), uv, OwnSumsOf(uv, sumsCount), n)}) {
      ASSERT_EQ(r.problem, FitProblem::kNone);
      // Comparing bit patterns also tells -0 from +0, which == on doubles would accept as equal.
      ASSERT_EQ(std::bit_cast<uint64_t>(r.transform.a), std::bit_cast<uint64_t>(e.a));
      ASSERT_EQ(std::bit_cast<uint64_t>(r.transform.b), std::bit_cast<uint64_t>(e.b));
      ASSERT_EQ(std::bit_cast<uint64_t>(r.transform.tx), std::bit_cast<uint64_t>(e.tx));
      ASSERT_EQ(std::bit_cast<uint64_t>(r.transform.ty), std::bit_cast<uint64_t>(e.ty));
    }
  }
}

TEST(LeastSquaresFit, OwnSumsRefuseAsTheFitAloneRefuses) {
  const PointSet xy = Points({{0, 0}, {4, 0}, {0, 3}});
  const PointSet onePoint = Points({{2, 2}, {2, 2}, {2, 2}});
  const PointSet spread = Points({{1, 1}, {2, 1}, {1, 2}});
  for (const PointSet& uv : {onePoint, spread}) {
    for (int n : {0, 1, 3}) {
      const FitResult alone = LeastSquaresFit(xy, uv, n);
      const FitResult summed = LeastSquaresFit(xy, OwnSumsOf(xy, n), uv, OwnSumsOf(uv, n), n);
      EXPECT_EQ(summed.problem, alone.problem) << n;
      // Compared after a refusal too, so both overloads must leave the same value of a in a
      // refused result.
      EXPECT_EQ(summed.transform.a, alone.transform.a) << n;
    }
  }
}

}  // namespace
}  // namespace tl
