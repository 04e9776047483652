/*
 * Records a finished comparison in the batch sums and the results table, and for a group member in
 * the score block too.
 */
#include "batch/kept_comparison.h"

#include <cassert>
#include <cstdint>

#include "graphics/shape_plots.h"
#include "multivariate/group_stats.h"
#include "workspace/fit_dispatch.h"
#include "workspace/workspace.h"

namespace tl {

void KeepComparison(Workspace& ws, int row, const Shape2Compared& c, bool dots) {
  const ResidualMetrics& m = c.metrics;
  assert(c.fitted);
  if (dots) PlotPointSet(ws, c.count, 13, *c.fitted);
  AccumulateShape(ws.sums, *c.fitted, c.count, ws.shapes.XY, m.avRelLength, m.rmsRelLength, m.rho);
  // The shape is already in the sums here, so a row outside the table still counts in the
  // statistics.
  if (row < 1 || row > kMaxListFiles) return;
  BatchTable& t = ws.batch;
  t.id[row] = row;
  t.rho[row] = m.rho;
  t.StoreMetrics(row, m.avRelLength, m.rmsRelLength);
}

void KeepGroupMember(Workspace& ws, int g, int i, const Shape2Compared& c, bool dots) {
  KeepComparison(ws, i, c, dots);
  // Reads the metric that the call above has just stored, so the order matters. Nothing here
  // checks i: it must be a row of the table. A file kept for two groups ends with the later one in
  // fileGroup.
  if (ws.batch.groupScore) ws.batch.Score(g, i) = ws.batch.metrics.first[i];
  ws.batch.fileGroup[i] = static_cast<uint8_t>(g);
}

}  // namespace tl
