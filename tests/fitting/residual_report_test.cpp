/*
 * Pins down the two steps of a residual report: MeasureResiduals fills a ResidualMeasurement from
 * two shapes and a transform, and AppendResidualListing turns it into text at the end of the
 * caller's string. Small hand-worked shapes fix the exact text and metrics, while random ones are
 * compared with plain loops or with fields put together by RightAlign and Fixed. Report chains the
 * two steps for most tests; the others call one step directly to reach values that the text would
 * round or hide.
 */
#include "fitting/residual_report.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

#include "base/format.h"

#include "support/point_sets.h"

namespace tl {
namespace {

using test::Points;

const PointSet kXY = Points({{1, 2}, {3.5, -4}});
// Set by hand, not by applying kFitted. The residuals against kXY are (0.5, 0) and (0, -0.25), so
// the lengths are 0.5 and 0.25.
const PointSet kFit = Points({{1.5, 2}, {3.5, -4.25}});
const Transform kFitted{.tx = 0.25, .ty = 0, .a = 1, .b = 0.5};  // S = 0.75

// Measures, then appends the listing of `kind` to `out`.
ResidualMetrics Report(ResidualListing kind, std::string_view name1, std::string_view name2,
                       const PointSet& xy, const PointSet& fit, int n, const Transform& t,
                       std::string& out) {
  ResidualMeasurement m;
  MeasureResiduals(xy, fit, n, t, m);
  AppendResidualListing(kind, name1, name2, xy, fit, m, out);
  return m.metrics;
}

constexpr ResidualListing kFull = ResidualListing::kFull;
constexpr ResidualListing kRow = ResidualListing::kTableRow;

TEST(ResidualReport, FullListingOfAFit) {
  // The text already there must survive, since listings are appended.
  std::string out = "before|";
  const ResidualMetrics m = Report(kFull, "A.SHP", "B.SHP", kXY, kFit, 2, kFitted, out);
  EXPECT_EQ(out,
            "before|"
            "A.SHP: x,  y      | B.SHP:  u,  v     *  residual vectors and length \r\n"
            "     1.000     2.000  |      1.500     2.000 |      0.5000     0.0000     0.5000\r\n"
            "     3.500    -4.000  |      3.500    -4.250 |      0.0000    -0.2500     0.2500\r\n"
            "            0.3750            0.3953    1.1180");
  // The mean is (0.5 + 0.25) / 2 = 0.375. The squares add up to 0.25 + 0.0625 = 0.3125, and rho is
  // the root of a * a + b * b = 1 + 0.25.
  EXPECT_DOUBLE_EQ(m.avRelLength, 0.375);
  EXPECT_DOUBLE_EQ(m.rmsRelLength, std::sqrt(0.3125 / 2));
  EXPECT_DOUBLE_EQ(m.rho, std::sqrt(1.25));
}

TEST(ResidualReport, TableRowOfAFit) {
  std::string out;
  Report(kRow, "A.SHP", "B.SHP", kXY, kFit, 2, kFitted, out);
  EXPECT_EQ(out,
            "\x0f\r\n"
            "         A.SHP |         B.SHP"
            "            0.3750            0.3953    1.1180");
  out.clear();  // long names are written whole
  Report(kRow, "A-VERY-LONG-NAME.SHP", "B.SHP", kXY, kFit, 2, kFitted, out);
  // 39 characters end just before the first number: 3 for the control code and line end, 20 for
  // the long name, 2 for the bar and 14 for the second name.
  EXPECT_EQ(out.substr(0, 39), "\x0f\r\nA-VERY-LONG-NAME.SHP |         B.SHP");
}

TEST(ResidualReport, RightAfterAResetTheListingHasNoResiduals) {
  EXPECT_FALSE(CountsAsFit(Transform{}));
  EXPECT_TRUE(CountsAsFit(kFitted));
  std::string out;
  const ResidualMetrics m =
      Report(ResidualListing::kCoordinates, "A", "B", kXY, kFit, 2, Transform{}, out);
  EXPECT_EQ(out,
            "A: x,  y      | B:  u,  v    \r\n"
            "     1.000     2.000  |      1.500     2.000\r\n"
            "     3.500    -4.000  |      3.500    -4.250\r\n"
            "    1.0000");
  EXPECT_EQ(m.rho, 1);

  // Whatever is printed, the measurement is the same.
  for (ResidualListing kind : {ResidualListing::kCoordinates, kFull, kRow, ResidualListing::kNone}) {
    // Report appends, so without this the kNone pass would find the text of the pass before it.
    out.clear();
    const ResidualMetrics r = Report(kind, "A", "B", kXY, kFit, 2, Transform{}, out);
    EXPECT_DOUBLE_EQ(r.avRelLength, 0.375);
    EXPECT_DOUBLE_EQ(r.rmsRelLength, std::sqrt(0.3125 / 2));
    EXPECT_EQ(r.rho, 1);
    EXPECT_EQ(out.empty(), kind == ResidualListing::kNone);
  }
}

TEST(ResidualReport, MeasurementHoldsEveryResidual) {
  ResidualMeasurement m;
  MeasureResiduals(kXY, kFit, 2, kFitted, m);
  EXPECT_EQ(m.count, 2);
  EXPECT_TRUE(m.hasLengths);
  // Residuals are fit minus xy. Exact comparison works because these coordinates and their
  // differences have exact binary forms.
  EXPECT_EQ(m.dx[1], 0.5);
  EXPECT_EQ(m.dy[1], 0);
  EXPECT_EQ(m.dy[2], -0.25);
  EXPECT_EQ(m.length[2], 0.25);
  // Reusing m also shows that a new measurement replaces the old count of 2.
  MeasureResiduals(kXY, kFit, 99, kFitted, m);  // clipped to 60
  EXPECT_EQ(m.count, kMaxPoints);
}

// The vector loops (four, two, one landmark at a time) against the plain
// expressions, to the bit, for every count: the transform's points, the
// residuals, their lengths and the sums in index order. Zeros of both
// signs, huge values (whose squares overflow) and tiny ones (whose squares
// underflow) are mixed in.
TEST(ResidualReport, VectorLoopsAgreeToTheBitWithThePlainExpressions) {
  auto bits = [](double v) { return std::bit_cast<uint64_t>(v); };
  std::mt19937_64 rng(11);
  std::uniform_real_distribution<double> coord(-300, 300);
  const double specials[] = {0.0, -0.0, 1e300, -1e300, 1e-300, std::numeric_limits<double>::denorm_min()};
  for (int trial = 0; trial < 600; ++trial) {
    // Runs through 0 to 60, so empty input and every remainder after the blocks of four occur.
    const int n = trial % (kMaxPoints + 1);
    PointSet xy, uv, fit;
    // All 60 places are filled whatever n is, so a loop that takes in landmarks past n meets real
    // values and spoils the sums.
    for (int i = 1; i <= kMaxPoints; ++i) {
      xy.X[i] = coord(rng), xy.Y[i] = coord(rng), uv.X[i] = coord(rng), uv.Y[i] = coord(rng);
      if (rng() % 8 == 0) uv.X[i] = specials[rng() % 6];
      if (rng() % 8 == 0) xy.Y[i] = specials[rng() % 6];
    }
    const Transform t{.tx = coord(rng), .ty = coord(rng), .a = coord(rng) / 100, .b = coord(rng) / 100};
    ApplyTransform(t, uv, n, fit);
    ResidualMeasurement m;
    MeasureResiduals(xy, fit, n, t, m);
    double sum = 0, sumOfSquares = 0;
    for (int i = 1; i <= n; ++i) {
      const double u = uv.X[i], v = uv.Y[i];
      ASSERT_EQ(bits(fit.X[i]), bits((t.a * u - t.b * v) + t.tx)) << n << " " << i;
      ASSERT_EQ(bits(fit.Y[i]), bits((t.b * u + t.a * v) + t.ty)) << n << " " << i;
      const double dx = fit.X[i] - xy.X[i], dy = fit.Y[i] - xy.Y[i];
      const double length = std::sqrt(dx * dx + dy * dy);
      ASSERT_EQ(bits(m.dx[i]), bits(dx));
      ASSERT_EQ(bits(m.dy[i]), bits(dy));
      ASSERT_EQ(bits(m.length[i]), bits(length)) << n << " " << i;
      // Floating-point addition depends on its order, so separate partial sums per vector lane
      // could differ in the last bit.
      sum += length;
      // Squares the rounded length; dx * dx + dy * dy, taken before the root, could differ in the
      // last bit.
      sumOfSquares += length * length;
    }
    // With n = 0 the sum stays 0 and the flag false, which also keeps the divisions by n below
    // from running.
    ASSERT_EQ(m.hasLengths, sumOfSquares > 0);
    if (m.hasLengths) {
      ASSERT_EQ(bits(m.metrics.avRelLength), bits(sum / n));
      ASSERT_EQ(bits(m.metrics.rmsRelLength), bits(std::sqrt(sumOfSquares / n)));
    }
  }
}

TEST(ResidualReport, MetricsOfLengthsThreeFourFive) {
  // The differences (3, 0), (0, -4) and (3, 4) have lengths 3, 4 and 5: the mean is 4 and the
  // squares add up to 50.
  const PointSet xy = Points({{0, 0}, {0, 0}, {10, 10}});
  const PointSet fit = Points({{3, 0}, {0, -4}, {13, 14}});
  std::string out;
  const ResidualMetrics m = Report(ResidualListing::kNone, "", "", xy, fit, 3, kFitted, out);
  EXPECT_DOUBLE_EQ(m.avRelLength, 4);
  EXPECT_NEAR(m.rmsRelLength, 4.0825, 5e-5);
  EXPECT_DOUBLE_EQ(m.rmsRelLength, std::sqrt(50.0 / 3));
  EXPECT_EQ(out, "");
}

// A row is the condensed-print code, the line end, the names right-aligned
// in 14 columns and the numbers in their fields, written whole where longer:
// for names of every length up to and past the columns, with and without
// lengths, and numbers that fit, overflow their field, need the general
// conversion or are not finite.
TEST(ResidualReport, TableRowIsItsFieldsWhateverTheirWidths) {
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  // The values near 100000 straddle the width of the rho field: 99999.9999 fills its 10 columns,
  // while 100000.0000 needs 11.
  const double numbers[] = {0.0,     -0.0,     1.49155, 9.99995,   -0.00005, 99999.99994, 99999.99995,
                            1234567.5, -99999.5, 1e9,     -3.5e12,   1e300,    nan,         inf,
                            -inf,    0.00015,  2.5e-5,  123456789.87654};
  // Lengths of 13, 14 and 15 surround the 14-column field, where padding gives way to writing the
  // name whole.
  const std::string names[] = {"", "A", "B0001", "SHAPE001.DAT", "THIRTEEN.CHRS", "FOURTEEN.CHARS",
                               "FIFTEEN.CHARS..", "A-VERY-LONG-NAME.SHP"};
  std::mt19937_64 rng(5);
  for (int k = 0; k < 4000; ++k) {
    // Filled by hand, because measured shapes would hardly reach these mixes of NaN, infinities
    // and flags.
    ResidualMeasurement m;
    m.hasLengths = k % 3 != 0;
    m.metrics.avRelLength = numbers[rng() % std::size(numbers)];
    m.metrics.rmsRelLength = numbers[rng() % std::size(numbers)];
    m.metrics.rho = numbers[rng() % std::size(numbers)];
    const std::string& name1 = names[rng() % std::size(names)];
    const std::string& name2 = names[rng() % std::size(names)];
    std::string expected = "before\x0f\r\n" + RightAlign(name1, 14) + " |" + RightAlign(name2, 14);
    // Without lengths both fields vanish, even though the two metrics hold values here.
    if (m.hasLengths) expected += Fixed(m.metrics.avRelLength, 18, 4) + Fixed(m.metrics.rmsRelLength, 18, 4);
    expected += Fixed(m.metrics.rho, 10, 4);
    std::string out = "before";
    AppendResidualListing(kRow, name1, name2, kXY, kFit, m, out);
    ASSERT_EQ(out, expected) << k;
  }
}

TEST(ResidualReport, PerfectFitAndNoLandmarksWriteOnlyRho) {
  std::string out;
  // A shape measured against itself has only zero lengths, so the row leaves out both averages.
  ResidualMetrics m = Report(kRow, "X", "Y", kXY, kXY, 2, kFitted, out);
  EXPECT_EQ(out, "\x0f\r\n             X |             Y    1.1180");
  EXPECT_EQ(m.avRelLength, 0);
  EXPECT_EQ(m.rmsRelLength, 0);

  out.clear();
  // With no landmarks the full listing keeps its heading and rho, and the averages are 0, not the
  // NaN of 0 / 0.
  m = Report(kFull, "X", "Y", kXY, kFit, 0, kFitted, out);
  EXPECT_EQ(out, "X: x,  y      | Y:  u,  v     *  residual vectors and length \r\n    1.1180");
  EXPECT_EQ(m.avRelLength, 0);
  EXPECT_EQ(m.rmsRelLength, 0);
}

}  // namespace
}  // namespace tl
