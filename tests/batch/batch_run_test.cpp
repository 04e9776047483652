// Batch runs through the commands of the stats menu, over a whole machine
// with a fake display, small shape files written by the test and a printer
// file.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "batch/batch_commands.h"
#include "batch/batch_run.h"
#include "batch/dialogs/list_files.h"
#include "multivariate/group_stats.h"
#include "platform/console/keys.h"
#include "shapes/shape_codec.h"
#include "support/test_machine.h"

namespace tl {
namespace {

using Points = std::vector<std::pair<double, double>>;

// Counts without overlap, since the search goes on after each match. The needle must not be empty:
// the search would then find the same place again and never end.
size_t Count(std::string_view hay, std::string_view needle) {
  size_t n = 0;
  for (size_t p = hay.find(needle); p != std::string_view::npos; p = hay.find(needle, p + needle.size())) ++n;
  return n;
}

// Binary mode keeps the line ends just as the test gives them, so a list can be written with CR LF
// or with LF alone.
void WriteBytes(const std::string& name, std::string_view bytes) {
  std::ofstream(name, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Points go to slots 1 and up, because a PointSet is numbered from 1. The accents become the
// second set of the file, and without them its count is 0.
void WriteShape(const std::string& name, const Points& pts, const Points& accents = {}) {
  PointSet a, b;
  for (size_t k = 0; k < pts.size(); ++k) a.X[k + 1] = pts[k].first, a.Y[k + 1] = pts[k].second;
  for (size_t k = 0; k < accents.size(); ++k) b.X[k + 1] = accents[k].first, b.Y[k + 1] = accents[k].second;
  ShapeFileBytes bytes = EncodeShapeFile(a, static_cast<int>(pts.size()), b, static_cast<int>(accents.size()));
  WriteBytes(name, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

ShapeFileContents ReadShape(const std::string& name) {
  std::string s = test::ReadWholeFile(name);
  ShapeFileContents c;
  // An EXPECT is used because an ASSERT returns without a value and cannot stand in a function
  // that returns one.
  EXPECT_EQ(DecodeShapeFile(std::span(reinterpret_cast<const uint8_t*>(s.data()), s.size()), c),
            ShapeFileProblem::kNone);
  return c;
}

// A similarity transform of `p` with a small disturbance of each point.
Points Moved(const Points& p, double angle, double scale, double tx, double ty, double noise) {
  Points out;
  for (size_t k = 0; k < p.size(); ++k) {
    double x = p[k].first, y = p[k].second;
    double c = scale * std::cos(angle), s = scale * std::sin(angle);
    // The disturbance follows a fixed pattern instead of a generator, so each run gives the same
    // shapes. Over four points x moves by -1, 0, 1, -1 and y by 0, 1, -1, 0 times noise. With
    // noise 0 the copy is an exact similarity transform.
    double e = noise * ((k % 3) - 1.0), f = noise * (((k + 1) % 3) - 1.0);
    out.push_back({c * x - s * y + tx + e, s * x + c * y + ty + f});
  }
  return out;
}

const Points kRef = {{0, 0}, {10, 0}, {10, 5}, {0, 8}};

// Four shapes: F1 is the reference, F2..F4 moved and disturbed copies.
void WriteFourShapes() {
  // Only F1 has accents. The test of key G looks for them afterwards.
  WriteShape("F1.SHP", kRef, {{1, 1}, {2, 2}});
  WriteShape("F2.SHP", Moved(kRef, 0.5, 1.5, 3, -2, 0.2));
  WriteShape("F3.SHP", Moved(kRef, -1.0, 0.7, 1, 4, 0.5));
  WriteShape("F4.SHP", Moved(kRef, 2.0, 2.0, -5, 0, 0.1));
  // A list file gives the number of files and then one name a line. The position of a name, from
  // 1, is the number that the ranges refer to.
  WriteBytes("DEMO.LST", "4\r\nF1.SHP\r\nF2.SHP\r\nF3.SHP\r\nF4.SHP\r\n");
}

// The mean residual length, the root mean square of the residual lengths, and the scale factor
// that takes the second shape onto the first.
struct Metrics {
  double av, rms, rho;
};

// An independent least-squares similarity fit of b onto a and its metrics.
Metrics FitMetrics(const Points& a, const Points& b) {
  // Both shapes are centred on their means, and the best rotation and scale then follow in closed
  // form from p and q. If a is b turned by 90 degrees and doubled, p is 0 and q is 2 * sxx, so ca
  // = 0, cb = 2 and the scale is 2. The points of b must not all coincide, since sxx is the
  // divisor.
  size_t n = a.size();
  double ax = 0, ay = 0, bx = 0, by = 0;
  for (size_t k = 0; k < n; ++k) ax += a[k].first, ay += a[k].second, bx += b[k].first, by += b[k].second;
  ax /= n, ay /= n, bx /= n, by /= n;
  double sxx = 0, p = 0, q = 0;
  for (size_t k = 0; k < n; ++k) {
    double u = b[k].first - bx, v = b[k].second - by, x = a[k].first - ax, y = a[k].second - ay;
    sxx += u * u + v * v;
    p += u * x + v * y;
    q += u * y - v * x;
  }
  double ca = p / sxx, cb = q / sxx;
  double sum = 0, sum2 = 0;
  for (size_t k = 0; k < n; ++k) {
    double u = b[k].first - bx, v = b[k].second - by;
    // The fitted b is moved to the centre of a, so residuals are measured in the units of a.
    // Exchanging the two shapes therefore changes the result.
    double fx = ca * u - cb * v + ax, fy = cb * u + ca * v + ay;
    double l = std::hypot(fx - a[k].first, fy - a[k].second);
    sum += l;
    sum2 += l * l;
  }
  return {sum / n, std::sqrt(sum2 / n), std::hypot(ca, cb)};
}

struct Row {
  std::string name1, name2;
  Metrics m;
};

// The rows of the printed batch table.
std::vector<Row> TableRows(const std::string& printed) {
  std::vector<Row> rows;
  size_t pos = 0;
  while ((pos = printed.find("\x0f\r\n", pos)) != std::string::npos) {
    pos += 3;
    // A row runs from its own 0x0f and line end to the next 0x0f or to the form feed that closes
    // the pass.
    size_t end = printed.find_first_of("\x0f\x0c", pos);
    std::string line = printed.substr(pos, end - pos);
    // A row has the first name in columns 0 to 13, a blank, a bar, the second name in columns 16
    // to 29 and the numbers from column 30. Text without the blank and bar in columns 14 and 15 is
    // passed over.
    if (line.size() < 30 || line[14] != ' ' || line[15] != '|') continue;  // the header
    Row r;
    r.name1 = line.substr(0, 14);
    // The names are set to the right of their columns, so the blanks in front are removed before
    // they are used as file names.
    r.name1.erase(0, r.name1.find_first_not_of(' '));
    r.name2 = line.substr(16, 14);
    r.name2.erase(0, r.name2.find_first_not_of(' '));
    // A pair without residuals shows rho alone.
    int got = std::sscanf(line.c_str() + 30, "%lf %lf %lf", &r.m.av, &r.m.rms, &r.m.rho);
    // A single number was read into av, so it is moved to rho and the two lengths become 0.
    if (got == 1) r.m = {0, 0, r.m.av};
    else EXPECT_EQ(got, 3) << line;
    rows.push_back(r);
  }
  return rows;
}

// Reads the points back from the file, so the independent fit starts from the same numbers as the
// batch run. The result counts from 0 again.
Points ShapePoints(const std::string& name) {
  ShapeFileContents c = ReadShape(name);
  Points p;
  for (int k = 1; k <= c.count1; ++k) p.push_back({c.first.X[k], c.first.Y[k]});
  return p;
}

// A batch switch key as the stats menu takes it: the handler, then the
// replay of the default command that it asks for.
KeyResult Press(Workspace& ws, int scan) {
  KeyResult result = BatchSwitchKey(ws, scan);
  if (result == KeyResult::kReplot) ReplotDefault(ws);
  return result;
}

TEST(BatchRun, PrintedTableAgreesWithAnIndependentFit) {
  // B, list DEMO, range type 1 over 2..4, one group 2..4.
  test::TestMachine m("DEMO\n1\n2 4\n1\n2 4\n");
  WriteFourShapes();
  // Range type 1 uses one range for both shapes: each of the files 2..4 is shape-1 for one pass
  // and is compared with all three, which gives 3 passes and 9 rows.
  ASSERT_TRUE(BatchCommand(*m.ws, 'B'));
  EXPECT_EQ(m.ws->command.CommandKey, 'j');
  std::string printed = m.Printed();
  EXPECT_EQ(Count(printed, "      file#1   |     file#2    |"), 3u);  // one header a pass
  EXPECT_EQ(Count(printed, "\x0c"), 3u);                            // a form feed a pass
  std::vector<Row> rows = TableRows(printed);
  ASSERT_EQ(rows.size(), 9u);
  for (const Row& r : rows) {
    Metrics want = FitMetrics(ShapePoints(r.name1), ShapePoints(r.name2));
    // The tolerance is just above 0.00005, the most that rounding to four decimals can change a
    // value.
    EXPECT_NEAR(r.m.av, want.av, 6e-5) << r.name1 << " " << r.name2;
    EXPECT_NEAR(r.m.rms, want.rms, 6e-5);
    EXPECT_NEAR(r.m.rho, want.rho, 6e-5);
  }
  EXPECT_EQ(rows[0].name1, "F2.SHP");
  // Shape-2 steps fastest: the first three rows have F2 as shape-1 and end with F4.
  EXPECT_EQ(rows[2].name2, "F4.SHP");
  EXPECT_NEAR(rows[0].m.av, 0, 1e-9);  // a file against itself
}

TEST(BatchRun, PlotSwitchesOffStillCompareExceptForG) {
  // The range dialog alone (the group dialog would set the switches back).
  test::TestMachine m("DEMO\n2\n1 1\n2 3\n");
  WriteFourShapes();
  m.ws->command.CommandKey = 'B';
  ASSERT_TRUE(ChooseListAndRanges(*m.ws).has_value());
  // The switches are turned off only after the dialog, directly before the run that has to work
  // without them.
  m.ws->cursor.batchDots = m.ws->cursor.batchAxes = m.ws->cursor.batchEllipse = false;
  RunBatch(*m.ws, CommandOf(m.ws->command.CommandKey));
  // Range type 2 takes shape-1 from the first range and shape-2 from the second, so 1..1 against
  // 2..3 makes two rows.
  EXPECT_EQ(TableRows(m.Printed()).size(), 2u);
  // g alone keeps the rule: its whole-batch pass compares nothing.
  m.ws->command.CommandKey = 'g';
  RunBatch(*m.ws, CommandOf(m.ws->command.CommandKey));
  EXPECT_EQ(m.ws->sums.batchCount, 0);
}

// Builds the expected fields with snprintf, each a blank and ten columns with four decimals, so
// the expectation does not depend on the formatter under test.
std::string Row4(std::initializer_list<double> v) {
  std::string s;
  for (double x : v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, " %10.4f", x);
    s += buf;
  }
  return s;
}

TEST(BatchRun, PairLinesOfB) {
  // Shapes that fit exactly: the fitted shape-2 is shape-1 itself.
  test::TestMachine m("L\n2\n1 1\n1 2\nOUT\n");
  WriteShape("A.SHP", {{0, 0}, {4, 0}, {0, 3}});
  WriteShape("B.SHP", Moved({{0, 0}, {4, 0}, {0, 3}}, 0.3, 2.0, 1, 1, 0));
  WriteBytes("L.LST", "2\nA.SHP\nB.SHP\n");
  m.ws->shapes.N = 5;  // the header's count comes from the run's first shape-1
  ASSERT_TRUE(BatchCommand(*m.ws, 'b'));
  std::string out = test::ReadWholeFile("OUT.txt");
  // A residue of rounding just below zero prints as -0.0000. The replacement has the same seven
  // characters, so the columns stay in place, and each turn removes one match, so the loop ends.
  for (size_t p; (p = out.find("-0.0000")) != std::string::npos;) out.replace(p, 7, " 0.0000");
  // The fit undoes the rotation, the scale of 2 and the shift of B, so both pair lines carry the
  // points of A.
  std::string pair = Row4({1, 1, 0, 0, 4, 0, 0, 3}) + "\r\n";
  EXPECT_EQ(out, " 7\r\n 2\r\n 1 1" + pair + " 1 2" + pair + " 9999 9999 0 0 0 0 0 0\r\n");
}

TEST(BatchRun, MatrixOfC) {
  test::TestMachine m("DEMO\n1\n1 3\nMAT\n");
  WriteFourShapes();
  ASSERT_TRUE(BatchCommand(*m.ws, 'c'));
  EXPECT_FALSE(m.ws->command.GraphShown);
  std::string out = test::ReadWholeFile("MAT.txt");
  std::vector<std::string> lines;
  for (size_t p = 0, e; (e = out.find("\r\n", p)) != std::string::npos; p = e + 2)
    lines.push_back(out.substr(p, e - p));
  // The file has the number of columns, one line for each of the three shapes and the closing
  // line.
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0], " 3");
  EXPECT_EQ(lines[4], " 9999 9999");
  Points shapes[] = {ShapePoints("F1.SHP"), ShapePoints("F2.SHP"), ShapePoints("F3.SHP")};
  for (int r = 0; r < 3; ++r) {
    double v[3];
    ASSERT_EQ(std::sscanf(lines[r + 1].c_str(), "%lf %lf %lf", &v[0], &v[1], &v[2]), 3);
    // The row is shape-1 and the column shape-2. The order matters, because residuals are measured
    // in the units of shape-1 and the matrix is not symmetric.
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(v[k], FitMetrics(shapes[r], shapes[k]).av, 6e-5);
  }
}

TEST(BatchRun, AverageFilesOfG) {
  test::TestMachine m("DEMO\n2\n1 1\n2 4\n1\n2 4\n");
  WriteFourShapes();
  ASSERT_TRUE(BatchCommand(*m.ws, 'G'));
  EXPECT_TRUE(m.ws->command.GraphShown);
  // The three files 2..4 were each fitted to F1.
  EXPECT_EQ(m.ws->sums.batchCount, 3);
  // Shape-1's accents are the user's and stay.
  EXPECT_EQ(m.ws->shapes.NXA, 2);
  EXPECT_EQ(m.ws->shapes.XA.X[2], 2);

  // The independent mean shape and spreads of the three fitted files.
  ShapeFileContents avg = ReadShape("F1.SHP.avg"), cov = ReadShape("F1.SHP.cov");
  ASSERT_EQ(avg.count1, 4);
  EXPECT_EQ(avg.count2, 0);
  ASSERT_EQ(cov.count1, 4);
  EXPECT_EQ(cov.count2, 4);
  // The statistics are worked out again from the sums that the run leaves in the workspace, and
  // the two files must agree with them. The .avg file has the mean points in its first set and an
  // empty second one. The .cov file uses both sets, but the Y values of its second set are 0.
  const BatchStatistics stats = FinishStatistics(m.ws->sums, m.ws->shapes.N, m.ws->shapes.XY);
  for (int k = 1; k <= 4; ++k) {
    EXPECT_NEAR(avg.first.X[k], stats.landmarks[k].mx, 1e-9);
    EXPECT_NEAR(cov.first.Y[k], stats.landmarks[k].vy, 1e-9);
    EXPECT_NEAR(cov.second.X[k], stats.landmarks[k].c, 1e-9);
    EXPECT_EQ(cov.second.Y[k], 0);
    EXPECT_EQ(avg.second.X[k], 0);
  }
  // The mean of landmark 1 lies between shape-1 and the fitted files.
  EXPECT_GT(cov.first.X[1], 0);
}

TEST(BatchRun, GOverOneFileWritesNothing) {
  test::TestMachine m("DEMO\n2\n1 1\n2 2\n1\n2 2\n");
  WriteFourShapes();
  ASSERT_TRUE(BatchCommand(*m.ws, 'G'));
  // One fitted file is not enough for the averages. The bootstrap over one file does write them,
  // because it counts 1000 draws.
  EXPECT_FALSE(std::filesystem::exists("F1.SHP.avg"));
}

TEST(BatchRun, RefusedAndUnnamedFilesAreSkipped) {
  test::TestMachine m("BAD\n2\n1 1\n2 4\n1\n2 4\n");
  WriteFourShapes();
  WriteBytes("SHORT.SHP", "not a shape file");
  // The empty line still takes number 3, so F2 stays number 4 and is reached by the range 2..4. Of
  // the three comparisons asked for, only that one gives a row.
  WriteBytes("BAD.LST", "4\nF1.SHP\nSHORT.SHP\n\nF2.SHP\n");
  ASSERT_TRUE(BatchCommand(*m.ws, 'B'));
  std::vector<Row> rows = TableRows(m.Printed());
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].name2, "F2.SHP");
  std::string said = m.display.ConsoleText();
  EXPECT_NE(said.find("SHORT.SHP: not a shape file"), std::string::npos);
  EXPECT_NE(said.find("List number 3 names no file: it cannot be read."), std::string::npos);
}

TEST(BatchRun, TwoModelRunMakesTwoPasses) {
  // With range type 3 the answer "1 4" names two models, file 1 and file 4, and not the files
  // between them. Each is compared with files 2 and 3, which makes four rows in two passes.
  test::TestMachine m("DEMO\n3\n1 4\n2 3\n1\n2 3\n");
  WriteFourShapes();
  ASSERT_TRUE(BatchCommand(*m.ws, 'B'));
  std::vector<Row> rows = TableRows(m.Printed());
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0].name1, "F1.SHP");
  EXPECT_EQ(rows[2].name1, "F4.SHP");
}

