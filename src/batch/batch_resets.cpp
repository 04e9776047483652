#include "batch/batch_resets.h"

#include <new>

#include "platform/files/errors.h"
#include "workspace/workspace.h"

namespace tl {

void SetGroupDefaults(Workspace& ws) {
  ws.command.GroupPlot = false;
  ws.cursor.batchAxes = false;
  ws.cursor.batchEllipse = true;
  ws.cursor.batchDots = true;
  ws.cursor.meanPlot = true;
  ws.cursor.sePlot = false;
  ws.command.DiscriminantMode = false;
  for (int g = 1; g <= kMaxSwitchGroups; ++g) ws.groups.groupSwitch[g] = GroupSwitch{};
}

void ResetSvdColumns(Workspace& ws) {
  ws.command.DefaultCommand = Command::kBatchPlot;
  for (int i = 1; i <= 60; ++i) {
    ws.batch.id[i] = i;
    ws.batch.rho[i] = 1.0;
    ws.batch.StoreSvdScores(i, 0, 0);
  }
}

void ResetBatchSums(Workspace& ws) {
  // Only the sums: shape-1's accents are left alone (they are the user's
  // data; the average files write zero accent lists of their own).
  BatchSums& s = ws.sums;
  s.batchCount = 0;
  s.sumAv = s.sumAv2 = s.sumRms = s.sumRms2 = s.sumRho = s.sumRho2 = 0;
  for (int k = 1; k <= 60; ++k) {
    s.sumDx[k] = s.sumDy[k] = s.sumDx2[k] = s.sumDy2[k] = s.sumDxDy[k] = 0;
  }
}

void KeepFirstModel(Workspace& ws) {
  for (int i = 1; i <= kMaxListFiles; ++i) {
    ws.batch.vavgFirst[i] = ws.batch.FirstResult(i);
    ws.batch.vrmsFirst[i] = ws.batch.SecondResult(i);
  }
}

void BeginBatchRun(Workspace& ws) {
  ws.batch.groupScore.reset();
  // The block is cleared when taken, so an entry read before a run writes it
  // is 0 rather than whatever memory held.
  ws.batch.groupScore.reset(new (std::nothrow) double[kMaxGroups * kMaxListFiles]());
  if (!ws.batch.groupScore) TL_FAIL(kNoMemory);
  for (int t = 1; t <= kMaxGroups; ++t) {
    for (int p = 1; p <= kMaxGroups; ++p) ws.groups.truth[t][p] = 0;
  }
}

}  // namespace tl
