/*
 * Compares the text of the discriminant report and the metrics tables with expected lines, string
 * by string, so a changed width, caption or blank makes a test fail. TwoGroups fills a BatchTable
 * and a GroupTable with small known numbers; a test may alter a detail, then formats the tables
 * and checks chosen lines or the whole list. Files and groups count from 1, which is why the
 * literal arrays are read with an index shifted by one.
 */
#include "multivariate/report_format.h"

#include <gtest/gtest.h>

#include "multivariate/discriminant_scores.h"
#include "support/numbered_name.h"

namespace tl {
namespace {

// Two groups (files 1-2 and 3-4, references 5 and 6) and four files to
// discriminate, predicted (1, 1, 2, 1) with true groups (1, 1, 2, 2).
struct TwoGroups {
  TwoGroups() {
    // Score(group, file) needs this block, so it is made before the loop below stores into it;
    // make_unique also sets it to zero.
    batch.groupScore = std::make_unique<double[]>(kMaxGroups * kMaxListFiles);
    // File 1 carries a drive and folders, yet the expected lines show just A1: the report prints
    // the bare name.
    const char* names[] = {"", "C:\\DATA\\A1", "A2", "B1", "B2", "AVG-A", "AVGB"};
    for (int i = 1; i <= 6; ++i) batch.fnam[i] = names[i];
    groups.groupCount = groups.groupsDefined = 2;
    groups.groupRange[1] = {1, 2, 5};
    groups.groupRange[2] = {3, 4, 6};
    // File 4 has 0.25 for both groups, a tie, so its prediction is laid down in pred rather than
    // left to the scores.
    double s1[] = {1.386294, 0.5, -1, 0.25}, s2[] = {-2, 0.1, 0.5, 0.25};
    int pred[] = {1, 1, 2, 1}, actual[] = {1, 1, 2, 2};
    for (int j = 1; j <= 4; ++j) {
      batch.Score(1, j) = s1[j - 1];
      batch.Score(2, j) = s2[j - 1];
      batch.predGroup[j] = pred[j - 1];
      // Rows are true groups and columns predicted ones. The four files give row 1 = (2, 0) and
      // row 2 = (1, 1).
      groups.truth[actual[j - 1]][pred[j - 1]]++;
    }
  }
  BatchTable batch;
  GroupTable groups;
  Range range2{1, 4};
};

TEST(DiscriminantReportLines, ScoresAndBothTruthTables) {
  TwoGroups t;
  DiscriminantReportText r = DiscriminantReportLines(t.batch, t.groups, t.range2, false);
  std::vector<std::string> header = {
      "\\Ref Avg:    AVG-A     AVGB",
      " \\   Beg:       A1       B1",
      "  \\  End:       A2       B2",
  };
  // Scores are shown with 5 added: 1.386294 becomes 6.3863 and -2 becomes 3.0000.
  std::vector<std::string> want = {"Discriminant Function Analysis: Log-liklihood scores (+5):"};
  want.insert(want.end(), header.begin(), header.end());
  want.push_back("Test Nam   ======   ====== >Grp Pred");
  want.push_back("      A1   6.3863   3.0000>    AVG-A");
  want.push_back("      A2   5.5000   5.1000>    AVG-A");
  want.push_back("      B1   4.0000   5.5000>     AVGB");
  want.push_back("      B2   5.2500   5.2500>    AVG-A");
  want.push_back("");
  want.push_back("Truth Table Raw Numbers:");
  want.insert(want.end(), header.begin(), header.end());
  want.push_back("Test Nam   ======   ====== ");
  want.push_back("   AVG-A        2        0");
  want.push_back("    AVGB        1        1");
  want.push_back("");
  // Percentages are taken along a row: row 2 holds 1 and 1 of 2 files, hence 50.00 twice.
  want.push_back("Truth Table % of Margin Total for Each Discrimination Group:");
  want.insert(want.end(), header.begin(), header.end());
  want.push_back("Test Nam   ======   ====== ");
  want.push_back("   AVG-A   100.00     0.00");
  want.push_back("    AVGB    50.00    50.00");
  EXPECT_EQ(r.lines, want);
  EXPECT_EQ(r.rowTotals[1], 2);
  EXPECT_EQ(r.rowTotals[2], 2);

  // To the printer: condensed print first, a blank before the prediction.
  r = DiscriminantReportLines(t.batch, t.groups, t.range2, true);
  EXPECT_EQ(r.lines[0], "\x0F" + want[0]);
  EXPECT_EQ(r.lines[5], "      A1   6.3863   3.0000     AVG-A");
}

TEST(DiscriminantReportLines, UnscoredGroupAndEmptyTruthRow) {
  TwoGroups t;
  for (int j = 1; j <= 4; ++j) {
    t.batch.Score(2, j) = kNoScore;  // group 2 had too few files
    t.batch.predGroup[j] = 1;
  }
  // The fixture has already counted its own four files, so the table is emptied before the new
  // count goes in. Row 2 then has a total of 0 to divide by.
  t.groups.truth = {};
  t.groups.truth[1][1] = 4;
  DiscriminantReportText r = DiscriminantReportLines(t.batch, t.groups, t.range2, false);
  EXPECT_EQ(r.lines[5], "      A1   6.3863         >    AVG-A");
  EXPECT_EQ(r.lines[9], "Groups not scored (fewer than 3 files, or no landmark with spread): 2");
  EXPECT_EQ(r.lines.back(), "    AVGB     0.00     0.00");  // a row without files
  EXPECT_EQ(r.rowTotals[2], 0);
}

TEST(DiscriminantReportLines, LongNamesWidenTheirField) {
  TwoGroups t;
  t.batch.fnam[1] = "LONGNAME12";
  DiscriminantReportText r = DiscriminantReportLines(t.batch, t.groups, t.range2, false);
  // The field is 9 wide and the name has 10 characters: it is printed whole and pushes B1 one
  // place to the right.
  EXPECT_EQ(r.lines[2], " \\   Beg:LONGNAME12       B1");
  EXPECT_EQ(r.lines[5], "LONGNAME12   6.3863   3.0000>    AVG-A");
}

TEST(MetricsBlocks, AlignedToTens) {
  using Blocks = std::vector<std::pair<int, int>>;
  // Blocks start at 1, 11, 21, so a range from 5 opens at 1, and the last block stops at 23
  // instead of 30.
  EXPECT_EQ(MetricsBlocks(5, 23), (Blocks{{1, 10}, {11, 20}, {21, 23}}));
  EXPECT_EQ(MetricsBlocks(11, 20), (Blocks{{11, 20}}));
  EXPECT_EQ(MetricsBlocks(1, 1), (Blocks{{1, 1}}));
  EXPECT_EQ(MetricsBlocks(7, 3), Blocks{});
}

TEST(MetricsTableLines, DifferenceMetricsAndDiscriminantForm) {
  BatchTable batch;
  for (int i = 1; i <= 12; ++i) {
    batch.fnam[i] = test::Numbered("F", i);
    batch.rho[i] = 1 + i / 100.0;
    batch.StoreMetrics(i, i / 10.0, -i);
  }
  // The 0 asks for the difference form; the 2 passed further down asks for the discriminant form.
  std::vector<std::string> lines = MetricsTableLines(batch, {11, 12}, 0, "C:\\REF\\MEAN.AVG");
  // The literal is split after \x0F because D is a hex digit and would otherwise be read as part
  // of the escape.
  std::vector<std::string> want = {
      "\x0F" "Difference metrics",
      "Reference file is: MEAN.AVG",
      " ID#:           11          12\x0F",
      "fnam:          F11         F12\x0F",
      "Rho:         1.110       1.120\x0F",
      "Vavg:        1.100       1.200\x0F",
      "Vrms:      -11.000     -12.000\x0F",
      "",
  };
  EXPECT_EQ(lines, want);
  // The discriminant form: scores against the pass's last group (2); a
  // file without one (group 2 unscored for it) has a blank field.
  batch.groupScore = std::make_unique<double[]>(kMaxGroups * kMaxListFiles);
  batch.Score(2, 11) = 1.1;
  batch.Score(2, 12) = kNoScore;
  lines = MetricsTableLines(batch, {11, 12}, 2, "MEAN");
  want = {
      "\x0F" "Discriminant Function Analysis",
      "Reference file is: MEAN",
      " ID#:           11          12\x0F",
      "fnam:          F11         F12\x0F",
      "Discr:       1.100            \x0F",
      "",
  };
  EXPECT_EQ(lines, want);
  // Two heading lines, then the blocks 1-10, 11-20 and 21-23 with four lines each: ID, name, score
  // and a blank.
  EXPECT_EQ(MetricsTableLines(batch, {5, 23}, 2, "M").size(), 2u + 3 * 4);
}

}  // namespace
}  // namespace tl