TEST(BatchRun, BootstrapOverOneFileDrawsItEveryTime) {
  test::TestMachine m("DEMO\n2\n1 1\n3 3\n1\n3 3\n");
  WriteFourShapes();
  ASSERT_TRUE(BatchCommand(*m.ws, 'O'));
  // The draws are made from the second range, which holds F3 alone, so all 1000 are the same fit
  // and their deviation is 0 but for rounding.
  EXPECT_EQ(m.ws->sums.batchCount, 1000);
  EXPECT_EQ(m.ws->names.Name2, "F3.SHP");
  EXPECT_NEAR(FinishStatistics(m.ws->sums, m.ws->shapes.N, m.ws->shapes.XY).av.deviation, 0, 1e-6);  // every draw alike
  EXPECT_EQ(m.ws->command.DefaultCommand, Command::kBootstrap);
  EXPECT_TRUE(std::filesystem::exists("F1.SHP.avg"));
}

TEST(BatchRun, InvertedRangeMakesNoBootstrapDraws) {
  test::TestMachine m;
  WriteFourShapes();
  Workspace& ws = *m.ws;
  // The name has to be set before ReadListFile, which takes it from the workspace. The cursor is
  // then filled by hand in place of the dialogs.
  ws.list.listName = "DEMO.LST";
  ReadListFile(ws);
  ws.command.CommandKey = 'O';
  ws.cursor.rangeType = 2;
  ws.cursor.range1 = {1, 1};
  // The first number is above the last, so there is no file to draw from: the count stays 0 and
  // the pair offset stays at the start.
  ws.cursor.range2 = {4, 2};
  RunBatch(ws, CommandOf(ws.command.CommandKey));
  EXPECT_EQ(ws.sums.batchCount, 0);
  EXPECT_EQ(ws.cursor.pairOffset, 0);
}

