/*
 * Checks the text that batch runs write: single numbers, pair lines, matrix lines, closing lines,
 * the header of the printed table and the name of the output file. Most expected strings are
 * written out in full, blanks and line ends included. Pair lines are also compared with the same
 * line built field by field from AppendTextReal and AppendTextInt, so the first test, which fixes
 * those two, carries the later one.
 */
#include "batch/batch_output_format.h"

#include <gtest/gtest.h>

#include <iterator>
#include <limits>

namespace tl {
namespace {

TEST(BatchOutputFormat, Numbers) {
  std::string s;
  AppendTextReal(s, 123.45678);
  // A real is a blank and then ten columns with four decimals, eleven characters here. An integer
  // is a blank and its digits, without padding.
  EXPECT_EQ(s, "   123.4568");
  s.clear();
  AppendTextReal(s, -1.0);
  AppendTextReal(s, 12345678.0);  // wider than the field: written whole
  AppendTextInt(s, 42);
  EXPECT_EQ(s, "    -1.0000 12345678.0000 42");
  EXPECT_EQ(TextHeaderLine(7), " 7\r\n");
}

TEST(BatchOutputFormat, PairLineOfThreePoints) {
  PointSet p;
  // Points are numbered from 1, so slot 0 is a filler that must not appear in the line.
  p.X = {0, 1, 2, 3};
  p.Y = {0, 4, 5, 6.5};
  std::string s;
  AppendPairLine(s, 2, 17, 1.0, 1.0, p, 3);
  EXPECT_EQ(s,
            " 2 17     1.0000     1.0000     1.0000     4.0000     2.0000     5.0000"
            "     3.0000     6.5000\r\n");
}

// A pair line is its numbers field by field, whatever they are: in their
// ten columns or wider, not finite, or beyond the small range.
TEST(BatchOutputFormat, PairLineIsItsFieldsWhateverTheNumbers) {
  const double values[] = {0.0, -0.0, 1.23456, -1.00005, 0.00005, 0.00015, 99999.99994, 99999.99995,
                           -9999.99995, -99999.9999, 123456.5, 1e9, -1e9, 1e300, 12345678.0,
                           std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                           -std::numeric_limits<double>::infinity(), 5e-324, 0.5, 2.5e-5};
  const int n = static_cast<int>(std::size(values));
  // The counts include none, a full set, more than a set holds and a negative one.
  for (int count : {0, 1, 7, kMaxPoints, kMaxPoints + 3, -2}) {
    for (int shift = 0; shift < n; ++shift) {
      PointSet p;
      for (int k = 1; k <= kMaxPoints; ++k) {
        p.X[k] = values[(k + shift) % n] * (k % 3 == 0 ? 1 : 0.001 * k);
        // Y takes the raw value at one point only. With shift 0 no point matches, as k starts at
        // 1.
        p.Y[k] = k == shift ? values[shift] : 17.25 * k - 300;
      }
      const double m1 = values[shift], m2 = values[(shift * 7) % n];
      std::string line, fields;
      AppendPairLine(line, shift, -count, m1, m2, p, count);
      AppendTextInt(fields, shift);
      AppendTextInt(fields, -count);
      AppendTextReal(fields, m1);
      AppendTextReal(fields, m2);
      // The second bound stops at the last point of the set when count is larger. With count 0 or
      // -2 only the four leading fields remain.
      for (int k = 1; k <= count && k <= kMaxPoints; ++k) {
        AppendTextReal(fields, p.X[k]);
        AppendTextReal(fields, p.Y[k]);
      }
      fields += "\r\n";
      EXPECT_EQ(line, fields) << "count " << count << " shift " << shift;
    }
  }
}

TEST(BatchOutputFormat, MatrixLineRunsOverTheRange) {
  ByListNumber<double> col{};
  col[2] = 0.5;
  col[3] = 0.25;
  // This value lies just past the range 2..3 and must not be written.
  col[4] = 9;
  std::string s;
  AppendMatrixLine(s, col, Range{2, 3});
  EXPECT_EQ(s, "     0.5000     0.2500\r\n");
  s.clear();
  AppendMatrixLine(s, col, Range{3, 2});  // an inverted range: an empty row
  EXPECT_EQ(s, "\r\n");
}

TEST(BatchOutputFormat, ClosingLines) {
  EXPECT_EQ(ClosingLine(false, 3), " 9999 9999\r\n");
  EXPECT_EQ(ClosingLine(true, 3), " 9999 9999 0 0 0 0 0 0\r\n");
}

TEST(BatchOutputFormat, PrintedTableHeader) {
  DateTime t{1994, 3, 7, 14, 9, 30, 0};
  std::string h = BatchHeaderText(FitType::kLeastSquares, "DEMO.LST", t);
  // Before the first fit the rows are fitted by least squares.
  EXPECT_EQ(BatchHeaderText(FitType::kNone, "DEMO.LST", t), h);
  // The control character and line end take three characters and "Robust fit " eleven, hence 14.
  EXPECT_EQ(BatchHeaderText(FitType::kRobust, "DEMO.LST", t).substr(0, 14), "\x0f\r\nRobust fit ");
  EXPECT_EQ(h,
            "\x0f\r\n"
            "Least Sq for listfile DEMO.LST    at 14:9 at      3/7/1994\r\n" +
                std::string(76, '=') +
                "\r\n"
                "\r\n"
                "      file#1   |     file#2    |  Av-Rel-Length  |  RMS-rel-length |    rho    |\r\n"
                "     --------       --------     ---------------   ----------------  ----------\r\n");
}

TEST(BatchOutputFormat, TextOutputNameKeepsItsExtension) {
  EXPECT_EQ(TextOutputName("RESULT", ".txt"), "RESULT.txt");
  // Thirty characters and the four of .txt would make 34, so the name is cut to 26 and the result
  // stays at 30.
  std::string longAnswer(30, 'A');
  std::string name = TextOutputName(longAnswer, ".txt");
  EXPECT_EQ(name.size(), 30u);
  EXPECT_EQ(name, std::string(26, 'A') + ".txt");
}

}  // namespace
}  // namespace tl
