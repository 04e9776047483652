/*
 * Checks what each batch reset changes and what it must leave alone. Every test fills a fresh
 * workspace with values that differ from the expected result, calls one reset and reads the fields
 * back, so a field that the reset skips shows up as its old value. Rows and groups are numbered
 * from 1, and the checks favour the ends of the ranges, such as rows 1, 60, 61 and 600.
 */
#include "batch/batch_resets.h"

#include <gtest/gtest.h>

#include "support/test_machine.h"

namespace tl {
namespace {

TEST(BatchResets, GroupDefaults) {
  test::TestMachine m;
  Workspace& ws = *m.ws;
  // These flags and those of the next line start at the opposite of their defaults.
  ws.command.GroupPlot = ws.command.DiscriminantMode = ws.cursor.batchAxes = ws.cursor.sePlot = true;
  ws.cursor.batchEllipse = ws.cursor.batchDots = ws.cursor.meanPlot = false;
  for (auto& s : ws.groups.groupSwitch) s = GroupSwitch{false, true, true, false};
  SetGroupDefaults(ws);
  EXPECT_FALSE(ws.command.GroupPlot || ws.command.DiscriminantMode || ws.cursor.batchAxes || ws.cursor.sePlot);
  EXPECT_TRUE(ws.cursor.batchEllipse && ws.cursor.batchDots && ws.cursor.meanPlot);
  for (int g = 1; g <= kMaxSwitchGroups; ++g) {
    const GroupSwitch& s = ws.groups.groupSwitch[g];
    EXPECT_TRUE(s.symb && s.elip && !s.dot && !s.pAx) << g;
  }
}

TEST(BatchResets, SvdColumnsTouchOnlyTheFirstSixty) {
  test::TestMachine m;
  Workspace& ws = *m.ws;
  // Row 61 is the first that must still hold its 7 after the reset.
  for (int i = 1; i <= kMaxListFiles; ++i) {
    ws.batch.StoreMetrics(i, 7, 7);
    ws.batch.id[i] = ws.batch.rho[i] = 7;
  }
  ResetSvdColumns(ws);
  EXPECT_EQ(ws.command.DefaultCommand, Command::kBatchPlot);
  EXPECT_EQ(ws.batch.id[60], 60);
  EXPECT_EQ(ws.batch.rho[1], 1.0);
  EXPECT_EQ(ws.batch.FirstResult(60), 0);
  EXPECT_EQ(ws.batch.id[61], 7);
  EXPECT_EQ(ws.batch.FirstResult(600), 7);
}

TEST(BatchResets, SumsAreClearedAndShape1AccentsAreKept) {
  test::TestMachine m;
  Workspace& ws = *m.ws;
  ws.sums.batchCount = 4;
  ws.sums.sumRho2 = 3;
  ws.sums.sumDxDy[60] = 2;
  ws.shapes.NXA = 2;
  ws.shapes.XA.X[1] = 5;
  ResetBatchSums(ws);
  EXPECT_EQ(ws.sums.batchCount, 0);
  EXPECT_EQ(ws.sums.sumRho2, 0);
  EXPECT_EQ(ws.sums.sumDxDy[60], 0);
  EXPECT_EQ(ws.shapes.NXA, 2);
  EXPECT_EQ(ws.shapes.XA.X[1], 5);
}

TEST(BatchResets, KeepFirstModelCopiesAllRows) {
  test::TestMachine m;
  Workspace& ws = *m.ws;
  ws.batch.StoreMetrics(600, 1.5, 0);
  // Row 600 holds metrics and row 1 holds SVD scores; the copy must take whichever pair a row has,
  // so the second score 2.5 arrives in vrmsFirst.
  ws.batch.StoreSvdScores(1, 0, 2.5);
  KeepFirstModel(ws);
  EXPECT_EQ(ws.batch.vavgFirst[600], 1.5);
  EXPECT_EQ(ws.batch.vrmsFirst[1], 2.5);
}

TEST(BatchResets, EachRunTakesAClearedBlockAndAZeroTruthTable) {
  test::TestMachine m;
  Workspace& ws = *m.ws;
  BeginBatchRun(ws);
  // Score needs the block that BeginBatchRun provides, so the test stops here if there is none.
  ASSERT_TRUE(ws.batch.groupScore);
  ws.batch.Score(15, 600) = 9;
  for (auto& row : ws.groups.truth) row.fill(3);
  // The second call must wipe the 9 and the 3s, or one run's scores would leak into the next.
  BeginBatchRun(ws);
  EXPECT_EQ(ws.batch.Score(15, 600), 0);
  for (int t = 1; t <= 15; ++t)
    for (int p = 1; p <= 15; ++p) EXPECT_EQ(ws.groups.truth[t][p], 0) << t << "," << p;
}

}  // namespace
}  // namespace tl
