#include "fitting/robust_fit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <random>
#include <utility>
#include <vector>

#include "support/point_sets.h"

namespace tl {
namespace {

// ---- A straightforward reference: the steps written out one by one. ------

// Copy, partial selection sort of positions 1..m, take the middle.
double ReferenceMedian(std::vector<double> a) {
  const int n = static_cast<int>(a.size());
  std::vector<double> c(n + 1);
  for (int i = 1; i <= n; ++i) c[i] = a[i - 1];
  const int m = n / 2 + 1;
  for (int p = 1; p <= m; ++p) {
    int best = p;
    for (int q = p + 1; q <= n; ++q)
      if (c[q] < c[best]) best = q;
    std::swap(c[p], c[best]);
  }
  return n % 2 == 0 ? (c[m - 1] + c[m]) / 2 : c[m];
}

struct Coverage {  // which of the special paths a run went through
  int emptyRows = 0, perpendicular = 0, undefinedAngle = 0, zeroMedian = 0, noCorrection = 0;
};

RobustCorrection ReferenceCorrection(const PointSet& xy, const PointSet& fit, int n,
                                     Coverage& seen) {
  const auto &X = xy.X, &Y = xy.Y, &F = fit.X, &G = fit.Y;
  RobustCorrection r;
  std::vector<double> ratioMedians, angleMedians;
  for (int i = 1; i <= n; ++i) {
    std::vector<double> ratios, angles;
    for (int j = 1; j <= n; ++j) {
      if (j == i) continue;
      const double dX = X[j] - X[i], dY = Y[j] - Y[i], dU = F[j] - F[i], dV = G[j] - G[i];
      if (dU == 0 || dV == 0) continue;
      const double ratio = std::sqrt((dX * dX + dY * dY) / (dU * dU + dV * dV));
      if (std::isfinite(ratio)) ratios.push_back(ratio);
      const double num = dU * dY - dV * dX, den = dU * dX + dV * dY;
      if (num == 0 && den == 0) {
        ++seen.undefinedAngle;
        continue;
      }
      if (den == 0) {
        ++seen.perpendicular;
        angles.push_back(num > 0 ? std::numbers::pi / 2 : -std::numbers::pi / 2);
      } else {
        angles.push_back(std::atan(num / den));
      }
    }
    if (!ratios.empty()) ratioMedians.push_back(ReferenceMedian(ratios));
    if (!angles.empty()) angleMedians.push_back(ReferenceMedian(angles));
    if (ratios.empty() || angles.empty()) ++seen.emptyRows;
    if (!ratios.empty() && ReferenceMedian(ratios) == 0) ++seen.zeroMedian;
    if (!angles.empty() && ReferenceMedian(angles) == 0) ++seen.zeroMedian;
  }
  if (ratioMedians.empty() || angleMedians.empty()) {
    ++seen.noCorrection;
    return r;
  }
  const double rho = ReferenceMedian(ratioMedians);
  const double t = ReferenceMedian(angleMedians);
  const double c = rho * std::cos(t), s = rho * std::sin(t);
  std::vector<double> rx, ry;
  for (int i = 1; i <= n; ++i) {
    rx.push_back((X[i] - c * F[i]) + s * G[i]);
    ry.push_back((Y[i] - s * F[i]) - c * G[i]);
    if (!std::isfinite(c) || !std::isfinite(s) || !std::isfinite(rx.back()) ||
        !std::isfinite(ry.back()))
      return r;  // an overflow: the least-squares fit stands
  }
  r.mx = ReferenceMedian(rx);
  r.my = ReferenceMedian(ry);
  r.rho = rho;
  r.angle = t;
  r.c = c;
  r.s = s;
  r.ok = true;
  return r;
}

uint64_t Bits(double x) { return std::bit_cast<uint64_t>(x); }

void ExpectSameCorrection(const RobustCorrection& a, const RobustCorrection& b,
                          const std::string& where) {
  ASSERT_EQ(a.ok, b.ok) << where;
  if (!a.ok) return;
  ASSERT_EQ(Bits(a.rho), Bits(b.rho)) << where << " rho " << a.rho << " " << b.rho;
  ASSERT_EQ(Bits(a.angle), Bits(b.angle)) << where << " angle " << a.angle << " " << b.angle;
  ASSERT_EQ(Bits(a.c), Bits(b.c)) << where;
  ASSERT_EQ(Bits(a.s), Bits(b.s)) << where;
  ASSERT_EQ(Bits(a.mx), Bits(b.mx)) << where;
  ASSERT_EQ(Bits(a.my), Bits(b.my)) << where;
}

using test::Points;

// ---- Median ---------------------------------------------------------------

TEST(Median, TakesTheMiddleOrTheMeanOfTheTwoMiddleValues) {
  struct Case {
    std::vector<double> values;
    double median;
  };
  const Case cases[] = {
      {{3, 1, 2}, 2},
      {{4, 1, 3, 2}, 2.5},
      {{5, 5, 1, 5}, 5},
      {{-7.25}, -7.25},
      {{2, 8}, 5},
      {{}, 0},
      {{9, -1, 9, -1, 9, 0, 4}, 4},
  };
  for (const Case& c : cases) {
    const std::vector<double> before = c.values;
    EXPECT_EQ(Median(c.values.data(), static_cast<int>(c.values.size())), c.median);
    EXPECT_EQ(c.values, before);  // the input is not reordered
  }
}

TEST(Median, FollowsTheSelectionSortDownToTheSignOfZero) {
  std::mt19937 rng(5);
  const double pool[] = {0.0, -0.0, 1.0, -1.0, 2.0};
  for (int trial = 0; trial < 5000; ++trial) {
    std::vector<double> v(1 + trial % 70);  // also beyond 60 values
    for (double& x : v) x = pool[rng() % 5];
    ASSERT_EQ(Bits(Median(v.data(), static_cast<int>(v.size()))), Bits(ReferenceMedian(v)));
  }
  const double a[] = {0.0, -0.0, 1.0};  // the later -0 is not "less": 0 stays first
  EXPECT_TRUE(std::signbit(Median(a, 3)));
  const double b[] = {-0.0, 0.0, 1.0};
  EXPECT_FALSE(std::signbit(Median(b, 3)));
}

// ---- The correction, fast against reference --------------------------------

TEST(RobustFit, CorrectionAgreesToTheBitWithTheReference) {
  std::mt19937_64 rng(1234);
  Coverage seen;
  for (int trial = 0; trial < 3000; ++trial) {
    const int n = 1 + static_cast<int>(rng() % 60);
    PointSet xy, fit;
    const int kind = trial % 5;
    // Small integer grids give ties, shared coordinates, coincident points
    // and perpendicular pairs; the others give general positions and exact
    // or mirrored copies (zeros and signed zeros among the quotients).
    std::uniform_int_distribution<int> small(0, 3);
    std::uniform_real_distribution<double> real(-100, 100);
    for (int i = 1; i <= n; ++i) {
      if (kind <= 1) {
        xy.X[i] = small(rng);
        xy.Y[i] = small(rng);
        fit.X[i] = small(rng) * (kind == 0 ? 1.0 : 0.5);
        fit.Y[i] = small(rng);
      } else {
        xy.X[i] = real(rng);
        xy.Y[i] = real(rng);
        if (kind == 2) {
          fit.X[i] = real(rng);
          fit.Y[i] = real(rng);
        } else if (kind == 3) {
          fit.X[i] = xy.X[i];
          fit.Y[i] = xy.Y[i];
        } else {
          fit.X[i] = -xy.X[i];
          fit.Y[i] = -xy.Y[i];
        }
      }
    }
    ExpectSameCorrection(EstimateCorrection(xy, fit, n), ReferenceCorrection(xy, fit, n, seen),
                         "trial " + std::to_string(trial));
    if (HasFatalFailure()) return;
  }
  // The shapes above did reach every special path.
  EXPECT_GT(seen.emptyRows, 0);
  EXPECT_GT(seen.perpendicular, 0);
  EXPECT_GT(seen.undefinedAngle, 0);
  EXPECT_GT(seen.zeroMedian, 0);
  EXPECT_GT(seen.noCorrection, 0);
}

TEST(RobustFit, CorrectionAgreesToTheBitOnFullTables) {
  // An even number of landmarks and no pair on an axis line: every row of
  // the pair tables is full, and the medians far from the middle are only
  // counted. Ties, zero ratios, equal rows and zero angles of either sign
  // must still give the reference's bits.
  std::mt19937_64 rng(4321);
  std::uniform_real_distribution<double> real(-100, 100), noise(-1, 1);
  Coverage seen;
  for (int trial = 0; trial < 1500; ++trial) {
    const int n = trial % 3 == 0 ? 60 : 32 + 2 * static_cast<int>(rng() % 15);
    PointSet xy, fit;
    const int kind = trial % 7;
    // Distinct fitted coordinates keep every pair off the axis lines.
    std::vector<int> px(n), py(n);
    for (int i = 0; i < n; ++i) px[i] = py[i] = i;
    std::shuffle(px.begin(), px.end(), rng);
    std::shuffle(py.begin(), py.end(), rng);
    for (int i = 1; i <= n; ++i) {
      switch (kind) {
        case 0:  // general positions
          xy.X[i] = real(rng), xy.Y[i] = real(rng), fit.X[i] = real(rng), fit.Y[i] = real(rng);
          break;
        case 1:  // a noisy similarity image with a few landmarks far off
          xy.X[i] = real(rng), xy.Y[i] = real(rng);
          fit.X[i] = xy.X[i] + noise(rng) + (i % 9 == 0 ? 40 : 0);
          fit.Y[i] = xy.Y[i] + noise(rng);
          break;
        case 2:  // shape-1 on a small grid: equal quotients, zero ratios
          xy.X[i] = static_cast<double>(rng() % 3), xy.Y[i] = static_cast<double>(rng() % 3);
          fit.X[i] = px[i - 1], fit.Y[i] = py[i - 1];
          break;
        case 3:  // an exact copy: every angle +0
        case 4:  // mirrored through the origin: every angle -0
          xy.X[i] = px[i - 1] - 20.0, xy.Y[i] = py[i - 1] + 0.5;
          fit.X[i] = kind == 3 ? xy.X[i] : -xy.X[i];
          fit.Y[i] = kind == 3 ? xy.Y[i] : -xy.Y[i];
          break;
        case 5:  // on one line, in another order: zero angles of both signs
          xy.X[i] = px[i - 1], xy.Y[i] = 2.0 * px[i - 1];
          fit.X[i] = py[i - 1], fit.Y[i] = 2.0 * py[i - 1];
          break;
        default:  // scaled exactly by 2: every ratio the same
          fit.X[i] = px[i - 1], fit.Y[i] = py[i - 1];
          xy.X[i] = 2 * fit.X[i], xy.Y[i] = 2 * fit.Y[i];
      }
    }
    ExpectSameCorrection(EstimateCorrection(xy, fit, n), ReferenceCorrection(xy, fit, n, seen),
                         "trial " + std::to_string(trial));
    if (HasFatalFailure()) return;
  }
  EXPECT_GT(seen.zeroMedian, 0);
}

TEST(RobustFit, OneGapAnywhereInTheTablesAgreesToTheBit) {
  // General positions but for a single pair (a, b) that gives no value:
  // on an axis line of the fitted shape (no ratio, no angle), coincident in
  // shape-1 (a ratio of 0 but no angle), or fitted points so close that the
  // ratio overflows (an angle but no ratio). The tables are built in blocks
  // of four landmarks; the pair is placed on and off the diagonal blocks,
  // in the last block and beside the padding of sizes that are not
  // multiples of four, so a gap missed anywhere would show.
  std::mt19937_64 rng(77);
  std::uniform_real_distribution<double> real(-100, 100), noise(-1, 1);
  Coverage seen;
  int trials = 0;
  for (const int n : {5, 8, 13, 30, 32, 45, 59, 60}) {
    for (const auto& [a, b] : std::vector<std::pair<int, int>>{
             {0, 1}, {1, 3}, {0, n - 1}, {2, n - 2}, {n - 2, n - 1}, {3, 4}, {1, n / 2}}) {
      for (int kind = 0; kind < 3; ++kind) {
        PointSet xy, fit;
        for (int i = 1; i <= n; ++i) {
          xy.X[i] = real(rng), xy.Y[i] = real(rng);
          fit.X[i] = 0.5 * xy.X[i] + noise(rng), fit.Y[i] = 0.5 * xy.Y[i] + noise(rng);
        }
        const int ia = a + 1, ib = b + 1;
        if (kind == 0) {
          fit.X[ib] = fit.X[ia];
        } else if (kind == 1) {
          xy.X[ib] = xy.X[ia], xy.Y[ib] = xy.Y[ia];
        } else {
          fit.X[ia] = fit.Y[ia] = 0;
          fit.X[ib] = fit.Y[ib] = 1e-200;
        }
        ExpectSameCorrection(EstimateCorrection(xy, fit, n), ReferenceCorrection(xy, fit, n, seen),
                             "n " + std::to_string(n) + " pair " + std::to_string(a) + "," +
                                 std::to_string(b) + " kind " + std::to_string(kind));
        if (HasFatalFailure()) return;
        ++trials;
      }
    }
  }
  EXPECT_GT(seen.undefinedAngle, 0);
  EXPECT_EQ(trials, 8 * 7 * 3);
}

TEST(RobustFit, WholeFitAgreesToTheBitOnRandomShapes) {
  std::mt19937_64 rng(99);
  std::uniform_real_distribution<double> real(-50, 50);
  for (int trial = 0; trial < 1000; ++trial) {
    const int n = 2 + trial % 59;
    PointSet xy, uv;
    for (int i = 1; i <= n; ++i) {
      xy.X[i] = real(rng);
      xy.Y[i] = real(rng);
      uv.X[i] = 0.5 * xy.X[i] + 0.1 * xy.Y[i] + real(rng) / 10;
      uv.Y[i] = -0.1 * xy.X[i] + 0.5 * xy.Y[i] + real(rng) / 10;
    }
    const FitResult fast = RobustFit(xy, uv, n);
    ASSERT_EQ(fast.problem, FitProblem::kNone);
    const FitResult lsq = LeastSquaresFit(xy, uv, n);
    PointSet fit;
    ApplyTransform(lsq.transform, uv, n, fit);
    Coverage seen;
    const RobustCorrection k = ReferenceCorrection(xy, fit, n, seen);
    ASSERT_TRUE(k.ok);
    const Transform e = ComposeTransform(lsq.transform, k.c, k.s, k.mx, k.my);
    ASSERT_EQ(Bits(fast.rho), Bits(k.rho)) << trial;
    ASSERT_EQ(Bits(fast.transform.a), Bits(e.a)) << trial;
    ASSERT_EQ(Bits(fast.transform.b), Bits(e.b)) << trial;
    ASSERT_EQ(Bits(fast.transform.tx), Bits(e.tx)) << trial;
    ASSERT_EQ(Bits(fast.transform.ty), Bits(e.ty)) << trial;
  }
}

// ---- Behaviour -------------------------------------------------------------

const PointSet kFive = Points({{1, 2}, {11, 3}, {9, 12}, {2, 9}, {6, 5.5}});

PointSet Similar(const PointSet& p, int n, double scale, double degrees, double sx, double sy) {
  const double c = scale * std::cos(degrees * std::numbers::pi / 180);
  const double s = scale * std::sin(degrees * std::numbers::pi / 180);
  PointSet out;
  for (int i = 1; i <= n; ++i) {
    out.X[i] = c * p.X[i] - s * p.Y[i] + sx;
    out.Y[i] = s * p.X[i] + c * p.Y[i] + sy;
  }
  return out;
}

double ResidualLength(const PointSet& xy, const PointSet& uv, const Transform& t, int i) {
  PointSet fit;
  ApplyTransform(t, uv, i, fit);
  return std::hypot(fit.X[i] - xy.X[i], fit.Y[i] - xy.Y[i]);
}

TEST(RobustFit, ExactSimilarityImageGivesTheLeastSquaresFit) {
  const PointSet uv = Similar(kFive, 5, 0.7, 20, 3, -4);
  const FitResult lsq = LeastSquaresFit(kFive, uv, 5);
  const FitResult r = RobustFit(kFive, uv, 5);
  ASSERT_EQ(r.problem, FitProblem::kNone);
  EXPECT_NEAR(r.rho, 1, 1e-12);
  EXPECT_NEAR(r.transform.a, lsq.transform.a, 1e-12);
  EXPECT_NEAR(r.transform.b, lsq.transform.b, 1e-12);
  EXPECT_NEAR(r.transform.tx, lsq.transform.tx, 1e-11);
  EXPECT_NEAR(r.transform.ty, lsq.transform.ty, 1e-11);
  PointSet fit;
  ApplyTransform(lsq.transform, uv, 5, fit);
  const RobustCorrection k = EstimateCorrection(kFive, fit, 5);
  EXPECT_NEAR(k.angle, 0, 1e-12);
  EXPECT_NEAR(k.mx, 0, 1e-11);
  EXPECT_NEAR(k.my, 0, 1e-11);
}

TEST(RobustFit, OneDisplacedLandmarkCarriesTheWholeDisplacement) {
  PointSet uv = Similar(kFive, 5, 0.7, 20, 3, -4);
  uv.X[5] += 8;
  uv.Y[5] -= 6;
  const FitResult r = RobustFit(kFive, uv, 5);
  ASSERT_EQ(r.problem, FitProblem::kNone);
  for (int i = 1; i <= 4; ++i) EXPECT_NEAR(ResidualLength(kFive, uv, r.transform, i), 0, 1e-9);
  EXPECT_NEAR(ResidualLength(kFive, uv, r.transform, 5), 10 / 0.7, 1e-9);
  EXPECT_NEAR(r.rho, 1 / 0.7 / std::hypot(LeastSquaresFit(kFive, uv, 5).transform.a,
                                          LeastSquaresFit(kFive, uv, 5).transform.b),
              1e-9);
  // The least-squares fit spreads it over all five.
  const FitResult lsq = LeastSquaresFit(kFive, uv, 5);
  for (int i = 1; i <= 4; ++i) EXPECT_GT(ResidualLength(kFive, uv, lsq.transform, i), 0.5);
}

TEST(RobustFit, TwoLandmarksGiveTheLeastSquaresFit) {
  const PointSet xy = Points({{-3, 8}, {14, 1}});
  const PointSet uv = Points({{0.25, 0.5}, {-2, 7}});
  const FitResult lsq = LeastSquaresFit(xy, uv, 2);
  const FitResult r = RobustFit(xy, uv, 2);
  ASSERT_EQ(r.problem, FitProblem::kNone);
  EXPECT_NEAR(r.rho, 1, 1e-12);
  EXPECT_NEAR(r.transform.a, lsq.transform.a, 1e-12);
  EXPECT_NEAR(r.transform.b, lsq.transform.b, 1e-12);
  EXPECT_NEAR(r.transform.tx, lsq.transform.tx, 1e-10);
  EXPECT_NEAR(r.transform.ty, lsq.transform.ty, 1e-10);
}

TEST(RobustFit, PairsOnAxisLinesGiveNoValues) {
  // Three fitted points on one horizontal line: no pair gives a value, and
  // the least-squares fit stands with rho 1.
  const PointSet line = Points({{0, 0}, {1, 0}, {2, 0}});
  EXPECT_FALSE(EstimateCorrection(line, line, 3).ok);
  const FitResult r = RobustFit(line, line, 3);
  ASSERT_EQ(r.problem, FitProblem::kNone);
  EXPECT_EQ(r.rho, 1);
  EXPECT_EQ(r.transform.a, 1);
  EXPECT_EQ(r.transform.b, 0);

  // Landmark 4 shares x or y with every other fitted point: its rows stay
  // empty and it is left out of the outer medians; without it the other three
  // are an exact copy scaled by 2.
  const PointSet fit = Points({{0, 0}, {1, 2}, {2, 2}, {0, 2}});
  const PointSet xy = Points({{0, 0}, {2, 4}, {4, 4}, {50, -70}});
  const RobustCorrection k = EstimateCorrection(xy, fit, 4);
  ASSERT_TRUE(k.ok);
  EXPECT_DOUBLE_EQ(k.rho, 2);
  EXPECT_DOUBLE_EQ(k.angle, 0);
}

TEST(RobustFit, DegenerateShapesNeverGiveNaN) {
  std::mt19937 rng(3);
  for (int trial = 0; trial < 2000; ++trial) {
    const int n = static_cast<int>(rng() % 61);
    PointSet xy, uv;
    for (int i = 1; i <= n; ++i) {
      xy.X[i] = static_cast<int>(rng() % 3) - 1;
      xy.Y[i] = (trial % 3 == 0) ? 0 : static_cast<int>(rng() % 3) - 1;
      uv.X[i] = static_cast<int>(rng() % 2);
      uv.Y[i] = (trial % 4 == 0) ? 5 : static_cast<int>(rng() % 2);
    }
    const FitResult r = RobustFit(xy, uv, n);
    if (r.problem != FitProblem::kNone) continue;
    ASSERT_TRUE(std::isfinite(r.rho) && std::isfinite(r.transform.a) &&
                std::isfinite(r.transform.b) && std::isfinite(r.transform.tx) &&
                std::isfinite(r.transform.ty))
        << trial;
  }
  // Coordinates far apart in size overflow the pair quotients.
  for (double scale : {1e200, 1e-200, 1e150}) {
    PointSet xy = kFive;
    for (int i = 1; i <= 5; ++i) {
      xy.X[i] *= scale;
      xy.Y[i] *= scale;
    }
    const FitResult r = RobustFit(xy, kFive, 5);
    if (r.problem != FitProblem::kNone) continue;
    EXPECT_TRUE(std::isfinite(r.rho) && std::isfinite(r.transform.a) &&
                std::isfinite(r.transform.b) && std::isfinite(r.transform.tx) &&
                std::isfinite(r.transform.ty))
        << scale;
  }
  EXPECT_EQ(RobustFit(kFive, kFive, 1).problem, FitProblem::kTooFewLandmarks);
  EXPECT_EQ(RobustFit(kFive, Points({{2, 2}, {2, 2}}), 2).problem,
            FitProblem::kShape2OnOnePoint);
}

}  // namespace
}  // namespace tl
