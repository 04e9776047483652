/*
 * Scores files against groups of shapes and assigns each file to a group. A pass per group fits
 * the members onto the group's reference, turns the batch sums into landmark statistics and scores
 * the files of range-2 with them, filling one row of the score block. Once the passes for the
 * groups have run, classification reads the block by file, across the rows. The batch sums and
 * shape-1 are shared state that each pass replaces, so a group's scoring must finish before the
 * next pass starts. The remaining functions check that the ranges and group counts agree before a
 * replay.
 */
#include "batch/discriminant.h"

#include <algorithm>
#include <span>
#include <vector>

#include "batch/plots/batch_plots.h"
#include "batch/batch_resets.h"
#include "batch/kept_comparison.h"
#include "graphics/notice.h"
#include "graphics/shape_plots.h"
#include "multivariate/discriminant_scores.h"
#include "multivariate/group_stats.h"
#include "multivariate/truth_table.h"
#include "platform/console/console.h"
#include "platform/graph/graph.h"
#include "workspace/fit_dispatch.h"
#include "workspace/shape_file.h"
#include "workspace/workspace.h"

namespace tl {
namespace {

int ClampList(int i) { return std::clamp(i, 0, kMaxListFiles); }
int GroupCount(const Workspace& ws) { return std::min<int>(ws.groups.groupCount, kMaxGroups); }
int PointCount(const Workspace& ws) { return std::clamp(ws.shapes.N, 0, kMaxPoints); }

// Scores entries first..last; with a row (g > 0) also stores each score in
// groupScore row g, and marks the files that got none. Returns whether the
// group was scored (at least 3 files and a landmark with spread).
bool ScoreRange(Workspace& ws, const BatchStatistics& group, int first, int last, int g) {
  first = std::max(first, 1);
  last = ClampList(last);
  const std::span<const LandmarkStats> stats = group.landmarks;
  // Every file would be at distance 0 from a group without a landmark that
  // has spread: such a group is not scored, like one of fewer than 3 files.
  bool scored = ws.sums.batchCount > 2 && first <= last && AnyLandmarkScorable(stats, PointCount(ws));
  // The fit has to succeed before a score is stored, and the row entry is read back from the
  // discriminant table, so it must come after that store. A file that could not be compared gets
  // kNoScore, which classification and plots skip.
  if (scored) {
    for (int j = first; j <= last; ++j) {
      const std::string& name = ws.batch.fnam[j];
      ws.names.Name2 = name;
      ws.pc.graph.SetColor(15);
      LabelShape2(ws, name);
      const std::optional<Shape2Compared> c = CompareShape2(ws, name);
      const bool fitted = c.has_value();
      if (fitted) {
        PrintListing(ws, *c);
        ws.batch.StoreDiscriminantScore(j, FileScore(stats, c->fitted->X, c->fitted->Y, std::clamp(c->count, 0, kMaxPoints)));
      }
      if (g > 0 && ws.batch.groupScore)
        ws.batch.Score(g, j) = fitted ? ws.batch.discriminant.first[j] : kNoScore;
    }
  } else if (g > 0 && ws.batch.groupScore) {
    // Overwrites the row for these files, so scores left from an earlier run are not taken for
    // this group's.
    for (int j = first; j <= last; ++j) ws.batch.Score(g, j) = kNoScore;
  }
  return scored;
}

}  // namespace

void DiscriminantPass(Workspace& ws, int g) {
  if (g < 1 || g > kMaxGroups) return;
  // Membership is gathered over the passes, so it is cleared only at the first group; clearing it
  // at each one would lose the groups already done.
  if (g == ws.cursor.range1.first) ws.batch.fileGroup.fill(0);
  ws.cursor.currentGroup = static_cast<uint16_t>(g);
  ws.command.GroupPlot = true;
  ws.command.DiscriminantMode = true;
  ResetBatchSums(ws);
  const GroupRange& r = ws.groups.groupRange[g];
  ws.cursor.groupFirst = r.first;
  ws.cursor.groupLast = r.last;
  ws.names.Name1 = ws.batch.fnam[ClampList(r.ref)];
  bool haveReference = RestoreShape(ws, ShapeSlot::kShape1, ws.names.Name1);
  if (haveReference) {
    for (int j = std::max<int>(r.first, 1); j <= ClampList(r.last); ++j) {
      const std::string& name = ws.batch.fnam[j];
      ws.names.Name2 = name;
      ws.pc.graph.SetColor(13);
      LabelShape2(ws, name);
      const std::optional<Shape2Compared> c = CompareShape2(ws, name);
      if (!c) continue;  // a refused file is left out of the group
      PrintListing(ws, *c);
      // For the moment the member's row entry is a fit metric. The scoring below replaces it for
      // files of range-2; members outside range-2 keep the metric, so the row is to be read as
      // scores only within range-2.
      KeepGroupMember(ws, g, j, *c, false);
    }
  }
  // Without its reference file the group has no shapes: it is not scored.
  ScoreRange(ws, FinishStatistics(ws.sums, ws.shapes.N, ws.shapes.XY), ws.cursor.range2.first,
             ws.cursor.range2.last, g);
}

// Row 0 means no group: the scores go to the discriminant table only and the score block is left
// alone.
void ScoreFiles(Workspace& ws, int first, int last) {
  ScoreRange(ws, FinishStatistics(ws.sums, ws.shapes.N, ws.shapes.XY), first, last, 0);
}

void ClassifyFiles(Workspace& ws) {
  if (!ws.batch.groupScore) return;
  int count = GroupCount(ws);
  int first = std::max<int>(ws.cursor.range2.first, 1), last = ClampList(ws.cursor.range2.last);
  bool any = false;
  double ymin = 0, ymax = 0;
  // Indexed by group number, so element 0 is unused.
  std::vector<double> scores(kMaxGroups + 1, kNoScore);
  for (int j = first; j <= last; ++j) {
    for (int g = 1; g <= count; ++g) {
      double v = ws.batch.Score(g, j);
      scores[g] = v;
      if (!HasScore(v)) continue;
      if (!any || v < ymin) ymin = v;
      if (!any || v > ymax) ymax = v;
      any = true;
    }
    int pred = PredictGroup(scores, count);
    ws.batch.predGroup[j] = static_cast<uint8_t>(pred);
    // The first index is the group the file was kept in, 0 when no pass kept it as a member.
    CountTruth(ws.groups.truth, ws.batch.fileGroup[j], pred);
  }
  const Graph& graph = ws.pc.graph;
  // The x axis is the group number, from 1 to count, and the y axis spans the scores found. With
  // no score at all both y limits are still 0.
  PlotScale p = ScaleExtents(1.0, count, ymin, ymax, graph.GetMaxX(), graph.GetMaxY());
  ApplyPlotScale(ws, p);
}

// For example 1 to 3 passes, while 2 to 3 and 1 to 0 are refused.
bool DiscriminationRange1Valid(Range range1) {
  return range1.first == 1 && range1.last >= 1 && range1.last <= kMaxGroups;
}

bool DiscriminationGroupsValid(Range range1, int groupsDefined) {
  return DiscriminationRange1Valid(range1) && groupsDefined >= range1.last &&
         groupsDefined <= kMaxGroups;
}

bool DiscriminationReady(const Workspace& ws) {
  const Range& r1 = ws.cursor.range1;
  // Range-1 of 1 to 3 with five groups defined is ready only if groupCount is 3.
  return ws.cursor.rangeType == 4 && DiscriminationGroupsValid(r1, ws.groups.groupsDefined) &&
         ws.groups.groupCount == r1.last - r1.first + 1;
}

bool RequireDiscrimination(Workspace& ws) {
  if (DiscriminationReady(ws)) return true;
  ShowNotice(ws, kNoDiscriminationText);
  return false;
}

}  // namespace tl
