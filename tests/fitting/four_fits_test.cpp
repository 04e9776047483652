// Four comparisons side by side must give, lane by lane, the very bits of
// the comparisons made one at a time, refusals included.
#include "fitting/four_fits.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "base/vector_unit.h"

namespace tl {
namespace {

template <typename T>
bool SameBits(const T& a, const T& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

PointSet RandomShape(std::mt19937& rng, int n, double spread) {
  std::uniform_real_distribution<double> d(-spread, spread);
  PointSet p;
  for (int i = 1; i <= n; ++i) p.X[i] = d(rng), p.Y[i] = d(rng);
  return p;
}

TEST(CompareFourByLeastSquares, EachLaneIsTheComparisonAlone) {
  if (!HaveWideVectors()) GTEST_SKIP() << "no 256-bit vector unit";
  std::mt19937 rng(11);
  // Counts with and without a remainder of four; shape-2s among ordinary
  // ones that are refused (all on one point, too large to fit) or exact.
  for (int n : {2, 3, 5, 8, 13, 59, 60}) {
    for (int round = 0; round < 20; ++round) {
      const PointSet xy = RandomShape(rng, n, 50);
      PointSet uv[4];
      for (int k = 0; k < 4; ++k) uv[k] = RandomShape(rng, n, 1 + round);
      if (round % 5 == 1)
        for (int i = 1; i <= n; ++i) uv[1].X[i] = 3, uv[1].Y[i] = -2;
      if (round % 5 == 2) uv[2].X[1] = 1e300, uv[2].Y[2] = -1e300;
      if (round % 5 == 3) uv[3] = xy;
      const OwnSums xySums = OwnSumsOf(xy, n);
      OwnSums sums[4];
      PointSet fitted[4], alone[4];
      for (int k = 0; k < 4; ++k) {
        sums[k] = OwnSumsOf(uv[k], n);
        fitted[k].X.fill(7);  // landmarks beyond n stay as they were
        fitted[k].Y.fill(7);
        alone[k] = fitted[k];
      }
      std::array<LeastSquaresComparison, 4> out;
      ASSERT_TRUE(CompareFourByLeastSquares(xy, xySums, {&uv[0], &uv[1], &uv[2], &uv[3]},
                                            {&sums[0], &sums[1], &sums[2], &sums[3]}, n,
                                            {&fitted[0], &fitted[1], &fitted[2], &fitted[3]}, out));
      for (int k = 0; k < 4; ++k) {
        const FitResult fit = LeastSquaresFit(xy, xySums, uv[k], sums[k], n);
        const Transform t = fit.problem == FitProblem::kNone ? fit.transform : Transform{};
        ApplyTransform(t, uv[k], n, alone[k]);
        ResidualMeasurement m;
        MeasureResiduals(xy, alone[k], n, t, m);
        const std::string what = "n=" + std::to_string(n) + " round " + std::to_string(round) + " lane " + std::to_string(k);
        EXPECT_EQ(out[k].fit.problem, fit.problem) << what;
        EXPECT_TRUE(SameBits(out[k].fit.transform, fit.transform)) << what;
        EXPECT_EQ(out[k].fit.rho, fit.rho) << what;
        EXPECT_TRUE(SameBits(fitted[k], alone[k])) << what;
        EXPECT_TRUE(SameBits(out[k].metrics, m.metrics)) << what;
        EXPECT_EQ(out[k].hasLengths, m.hasLengths) << what;
      }
      // Without the fitted landmarks stored: the same numbers.
      std::array<LeastSquaresComparison, 4> unstored;
      ASSERT_TRUE(CompareFourByLeastSquares(xy, xySums, {&uv[0], &uv[1], &uv[2], &uv[3]},
                                            {&sums[0], &sums[1], &sums[2], &sums[3]}, n,
                                            {nullptr, nullptr, nullptr, nullptr}, unstored));
      for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(unstored[k].fit.problem, out[k].fit.problem);
        EXPECT_TRUE(SameBits(unstored[k].fit.transform, out[k].fit.transform));
        EXPECT_TRUE(SameBits(unstored[k].metrics, out[k].metrics));
        EXPECT_EQ(unstored[k].hasLengths, out[k].hasLengths);
      }
      if (round % 5 == 1) {
        EXPECT_EQ(out[1].fit.problem, FitProblem::kShape2OnOnePoint);
      }
      if (round % 5 == 2) {
        EXPECT_EQ(out[2].fit.problem, FitProblem::kNotFinite);
      }
    }
  }
}

TEST(CompareFourByLeastSquares, LeavesToOneAtATimeWhatItCannotTake) {
  const PointSet p;
  const OwnSums five = {5}, six = {6};
  PointSet f[4];
  std::array<LeastSquaresComparison, 4> out;
  const std::array<const PointSet*, 4> uv = {&p, &p, &p, &p};
  const std::array<PointSet*, 4> fitted = {&f[0], &f[1], &f[2], &f[3]};
  EXPECT_FALSE(CompareFourByLeastSquares(p, five, uv, {&five, &five, &six, &five}, 5, fitted, out));
  EXPECT_FALSE(CompareFourByLeastSquares(p, six, uv, {&five, &five, &five, &five}, 5, fitted, out));
  const OwnSums one = {1};
  EXPECT_FALSE(CompareFourByLeastSquares(p, one, uv, {&one, &one, &one, &one}, 1, fitted, out));
}

}  // namespace
}  // namespace tl
