// Batch runs of the stats menu, run whole: a script types the commands, the
// program compares small shape files written here and prints the table or
// writes its files.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "e2e/harness.h"
#include "shapes/shape_codec.h"

namespace tl::e2e {
namespace {

using Points = std::vector<std::pair<double, double>>;

// Four landmarks with unequal sides, so turning the shape cannot map it onto itself. The count
// fixes the sizes checked below, such as 2 * 4 + 1 = 9.
const Points kRef = {{0, 0}, {10, 0}, {10, 5}, {0, 8}};

// Turns and scales about the origin, then shifts. The noise is added last, so it is not scaled.
Points Moved(const Points& p, double angle, double scale, double tx, double ty, double noise) {
  Points out;
  for (size_t k = 0; k < p.size(); ++k) {
    double c = scale * std::cos(angle), s = scale * std::sin(angle);
    // The disturbance is a fixed pattern, so runs repeat: (e, f) is (-noise, 0), (0, noise),
    // (noise, -noise) for k = 0, 1, 2, then starts again. Subtracting 1.0 rather than 1 keeps the
    // unsigned k from wrapping.
    double e = noise * ((k % 3) - 1.0), f = noise * (((k + 1) % 3) - 1.0);
    out.push_back({c * p[k].first - s * p[k].second + tx + e, s * p[k].first + c * p[k].second + ty + f});
  }
  return out;
}

// Shape files A..D and the list DEMO.LST naming them.
std::vector<Points> WriteDemo(const Sandbox& box) {
  std::vector<Points> shapes = {kRef, Moved(kRef, 0.5, 1.5, 3, -2, 0.2), Moved(kRef, -1.0, 0.7, 1, 4, 0.5),
                                Moved(kRef, 2.0, 2.0, -5, 0, 0.1)};
  const char* names[] = {"A.SHP", "B.SHP", "C.SHP", "D.SHP"};
  // Only A.SHP gets an accent point; AverageFilesOfG rebuilds the same bytes to show that the file
  // is unchanged.
  for (int i = 0; i < 4; ++i) box.WriteFile(names[i], ShapeFileOf(shapes[i], i == 0 ? Points{{1, 2}} : Points{}));
  box.WriteFile("DEMO.LST", "4\r\nA.SHP\r\nB.SHP\r\nC.SHP\r\nD.SHP\r\n");
  return shapes;
}

// Mean residual length, root mean square residual, and the scale factor of the fit.
struct Metrics {
  double av, rms, rho;
};

// Least squares, independently: the similarity fit of b onto a.
Metrics Fit(const Points& a, const Points& b) {
  // Both shapes need the same number of points, and those of b must not all coincide, or ss below
  // is zero.
  double n = static_cast<double>(a.size()), ax = 0, ay = 0, bx = 0, by = 0;
  for (size_t k = 0; k < a.size(); ++k) ax += a[k].first, ay += a[k].second, bx += b[k].first, by += b[k].second;
  ax /= n, ay /= n, bx /= n, by /= n;
  double ss = 0, p = 0, q = 0;
  for (size_t k = 0; k < a.size(); ++k) {
    double u = b[k].first - bx, v = b[k].second - by, x = a[k].first - ax, y = a[k].second - ay;
    // In centred coordinates, p sums the dot products and q the cross products of matching points.
    ss += u * u + v * v, p += u * x + v * y, q += u * y - v * x;
  }
  // ca and cb are scale times cosine and sine of the best turn. If b is a doubled in size, p / ss
  // = 2 / 4, so rho is 0.5.
  double ca = p / ss, cb = q / ss, sum = 0, sum2 = 0;
  for (size_t k = 0; k < a.size(); ++k) {
    double u = b[k].first - bx, v = b[k].second - by;
    double l = std::hypot(ca * u - cb * v + ax - a[k].first, cb * u + ca * v + ay - a[k].second);
    sum += l, sum2 += l * l;
  }
  return {sum / n, std::sqrt(sum2 / n), std::hypot(ca, cb)};
}

// Splits at CR LF only. A final CR LF adds no empty line, while an unterminated tail is kept:
// "a\r\nb" gives "a" and "b".
std::vector<std::string> Lines(const std::string& s) {
  std::vector<std::string> out;
  size_t p = 0;
  for (size_t e; (e = s.find("\r\n", p)) != std::string::npos; p = e + 2) out.push_back(s.substr(p, e - p));
  if (p < s.size()) out.push_back(s.substr(p));
  return out;
}

// A fixed clock makes the table header predictable; its minutes appear unpadded, as 14:9.
const std::vector<std::string> kClock = {"--clock=1994-03-07T14:09:30"};

TEST(BatchE2E, PrintedTableAgreesWithLeastSquares) {
  Sandbox box;
  std::vector<Points> shapes = WriteDemo(box);
  // B: list DEMO, range type 2, range-1 1..2, range-2 1..4, one group 1..4.
  RunResult r = box.Run("B\nDEMO\n2\n1 2\n1 4\n1\n1 4\nZ\nZ\n", kClock);
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  std::string printed = box.ReadFile("LPT1.PRN");
  // One header and one form feed for each of the two range-1 shapes.
  EXPECT_EQ(Count(printed, "Least Sq for listfile DEMO.LST    at 14:9 at      3/7/1994\r\n"), 2u);
  EXPECT_EQ(Count(printed, "\x0c"), 2u);
  const char* names[] = {"A.SHP", "B.SHP", "C.SHP", "D.SHP"};
  int rows = 0;
  for (int i = 0; i < 2; ++i) {
    for (int j = 0; j < 4; ++j) {
      char head[64];
      // The name pair locates the row, so the check does not depend on row order.
      std::snprintf(head, sizeof head, "\x0f\r\n%14s |%14s", names[i], names[j]);
      size_t at = printed.find(head);
      ASSERT_NE(at, std::string::npos) << head;
      double av = 0, rms = 0, rho = 0;
      // A shape fitted to itself prints a single number, which lands in av and has to be moved to
      // rho.
      int got = std::sscanf(printed.c_str() + at + std::string(head).size(), "%lf %lf %lf", &av, &rms, &rho);
      if (got == 1) rho = av, av = 0;  // no residuals: rho alone
      Metrics want = Fit(shapes[i], shapes[j]);
      // Printed values have four decimals, so rounding alone can be off by 5e-5; the limit leaves
      // a little more.
      EXPECT_NEAR(av, want.av, 6e-5) << head;
      EXPECT_NEAR(rms, want.rms, 6e-5) << head;
      EXPECT_NEAR(rho, want.rho, 6e-5) << head;
      ++rows;
    }
  }
  EXPECT_EQ(rows, 8);
}

TEST(BatchE2E, TextOutputsOfBCAndD) {
  Sandbox box;
  std::vector<Points> shapes = WriteDemo(box);
  RunResult r = box.Run(
      "b\nDEMO\n2\n1 1\n1 2\nPAIRS\n"
      "c\nDEMO\n1\n1 3\nAVG\n"
      "d\nDEMO\n3\n1 4\n2 3\nRMS\nZ\nZ\n");
  ASSERT_EQ(r.status, 0) << r.out << r.err;

  std::vector<std::string> pairs = Lines(box.ReadFile("PAIRS.txt"));
  // Two header lines, the pairs A-A and A-B, and the closing 9999 line.
  ASSERT_EQ(pairs.size(), 5u);
  EXPECT_EQ(pairs[0], " 9");  // 2N + 1 for four landmarks
  EXPECT_EQ(pairs[1], " 2");
  // Four characters of list numbers plus two 11-wide fields make 26.
  EXPECT_EQ(pairs[2].substr(0, 26), " 1 1     1.0000     1.0000");
  EXPECT_EQ(pairs[2].size(), 4 + 10 * 11u);  // two multipliers and four points
  EXPECT_EQ(pairs[3].substr(0, 4), " 1 2");
  EXPECT_EQ(pairs[4], " 9999 9999 0 0 0 0 0 0 0 0");

  std::vector<std::string> avg = Lines(box.ReadFile("AVG.txt"));
  ASSERT_EQ(avg.size(), 5u);
  EXPECT_EQ(avg[0], " 3");
  for (int row = 0; row < 3; ++row) {
    // Three columns of 11 characters; row and column follow the list order, with the row's shape
    // as the fit's target.
    ASSERT_EQ(avg[row + 1].size(), 33u);
    for (int k = 0; k < 3; ++k)
      EXPECT_NEAR(std::stod(avg[row + 1].substr(11 * k, 11)), Fit(shapes[row], shapes[k]).av, 6e-5);
  }
  EXPECT_EQ(avg[4], " 9999 9999");

  // d in range type 3: two rows (model 1 = A, model 2 = D) over range-2 2..3.
  std::vector<std::string> rms = Lines(box.ReadFile("RMS.txt"));
  ASSERT_EQ(rms.size(), 4u);
  EXPECT_EQ(rms[0], " 2");
  // The second row is model D, and characters 11 to 21 are its second column, list number 3, which
  // is C.
  EXPECT_NEAR(std::stod(rms[2].substr(11, 11)), Fit(shapes[3], shapes[2]).rms, 6e-5);
  EXPECT_EQ(rms[3], " 9999 9999");
}

TEST(BatchE2E, AverageFilesOfG) {
  Sandbox box;
  WriteDemo(box);
  // Shape-1 is A alone, and B, C and D form the one group that is averaged.
  RunResult r = box.Run("G\nDEMO\n2\n1 1\n2 4\n1\n2 4\nZ\nZ\n");
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  ASSERT_TRUE(box.Exists("A.SHP.avg"));
  ASSERT_TRUE(box.Exists("A.SHP.cov"));
  // Shape-1 itself is untouched.
  EXPECT_EQ(box.ReadFile("A.SHP"), ShapeFileOf(kRef, {{1, 2}}));
  std::string avg = box.ReadFile("A.SHP.avg"), cov = box.ReadFile("A.SHP.cov");
  ShapeFileContents a, c;
  ASSERT_EQ(DecodeShapeFile(std::span(reinterpret_cast<const uint8_t*>(avg.data()), avg.size()), a),
            ShapeFileProblem::kNone);
  ASSERT_EQ(DecodeShapeFile(std::span(reinterpret_cast<const uint8_t*>(cov.data()), cov.size()), c),
            ShapeFileProblem::kNone);
  EXPECT_EQ(a.count1, 4);
  EXPECT_EQ(a.count2, 0);
  EXPECT_EQ(c.count1, 4);
  EXPECT_EQ(c.count2, 4);
  // Decoded coordinates count from 1, kRef from 0.
  for (int k = 1; k <= 4; ++k) {
    // The mean shape lies near shape-1 (the files are disturbed copies).
    EXPECT_NEAR(a.first.X[k], kRef[k - 1].first, 1.0);
    // Fitting back onto A divides the noise by the scale. C is disturbed most, about 0.5 / 0.7 =
    // 0.71, and averaging with B and D brings that down, well inside 1.0.
    EXPECT_NEAR(a.first.Y[k], kRef[k - 1].second, 1.0);
    EXPECT_GE(c.first.X[k], 0);
    EXPECT_GE(c.first.Y[k], 0);
    EXPECT_EQ(c.second.Y[k], 0);
  }
}

TEST(BatchE2E, BadListsAndRanges) {
  {
    Sandbox box;
    RunResult r = box.Run("G\nNOSUCH\nZ\nZ\n");
    // The exit status equals the runtime error number, here for a list file that does not exist.
    EXPECT_EQ(r.status, 2) << r.out;
    EXPECT_NE(r.out.find("Runtime error 2 at"), std::string::npos);
  }
  {
    Sandbox box;
    WriteDemo(box);
    box.WriteFile("EMPTY.LST", "0\r\n");
    box.WriteFile("LONG.LST", "9\r\nA.SHP\r\nB.SHP\r\n");
    // An empty list runs nothing; a short list reads what it holds; range
    // numbers beyond it are refused and asked again.
    RunResult r = box.Run("G\nEMPTY\nG\nLONG\n2\n1 3\n1 1\n0 2\n2 2\n1\n2 2\nZ\nZ\n");
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("The list EMPTY.LST names no files: nothing to run."), std::string::npos);
    EXPECT_NE(r.out.find("The list names 9 files but holds 2; the 2 are read."), std::string::npos);
    // Refused are "1 3", as 3 exceeds the two names read, and "0 2", as numbering starts at 1. The
    // answers "1 1" and "2 2" that follow are accepted.
    EXPECT_EQ(Count(r.out, "Give list numbers from 1 to 2."), 2u);
  }
}

TEST(BatchE2E, NothingHalfWritten) {
  Sandbox box;
  WriteDemo(box);
  // The gap is second, so the run has a valid pair, A with A, before it fails.
  box.WriteFile("GAP.LST", "3\r\nA.SHP\r\nGONE.SHP\r\nB.SHP\r\n");
  // The run meets a missing file and ends with code 2: no PAIRS.txt.
  RunResult r = box.Run("b\nGAP\n2\n1 1\n1 3\nPAIRS\nZ\nZ\n");
  EXPECT_EQ(r.status, 2) << r.out;
  EXPECT_FALSE(box.Exists("PAIRS.txt"));
  // Searching all names for PAIRS also catches a partial file left under a longer or altered name.
  for (const std::string& f : box.Files()) EXPECT_EQ(f.find("PAIRS"), std::string::npos) << f;
}

}  // namespace
}  // namespace tl::e2e
