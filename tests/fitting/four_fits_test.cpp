// Comparisons four side by side must give, lane by lane, the very bits of
// the comparisons made one at a time, refusals included.
#include "fitting/four_fits.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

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

TEST(CompareByLeastSquaresInFours, EachLaneIsTheComparisonAlone) {
  if (!HaveWideVectors()) GTEST_SKIP() << "the plain build is chosen: no vector unit, or TESSALOOM_VECTORS=off";
  std::mt19937 rng(11);
  // Counts with and without a remainder of four; one, two and three fours
  // (the first, those between and the last go through different steps);
  // ordinary shape-2s among ones that are refused (all on one point, too
  // large to fit) or fit exactly.
  for (int n : {2, 3, 5, 8, 13, 59, 60}) {
    for (int round = 0; round < 12; ++round) {
      const size_t count = 4 * (1 + round % 3);
      const PointSet xy = RandomShape(rng, n, 50);
      std::vector<PointSet> uv(count);
      for (size_t k = 0; k < count; ++k) uv[k] = RandomShape(rng, n, 1 + round);
      for (int i = 1; i <= n; ++i) uv[1].X[i] = 3, uv[1].Y[i] = -2;
      uv[count - 2].X[1] = 1e300, uv[count - 2].Y[2] = -1e300;
      uv[count - 1] = xy;
      const OwnSums xySums = OwnSumsOf(xy, n);
      std::vector<OwnSums> sums(count);
      std::vector<const PointSet*> shapes(count);
      std::vector<const OwnSums*> sumsOf(count);
      for (size_t k = 0; k < count; ++k) sums[k] = OwnSumsOf(uv[k], n), shapes[k] = &uv[k], sumsOf[k] = &sums[k];
      std::vector<LeastSquaresComparison> out(count);
      ASSERT_TRUE(CompareByLeastSquaresInFours(xy, xySums, shapes, sumsOf, n, out));
      for (size_t k = 0; k < count; ++k) {
        const FitResult fit = LeastSquaresFit(xy, xySums, uv[k], sums[k], n);
        const Transform t = fit.problem == FitProblem::kNone ? fit.transform : Transform{};
        PointSet fitted;
        ApplyTransform(t, uv[k], n, fitted);
        ResidualMeasurement m;
        MeasureResiduals(xy, fitted, n, t, m);
        const std::string what = "n=" + std::to_string(n) + " round " + std::to_string(round) + " shape " + std::to_string(k);
        EXPECT_EQ(out[k].fit.problem, fit.problem) << what;
        EXPECT_TRUE(SameBits(out[k].fit.transform, fit.transform)) << what;
        EXPECT_EQ(out[k].fit.rho, fit.rho) << what;
        EXPECT_TRUE(SameBits(out[k].metrics, m.metrics)) << what;
        EXPECT_EQ(out[k].hasLengths, m.hasLengths) << what;
      }
      EXPECT_EQ(out[1].fit.problem, FitProblem::kShape2OnOnePoint);
      EXPECT_EQ(out[count - 2].fit.problem, FitProblem::kNotFinite);
    }
  }
}

TEST(CompareByLeastSquaresInFours, LeavesToOneAtATimeWhatItCannotTake) {
  const PointSet p;
  const OwnSums five = {5}, six = {6}, one = {1};
  std::vector<LeastSquaresComparison> out(8);
  const std::vector<const PointSet*> four(4, &p), three(3, &p);
  const std::vector<const OwnSums*> fives(4, &five), ones(4, &one);
  const std::vector<const OwnSums*> mixed = {&five, &five, &six, &five};
  EXPECT_FALSE(CompareByLeastSquaresInFours(p, five, four, mixed, 5, std::span(out.data(), 4)));
  EXPECT_FALSE(CompareByLeastSquaresInFours(p, six, four, fives, 5, std::span(out.data(), 4)));
  EXPECT_FALSE(CompareByLeastSquaresInFours(p, one, four, ones, 1, std::span(out.data(), 4)));
  EXPECT_FALSE(CompareByLeastSquaresInFours(p, five, three, std::span(fives.data(), 3), 5, std::span(out.data(), 3)));
}

}  // namespace
}  // namespace tl
