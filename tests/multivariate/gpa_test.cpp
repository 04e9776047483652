/*
 * Checks the superimposition, the Procrustes distances and the outlier search on made samples of
 * one known outline. MadeSample lays a sample out flat, each specimen as k x values followed by k
 * y values, and a SampleView of pointer, k and n hands it to the code under test.
 * FindLandmarkOutliers also takes the GpaResult of the same sample, so SuperimposeSample runs
 * first. Indices here are zero-based, while the messages and remarks count specimens and landmarks
 * from 1.
 */
#include "multivariate/gpa.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "multivariate/landmark_outliers.h"
#include "multivariate/procrustes_distances.h"

namespace tl {
namespace {

// n specimens of k landmarks near an outline, each turned, scaled and
// shifted, with noise `spread`.
std::vector<double> MadeSample(int n, int k, double spread, unsigned seed = 1) {
  // A fixed seed gives the same sample on each run. The noise is added before the scaling, so its
  // size in the stored coordinates varies with s, between 0.5 and 1.5 times `spread`.
  std::mt19937 gen(seed);
  std::normal_distribution<double> noise(0, spread);
  std::uniform_real_distribution<double> u(0, 1);
  std::vector<double> d(static_cast<size_t>(n) * 2 * k);
  for (int i = 0; i < n; ++i) {
    const double a = 2 * M_PI * u(gen), s = 0.5 + u(gen), tx = 50 * u(gen), ty = -50 * u(gen);
    for (int j = 0; j < k; ++j) {
      const double t = 2 * M_PI * j / k;
      const double x = 40 * std::cos(t) + 8 * std::cos(3 * t) + noise(gen);
      const double y = 25 * std::sin(t) + 5 * std::sin(2 * t) + noise(gen);
      // With k = 9, specimen 2 starts at 36, so its landmark 3 has x at 39 and y at 48.
      d[2 * k * i + j] = s * (std::cos(a) * x - std::sin(a) * y) + tx;
      d[2 * k * i + k + j] = s * (std::sin(a) * x + std::cos(a) * y) + ty;
    }
  }
  return d;
}

// Takes the sample by value, so the caller's copy stays as it was. Each specimen turns about the
// origin rather than its own centre, which shifts it as well.
std::vector<double> Turned(std::vector<double> d, int k, double degrees) {
  const double c = std::cos(degrees * M_PI / 180), s = std::sin(degrees * M_PI / 180);
  for (size_t b = 0; b < d.size(); b += 2 * k)
    for (int j = 0; j < k; ++j) {
      // Both old coordinates are read first, because the new y still needs the old x.
      const double x = d[b + j], y = d[b + k + j];
      d[b + j] = c * x - s * y, d[b + k + j] = s * x + c * y;
    }
  return d;
}

// Pieces of three indices, run last to first: another cut and order than
// the serial default.
void Backwards(int count, const PieceBody& body) {
  // For count 8 the pieces are [5, 8), [2, 5) and [0, 2); the max keeps the last one from starting
  // below 0.
  for (int end = count; end > 0; end -= 3) body(std::max(0, end - 3), end);
}

TEST(Gpa, ResultsDoNotDependOnHowTheLoopsAreCut) {
  const int k = 9, n = 300;
  const std::vector<double> d = MadeSample(n, k, 1.5);
  for (GpaMethod m : {GpaMethod::kLeastSquares, GpaMethod::kResistant}) {
    GpaOptions cut;
    cut.pieces = Backwards;
    const GpaResult a = SuperimposeSample({d.data(), k, n}, m, {}), b = SuperimposeSample({d.data(), k, n}, m, cut);
    // Exact equality is meant: sums gathered in the order the pieces happen to run would round
    // differently, and a tolerance would hide that.
    EXPECT_EQ(a.rotated, b.rotated);
    EXPECT_EQ(a.mean, b.mean);
    EXPECT_EQ(a.residuals, b.residuals);
    EXPECT_EQ(a.rho, b.rho);
  }
}

TEST(Gpa, ASampleOfOneShapeHasNoResidualsAndTheMeanInItsPrincipalAxes) {
  const int k = 7, n = 20;
  const std::vector<double> d = MadeSample(n, k, 0);
  for (GpaMethod m : {GpaMethod::kLeastSquares, GpaMethod::kResistant}) {
    const GpaResult r = SuperimposeSample({d.data(), k, n}, m, {});
    EXPECT_TRUE(r.converged);
    double worst = 0, rho = 0;
    for (double v : r.residuals) worst = std::max(worst, v);
    for (double v : r.rho) rho = std::max(rho, v);
    EXPECT_LT(worst, 1e-9);
    EXPECT_LT(rho, 1e-9);
    // Second moments of the mean shape about the origin. In principal axes the cross moment c
    // vanishes, and the larger moment lies along x.
    double c = 0, vx = 0, vy = 0;
    for (int j = 0; j < k; ++j) c += r.mean[j] * r.mean[k + j], vx += r.mean[j] * r.mean[j], vy += r.mean[k + j] * r.mean[k + j];
    EXPECT_NEAR(c, 0, 1e-9 * vx);
    EXPECT_GT(vx, vy);
    // Principal axes leave a half turn open, so the sign is checked too: landmark 1, the rightmost
    // of the made outline, must come out on the negative side.
    EXPECT_LT(r.mean[0], 0);
  }
}

TEST(Gpa, TurningTheSampleChangesNothingAndHugeOrTinyCoordinatesWork) {
  const int k = 10, n = 120;
  const std::vector<double> d = MadeSample(n, k, 2.0, 5);
  for (GpaMethod m : {GpaMethod::kLeastSquares, GpaMethod::kResistant}) {
    const GpaResult a = SuperimposeSample({d.data(), k, n}, m, {});
    const std::vector<double> t = Turned(d, k, 30);
    const GpaResult b = SuperimposeSample({t.data(), k, n}, m, {});
    for (size_t c = 0; c < a.residuals.size(); ++c) ASSERT_NEAR(a.residuals[c], b.residuals[c], 1e-9);
    // Squares of such coordinates leave the range of a double: 1e400 overflows and 1e-400 becomes
    // 0. Residuals are in the units of the input, so dividing by the scale must give back those of
    // the unscaled sample.
    for (double scale : {1e200, 1e-200}) {
      std::vector<double> s = d;
      for (double& v : s) v *= scale;
      const GpaResult z = SuperimposeSample({s.data(), k, n}, m, {});
      for (size_t c = 0; c < a.residuals.size(); ++c)
        ASSERT_NEAR(z.residuals[c] / scale, a.residuals[c], 1e-9) << scale;
    }
  }
}

TEST(Gpa, SampleProblemsNameTheSpecimen) {
  std::vector<double> d = MadeSample(4, 3, 1);
  EXPECT_EQ(SampleProblem({d.data(), 3, 4}), "");
  EXPECT_NE(SampleProblem({d.data(), 1, 4}).find("2 to 60 landmarks"), std::string::npos);
  EXPECT_NE(SampleProblem({d.data(), 3, 0}).find("no specimen"), std::string::npos);
  // Specimens take 6 values here, so 6 + 4 is the y of landmark 2 in specimen 2.
  d[6 + 4] = NAN;
  EXPECT_NE(SampleProblem({d.data(), 3, 4}).find("specimen 2 has a missing"), std::string::npos);
  // Values 12 to 14 are the x and 15 to 17 the y of specimen 3, so its three landmarks all fall on
  // (4, -1).
  std::fill(d.begin() + 12, d.begin() + 15, 4.0);
  std::fill(d.begin() + 15, d.begin() + 18, -1.0);
  // A finite value goes back in, so that the missing coordinate of specimen 2 is no longer there
  // to be reported.
  d[6 + 4] = 0;
  EXPECT_NE(SampleProblem({d.data(), 3, 4}).find("specimen 3 lie on one point"), std::string::npos);
}

TEST(ProcrustesDistances, MatchTheFitsAndOrderAsRsDist) {
  const int k = 8, n = 6;
  const std::vector<double> d = MadeSample(n, k, 3.0, 9);
  const SampleView s{d.data(), k, n};
  const auto full = ProcrustesDistances(s, DistanceType::kFull);
  const auto partial = ProcrustesDistances(s, DistanceType::kPartial);
  // Run in backward pieces, the distances must still land in the slots of their pairs, since
  // rho[p] is compared with full[p] and partial[p] below.
  const auto rho = ProcrustesDistances(s, DistanceType::kRiemannian, Backwards);
  ASSERT_EQ(full.size(), 15u);
  // Pair (i, j), i > j: the full distance is the residual length of the
  // least-squares fit of specimen i's preshape onto specimen j's, which the
  // superimposition of the two computes as rho.
  size_t p = 0;
  // p follows the lower triangle column by column: with n = 6, slots 0 to 4 hold pairs (1, 0) to
  // (5, 0) and slot 5 holds (2, 1), 15 in all.
  for (int j = 0; j < n; ++j)
    for (int i = j + 1; i < n; ++i, ++p) {
      std::vector<double> two(d.begin() + 2 * k * j, d.begin() + 2 * k * (j + 1));
      two.insert(two.end(), d.begin() + 2 * k * i, d.begin() + 2 * k * (i + 1));
      const double r = rho[p];
      EXPECT_NEAR(full[p], std::sin(r), 1e-15);
      EXPECT_NEAR(partial[p], 2 * std::sin(r / 2), 1e-15);
      // The mean of two shapes lies halfway: each is rho / 2 from it.
      const GpaResult g = SuperimposeSample({two.data(), k, 2}, GpaMethod::kLeastSquares, {});
      EXPECT_NEAR(g.rho[0] + g.rho[1], r, 1e-12);
    }
}

TEST(LandmarkOutliers, FlagsTheMovedLandmarkAndNamesTheSwap) {
  const int k = 12, n = 80;
  std::vector<double> d = MadeSample(n, k, 0.5, 11);
  // Only x moves, by 12 where the noise has a spread of 0.5 before scaling.
  d[2 * k * 17 + 3] += 12;                                  // specimen 18, landmark 4
  // Both coordinates must be exchanged; swapping x alone would make two misplaced landmarks
  // instead of two with exchanged names.
  std::swap(d[2 * k * 40 + 1], d[2 * k * 40 + 7]);          // specimen 41: landmarks 2 and 8
  std::swap(d[2 * k * 40 + k + 1], d[2 * k * 40 + k + 7]);
  const SampleView s{d.data(), k, n};
  const GpaResult g = SuperimposeSample(s, GpaMethod::kResistant, {});
  const OutlierReport r = FindLandmarkOutliers(s, g, GpaMethod::kResistant, 5);
  // Three landmarks were disturbed: the moved one and both halves of the swap.
  ASSERT_GE(r.flags.size(), 3u);
  auto flagged = [&](int i, int j) {
    return std::find_if(r.flags.begin(), r.flags.end(),
                        [&](const LandmarkFlag& f) { return f.specimen == i && f.landmark == j; });
  };
  // ASSERT rather than EXPECT, because the next line dereferences the iterator.
  ASSERT_NE(flagged(17, 3), r.flags.end());
  // -1 means that no partner was found; a swap names the other landmark from both sides.
  EXPECT_EQ(flagged(17, 3)->swappedWith, -1);
  ASSERT_NE(flagged(40, 1), r.flags.end());
  EXPECT_EQ(flagged(40, 1)->swappedWith, 7);
  EXPECT_EQ(flagged(40, 7)->swappedWith, 1);
  EXPECT_LE(r.flags.size(), 5u);
  // The comparison is `>`, so the flags must run from the highest score down; equal scores may
  // stand in either order.
  EXPECT_TRUE(std::is_sorted(r.flags.begin(), r.flags.end(),
                             [](const LandmarkFlag& a, const LandmarkFlag& b) { return a.score > b.score; }));
}

TEST(LandmarkOutliers, ALandmarkWithNoSpreadIsFlaggedBeyondOneMillionthOfTheSize) {
  const int k = 6, n = 9;
  std::vector<double> d = MadeSample(n, k, 0);
  d[2 * k * 4 + 2] += 1;  // specimen 5, landmark 3, the rest exact copies
  const SampleView s{d.data(), k, n};
  const GpaResult g = SuperimposeSample(s, GpaMethod::kResistant, {});
  const OutlierReport r = FindLandmarkOutliers(s, g, GpaMethod::kResistant, 5);
  // The others differ by rounding only: their scale is rounding, which must
  // not flag residuals a few roundings apart.
  ASSERT_EQ(r.flags.size(), 1u);
  EXPECT_EQ(r.flags[0].specimen, 4);
  EXPECT_EQ(r.flags[0].landmark, 2);
  // The score is this large because a shift of 1 is measured against a spread that is only
  // rounding.
  EXPECT_GT(r.flags[0].score, 1e6);
}

}  // namespace
}  // namespace tl