TEST(BatchRun, GroupPassStoresScoresAndGroups) {
  test::TestMachine m;
  WriteFourShapes();
  Workspace& ws = *m.ws;
  ws.list.listName = "DEMO.LST";
  ReadListFile(ws);
  ws.command.CommandKey = 'g';
  ws.command.GroupPlot = true;
  ws.cursor.rangeType = 2;
  ws.cursor.range1 = {1, 1};
  ws.cursor.range2 = {1, 4};
  ws.groups.groupCount = ws.groups.groupsDefined = 2;
  // A group is its first file, its last file and its reference file, with 0 for no reference. This
  // run takes shape-1 from the first range and needs none.
  ws.groups.groupRange[1] = {1, 2, 0};
  ws.groups.groupRange[2] = {3, 4, 0};
  RunBatch(ws, CommandOf(ws.command.CommandKey));
  EXPECT_TRUE(ws.command.GraphShown);
  // The sums start again for each group, so what remains is the two files of group 2, numbers 3
  // and 4. The per-file results below cover both groups.
  EXPECT_EQ(ws.sums.batchCount, 2);  // the last group's set
  for (int i = 1; i <= 4; ++i) {
    EXPECT_EQ(ws.batch.fileGroup[i], 1);  // currentGroup, not the group number
    EXPECT_EQ(ws.batch.Score(1, i), ws.batch.metrics.first[i]);
    EXPECT_EQ(ws.batch.id[i], i);
  }
  Metrics want = FitMetrics(kRef, ShapePoints("F4.SHP"));
  EXPECT_NEAR(ws.batch.metrics.first[4], want.av, 1e-9);
}

