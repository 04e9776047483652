// The stats menu run whole: its key rules, the fits and the residual report
// on the printer, checked against an independent computation.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdio>
#include <string>
#include <vector>

#include "e2e/harness.h"

namespace tl::e2e {
namespace {

using namespace std::string_literals;

using Points = std::vector<std::pair<double, double>>;

// Least squares in complex numbers: the similarity z = c*w + t that carries
// w onto z with the least sum of squares.
Points FitBySimilarity(const Points& z, const Points& w) {
  using C = std::complex<double>;
  C zm, wm;
  for (size_t i = 0; i < z.size(); ++i) {
    zm += C(z[i].first, z[i].second);
    wm += C(w[i].first, w[i].second);
  }
  zm /= double(z.size());
  wm /= double(z.size());
  C num;
  double den = 0;
  for (size_t i = 0; i < z.size(); ++i) {
    C wc = C(w[i].first, w[i].second) - wm, zc = C(z[i].first, z[i].second) - zm;
    num += std::conj(wc) * zc;
    den += std::norm(wc);
  }
  C c = num / den;
  Points fitted;
  for (const auto& p : w) {
    C f = c * (C(p.first, p.second) - wm) + zm;
    fitted.emplace_back(f.real(), f.imag());
  }
  return fitted;
}

std::string F(const char* fmt, double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, fmt, v);
  return buf;
}

// The full listing of the residual report for a fitted pair.
std::string Listing(const std::string& n1, const std::string& n2, const Points& xy,
                    const Points& fit, double rho) {
  std::string s = n1 + ": x,  y      | " + n2 + ":  u,  v     *  residual vectors and length \r\n";
  double sum = 0, sum2 = 0;
  for (size_t i = 0; i < xy.size(); ++i) {
    double dx = fit[i].first - xy[i].first, dy = fit[i].second - xy[i].second;
    double len = std::sqrt(dx * dx + dy * dy);
    sum += len;
    sum2 += len * len;
    s += F("%10.3f", xy[i].first) + F("%10.3f", xy[i].second) + "  | " + F("%10.3f", fit[i].first) +
         F("%10.3f", fit[i].second) + " | " + F("%11.4f", dx) + F("%11.4f", dy) +
         F("%11.4f", len) + "\r\n";
  }
  double n = double(xy.size());
  return s + F("%18.4f", sum / n) + F("%18.4f", std::sqrt(sum2 / n)) + F("%10.4f", rho);
}

const Points kShape1 = {{0, 0}, {10, 1}, {11, 9}, {2, 12}, {-3, 5}};
const Points kShape2 = {{1, 1}, {6.2, 3.1}, {5, 8.5}, {0.3, 7.9}, {-1, 4}};

// Leaves the stats menu of start-up, restores both shapes, enters it again.
std::string WithShapes(const std::string& statsKeys) {
  return "Z\nX\nsh1\nY\nsh2\nS\n" + statsKeys + "Z\nZ\n";
}

TEST(StatsMenu, LeastSquaresListingAgreesWithAnIndependentFit) {
  Sandbox box;
  box.WriteFile("sh1", ShapeFileOf(kShape1));
  box.WriteFile("sh2", ShapeFileOf(kShape2));
  RunResult r = box.Run(WithShapes("L\nJ\n"));
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  Points fit = FitBySimilarity(kShape1, kShape2);
  double rho = std::abs(std::complex<double>(fit[1].first - fit[0].first, fit[1].second - fit[0].second)) /
               std::abs(std::complex<double>(kShape2[1].first - kShape2[0].first,
                                             kShape2[1].second - kShape2[0].second));
  EXPECT_EQ(box.ReadFile("LPT1.PRN"), Listing("sh1", "sh2", kShape1, fit, rho));
}

TEST(StatsMenu, RobustFitLeavesTheDisplacedLandmarkAlone) {
  // Shape-2 is shape-1 scaled by 0.7, turned by 20 degrees and shifted, with
  // its fifth point moved by (8, -6).
  Points shape2;
  const double t = 20 * M_PI / 180;
  for (const auto& [x, y] : kShape1) {
    shape2.emplace_back(0.7 * (x * std::cos(t) - y * std::sin(t)) + 3,
                        0.7 * (x * std::sin(t) + y * std::cos(t)) - 2);
  }
  shape2[4].first += 8;
  shape2[4].second -= 6;
  Sandbox box;
  box.WriteFile("sh1", ShapeFileOf(kShape1));
  box.WriteFile("sh2", ShapeFileOf(shape2));
  RunResult r = box.Run(WithShapes("R\nJ\n"));
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  std::string printed = box.ReadFile("LPT1.PRN");
  EXPECT_NE(printed.find("    0.0000     0.0000     0.0000\r\n"), std::string::npos) << printed;
  EXPECT_NE(printed.find("    14.2857\r\n"), std::string::npos) << printed;
}

TEST(StatsMenu, APlainKeyNeedsEnterAndAnotherKeyIsDropped) {
  Sandbox box;
  box.WriteFile("sh1", ShapeFileOf(kShape1));
  box.WriteFile("sh2", ShapeFileOf(kShape2));
  // J then X: the X is dropped, Enter becomes the candidate and a further
  // Enter confirms it (it does nothing). Nothing is printed.
  RunResult r = box.Run(WithShapes("JX\n\n"));
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(box.ReadFile("LPT1.PRN"), "");
  // Digits 1 to 4 are not echoed, 5 to 9 and 0 are.
  r = box.Run("3\nZ\nZ\n");
  EXPECT_EQ(r.out.find("STATS OPTION: 3"), std::string::npos);
  r = box.Run("Q\nZ\nZ\n");
  EXPECT_NE(r.out.find("STATS OPTION: Q"), std::string::npos);
}

TEST(StatsMenu, RefusedReplayChangesNothingAndShiftF7Leaves) {
  Sandbox box;
  box.WriteFile("sh1", ShapeFileOf(kShape1));
  box.WriteFile("sh2", ShapeFileOf(kShape2));
  // With the plot shown: Alt-N (no discrimination set up) and F3 are
  // refused; Alt-B then prints nothing. Shift-F7 (scan code 90, that of
  // "Z") leaves the stats menu, and Z ends the run.
  const std::string altN = "\0\x31"s, altB = "\0\x30"s, f3 = "\0\x3d"s, shiftF7 = "\0\x5a"s;
  RunResult r = box.Run(WithShapes("A\n" + altN + f3 + altB));
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(r.out.find("Discriminant Function Analysis"), std::string::npos) << r.out;
  r = box.Run("Z\nX\nsh1\nY\nsh2\nS\nA\n" + shiftF7 + "Z\n");
  ASSERT_FALSE(r.timedOut);
  EXPECT_EQ(r.status, 0) << r.out << r.err;
}

TEST(StatsMenu, ScreenNamesTheFitModeTheDriverAndTheFreeSpace) {
  Sandbox box;
  RunResult r = box.Run("Z\nZ\n", {"--adapter=ega"});
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("Tessaloom from Brevant_Works!  STATS-MENU \n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("* no type yet *  Using EGAVGA & Mode 640 x 350 EGA   "), std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find(" k-bytes free\nSTATS OPTION: "), std::string::npos) << r.out;
}

TEST(StatsMenu, CalibrationOfShape2DiscardsTheRestOfItsLine) {
  Sandbox box;
  box.WriteFile("sh1", ShapeFileOf(kShape1));
  box.WriteFile("sh2", ShapeFileOf(kShape2));
  // K asks for a factor; "2 junk" halves nothing of the next key's meaning.
  RunResult r = box.Run(WithShapes("K\n2 junk\nS\nJ\n"));
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("current unit multiplier for shape-2:  1.0000000000E+00\n"
                       "new multiplier for shape-1: \n"),
            std::string::npos)
      << r.out;
  // After K and a reset the listing shows shape-2 doubled.
  EXPECT_NE(box.ReadFile("LPT1.PRN").find("  | " + F("%10.3f", 12.4) + F("%10.3f", 6.2)),
            std::string::npos);
}

TEST(StatsMenu, BadInputEndsWithItsCode) {
  Sandbox box;
  box.WriteFile("sh1", ShapeFileOf(kShape1));
  struct Case {
    const char* script;
    int status;
  } cases[] = {
      {"Z\nX\nnosuch\nZ\n", 2},     // a missing shape file
      {"Z\nA\ns\nK\nx\n", 106},      // letters for the point count
      {"K\n1.5.5\n", 106},           // a malformed multiplier
      {"Z\nX\nsh1\nS\nL\n", 100},    // the script ends in the stats menu
  };
  for (const Case& c : cases) {
    RunResult r = box.Run(c.script);
    EXPECT_EQ(r.status, c.status) << c.script << "\n" << r.out;
    EXPECT_FALSE(r.timedOut);
  }
}

}  // namespace
}  // namespace tl::e2e
