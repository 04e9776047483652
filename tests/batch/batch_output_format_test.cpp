#include "batch/batch_output_format.h"

#include <gtest/gtest.h>

namespace tl {
namespace {

TEST(BatchOutputFormat, Numbers) {
  std::string s;
  AppendTextReal(s, 123.45678);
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
  p.X = {0, 1, 2, 3};
  p.Y = {0, 4, 5, 6.5};
  std::string s;
  AppendPairLine(s, 2, 17, 1.0, 1.0, p, 3);
  EXPECT_EQ(s,
            " 2 17     1.0000     1.0000     1.0000     4.0000     2.0000     5.0000"
            "     3.0000     6.5000\r\n");
}

TEST(BatchOutputFormat, MatrixLineRunsOverTheRange) {
  ByListNumber<double> col{};
  col[2] = 0.5;
  col[3] = 0.25;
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
  std::string h = BatchHeaderText("Least Sq", "DEMO.LST", t);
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
  std::string longAnswer(30, 'A');
  std::string name = TextOutputName(longAnswer, ".txt");
  EXPECT_EQ(name.size(), 30u);
  EXPECT_EQ(name, std::string(26, 'A') + ".txt");
}

}  // namespace
}  // namespace tl