TEST(BatchRun, SvdScoresAreProjections) {
  // s over range type 1, 1..2, one group 1..2, then the .svd file: the
  // component vectors are all-x and all-y.
  test::TestMachine m("DEMO\n1\n1 2\n1\n1 2\nV.SVD\n");
  WriteFourShapes();
  PointSet v1, v2;
  // With 1 in each x of one vector and each y of the other, a projection is simply the sum of the
  // x or of the y coordinates, which can be checked by hand.
  for (int k = 1; k <= 4; ++k) v1.X[k] = 1, v2.Y[k] = 1;
  ShapeFileBytes bytes = EncodeShapeFile(v1, 4, v2, 4);
  WriteBytes("V.SVD", std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  ASSERT_TRUE(BatchCommand(*m.ws, 's'));
  Workspace& ws = *m.ws;
  EXPECT_EQ(ws.command.DefaultCommand, Command::kBatchPlot);
  EXPECT_EQ(ws.cursor.plotType, 4);
  // Against shape-1 = F2 (the last pass), F2 fits exactly: the sums of its x and y.
  double sx = 0, sy = 0;
  // Files 1 and 2 each serve as shape-1 and the scores of the second pass replace those of the
  // first, so the expected sums come from F2 fitted to itself. Its scale is then exactly 1.
  for (auto [x, y] : ShapePoints("F2.SHP")) sx += x, sy += y;
  EXPECT_NEAR(ws.batch.svdScores.first[2], sx, 1e-9);
  EXPECT_NEAR(ws.batch.svdScores.second[2], sy, 1e-9);
  EXPECT_EQ(ws.batch.FirstResult(2), ws.batch.svdScores.first[2]);
  EXPECT_EQ(ws.batch.rho[2], 1.0);
}

TEST(BatchRun, GroupReferencesMustBeDefined) {
  test::TestMachine m;
  WriteFourShapes();
  Workspace& ws = *m.ws;
  ws.list.listName = "DEMO.LST";
  ReadListFile(ws);
  ws.command.CommandKey = 'G';
  ws.cursor.rangeType = 4;
  // With range type 4 the first range counts groups, not files: each group's reference file
  // becomes shape-1 of a pass over the second range.
  ws.cursor.range1 = {1, 2};
  ws.cursor.range2 = {1, 4};
  ws.groups.groupRange[1] = {1, 2, 1};
  ws.groups.groupRange[2] = {3, 4, 0};  // no reference
  RunBatch(ws, CommandOf(ws.command.CommandKey));
  // Group 1 has a reference, yet nothing is compared: the references of all the groups asked for
  // are checked before the first pass.
  EXPECT_EQ(ws.sums.batchCount, 0);
  EXPECT_NE(m.display.ConsoleText().find("Group 2 has no reference file in the list: define the groups first."),
            std::string::npos);
  ws.groups.groupRange[2].ref = 4;
  RunBatch(ws, CommandOf(ws.command.CommandKey));
  // The last pass belongs to group 2, whose reference is file 4, and it compares all four files of
  // the second range.
  EXPECT_EQ(ws.names.Name1, "F4.SHP");
  EXPECT_EQ(ws.cursor.currentGroup, 2);
  EXPECT_EQ(ws.sums.batchCount, 4);
}

TEST(BatchRun, DiscriminationRunsToItsPlot) {
  // e: list DEMO, groups 1..2 of range-2 1..4, two groups with references.
  test::TestMachine m("DEMO\n1 2\n1 4\n2\n1 2 1\n3 4 3\n");
  WriteFourShapes();
  ASSERT_TRUE(BatchCommand(*m.ws, 'e'));
  Workspace& ws = *m.ws;
  // Key e leaves discriminant mode on and makes the batch plot the default command, so a later
  // replay draws this plot again.
  EXPECT_TRUE(ws.command.DiscriminantMode);
  EXPECT_EQ(ws.command.DefaultCommand, Command::kBatchPlot);
  EXPECT_EQ(ws.cursor.plotType, 7);
  EXPECT_TRUE(ws.command.GraphShown);
}

TEST(BatchRun, ProgressIsANoticeNotOutput) {
  test::TestMachine m("DEMO\n1\n1 4\n1\n1 4\n");
  WriteFourShapes();
  ASSERT_TRUE(BatchCommand(*m.ws, 'B'));
  ASSERT_FALSE(m.display.statuses.empty());
  // Four files against four make 16 comparisons, and the first notice comes before any of them is
  // done. Notices go to the status line of the display and must stay out of the console text.
  EXPECT_EQ(m.display.statuses.front(), "comparing 0 of 16");
  EXPECT_EQ(m.display.ConsoleText().find("comparing"), std::string::npos);
}

TEST(BatchRun, PairKeysStepOverRangeTwo) {
  // The offset counts from 0 within a range of five files and wraps at both ends: down from 0
  // gives 4, and up from 4 gives 0. Ctrl-Home leaves it where it is.
  EXPECT_EQ(StepPairOffset(1, 5, key::kCtrlPgDn), 0);
  EXPECT_EQ(StepPairOffset(0, 5, key::kCtrlPgDn), 4);
  EXPECT_EQ(StepPairOffset(4, 5, key::kCtrlPgUp), 0);
  EXPECT_EQ(StepPairOffset(2, 5, key::kCtrlHome), 2);
  EXPECT_EQ(StepPairOffset(9, 5, key::kCtrlPgUp), 0);  // a stale offset is taken within the range

  test::TestMachine m("DEMO\n2\n1 1\n2 4\n1\n2 4\n");
  WriteFourShapes();
  Workspace& ws = *m.ws;
  ASSERT_TRUE(BatchCommand(ws, 'G'));
  // The pair keys act only while the pair plot is the default command, and the G run above leaves
  // another default.
  ws.command.DefaultCommand = Command::kPairPlot;
  // The run ends on the third file of 2..4, offset 2. One step up therefore wraps to F2, and one
  // step down from there wraps back to F4.
  EXPECT_EQ(ws.cursor.pairOffset, 2);
  ASSERT_EQ(Press(ws, key::kCtrlPgUp), KeyResult::kReplot);
  EXPECT_EQ(ws.cursor.pairOffset, 0);
  EXPECT_EQ(ws.names.Name2, "F2.SHP");
  EXPECT_EQ(ws.command.pendingKey, key::kEnter);  // the plot A is left pending
  ASSERT_EQ(Press(ws, key::kCtrlPgDn), KeyResult::kReplot);
  EXPECT_EQ(ws.names.Name2, "F4.SHP");
  ws.command.DefaultCommand = Command::kGroupPlot;
  ASSERT_EQ(Press(ws, key::kCtrlHome), KeyResult::kDone);  // only with A or a
  EXPECT_EQ(ws.names.Name2, "F4.SHP");
}

TEST(BatchRun, SwitchKeys) {
  test::TestMachine m;
  Workspace& ws = *m.ws;
  BatchCursor before = ws.cursor;
  // Each of the five keys flips one switch and asks for no replay. The copy taken before the keys
  // shows that each switch changed.
  for (int k : {key::kAltD, key::kAltE, key::kAltM, key::kAltP, key::kAltS})
    EXPECT_EQ(BatchSwitchKey(ws, k), KeyResult::kDone);
  EXPECT_NE(ws.cursor.batchDots, before.batchDots);
  EXPECT_NE(ws.cursor.batchEllipse, before.batchEllipse);
  EXPECT_NE(ws.cursor.meanPlot, before.meanPlot);
  EXPECT_NE(ws.cursor.batchAxes, before.batchAxes);
  EXPECT_NE(ws.cursor.sePlot, before.sePlot);
  // A key that is not a batch switch is handed back, so that the caller can try it elsewhere.
  EXPECT_EQ(BatchSwitchKey(ws, key::kF5), KeyResult::kNotMine);
  // Alt-F twice restores all four switches.
  ws.command.DefaultCommand = Command::kPairPlot;
  // Alt-F changes several switches at once, so their state is kept here and compared after the
  // second press.
  BatchCursor mid = ws.cursor;
  bool groupPlot = ws.command.GroupPlot;
  EXPECT_EQ(BatchSwitchKey(ws, key::kAltF), KeyResult::kReplot);
  EXPECT_NE(ws.command.GroupPlot, groupPlot);
  EXPECT_EQ(BatchSwitchKey(ws, key::kAltF), KeyResult::kReplot);
  EXPECT_EQ(ws.command.GroupPlot, groupPlot);
  EXPECT_EQ(ws.cursor.batchDots, mid.batchDots);
  EXPECT_EQ(ws.cursor.meanPlot, mid.meanPlot);
  EXPECT_EQ(ws.cursor.batchEllipse, mid.batchEllipse);
}

}  // namespace
}  // namespace tl

namespace tl {
namespace {

TEST(BatchRun, SvdRunOfRangeType4EndsWithItsOwnPlot) {
  // An s run over groups wrote no discriminant scores: nothing is classified
  // and the run ends with the SVD plot.
  test::TestMachine m("DEMO\n4\n1 2\n1 4\n2\n1 2 1\n3 4 3\nV.SVD\n");
  WriteFourShapes();
  PointSet v1, v2;
  for (int k = 1; k <= 4; ++k) v1.X[k] = 1, v2.Y[k] = 1;
  ShapeFileBytes bytes = EncodeShapeFile(v1, 4, v2, 4);
  WriteBytes("V.SVD", std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  ASSERT_TRUE(BatchCommand(*m.ws, 's'));
  Workspace& ws = *m.ws;
  EXPECT_EQ(ws.cursor.rangeType, 4);
  EXPECT_EQ(ws.cursor.plotType, 4);
  // A predicted group of 0 means that the file was not classified.
  for (int i = 1; i <= 4; ++i) EXPECT_EQ(ws.batch.predGroup[i], 0) << i;
}

}  // namespace
}  // namespace tl
