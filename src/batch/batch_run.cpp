#include "batch/batch_run.h"

#include <algorithm>
#include <random>
#include <string>

#include "base/format.h"
#include "batch/average_files.h"
#include "batch/batch_output.h"
#include "batch/batch_plots.h"
#include "batch/batch_resets.h"
#include "batch/discriminant.h"
#include "batch/ellipses.h"
#include "batch/stats_screen.h"
#include "graphics/display_setup.h"
#include "graphics/notice.h"
#include "graphics/shape_plots.h"
#include "graphics/signals.h"
#include "graphics/view_controls.h"
#include "multivariate/group_stats.h"
#include "platform/console.h"
#include "platform/graph.h"
#include "platform/keys.h"
#include "platform/printer.h"
#include "workspace/batch_session.h"
#include "workspace/fit_dispatch.h"
#include "workspace/fits_ahead.h"
#include "workspace/shape_file.h"
#include "workspace/workspace.h"

namespace tl {

bool IsAccumulating(char c) {
  return c == 'G' || c == 'O' || c == 'g' || c == 's' || c == 'c' || c == 'd' || c == 'e';
}

namespace {

bool Averaging(char c) { return c == 'G' || c == 'O' || c == 'g' || c == 'e'; }
bool Stores(char c) { return c == 'G' || c == 'O' || c == 'g' || c == 'c' || c == 'd'; }

bool InList(const Workspace& ws, int i) { return i >= 1 && i <= ws.list.listLength; }

int RangeCount(Range r) { return r.first <= r.last ? r.last - r.first + 1 : 0; }

// The comparisons a run will make.
// A g run with its three plot switches off compares nothing in the
// whole-batch pass: its picture is the group pass alone. Every other run
// compares its files whatever the switches, which govern drawing only.
bool BatchPassSkipped(const Workspace& ws) {
  const BatchCursor& c = ws.cursor;
  return ws.command.CommandKey == 'g' && !c.batchDots && !c.batchAxes && !c.batchEllipse;
}

long PlannedComparisons(const Workspace& ws) {
  const BatchCursor& c = ws.cursor;
  const char cmd = ws.command.CommandKey;
  if (cmd == 'e') return 0;
  long passes = c.rangeType == 3 ? std::min(RangeCount(c.range1), 2) : RangeCount(c.range1);
  long perPass = cmd == 'O' ? (RangeCount(c.range2) > 0 ? kBootstrapDraws : 0) : RangeCount(c.range2);
  if (BatchPassSkipped(ws)) perPass = 0;
  if (cmd == 'g' && ws.command.GroupPlot) {
    int groups = std::max<int>(ws.groups.groupCount, 1);
    for (int g = 1; g <= groups && g <= kMaxGroups; ++g) {
      const GroupRange& r = ws.groups.groupRange[g];
      perPass += r.first <= r.last ? r.last - r.first + 1 : 0;
    }
  }
  return passes * perPass;
}

// The ranges must lie in the list now read (a range whose first number
// exceeds its last makes no comparisons and needs nothing), and a range type
// 4 run takes shape-1 from each range-1 group's reference file.
bool RangesUsable(Workspace& ws) {
  const BatchCursor& c = ws.cursor;
  auto inList = [&](Range r) { return r.first > r.last || (InList(ws, r.first) && InList(ws, r.last)); };
  if (!inList(c.range2) || (c.rangeType != 4 && !inList(c.range1))) {
    ShowNotice(ws, ws.list.listLength == 0 ? "No list has been read: choose one with N."
                                       : "The ranges lie outside the list " + ws.list.listName +
                                             ": choose them again.");
    return false;
  }
  if (c.rangeType != 4) return true;
  for (int g = c.range1.first; g <= c.range1.last; ++g) {
    if (g < 1 || g > kMaxGroups || !InList(ws, ws.groups.groupRange[g].ref)) {
      ShowNotice(ws, "Group " + std::to_string(g) + " has no reference file in the list: define the groups first.");
      return false;
    }
  }
  return true;
}

// A blank line of the list names no file; a run that reaches it says so.
bool Named(Workspace& ws, int listNumber, const std::string& name) {
  if (!name.empty()) return true;
  ws.pc.console.WriteLine("List number " + std::to_string(listNumber) +
                          " names no file: it cannot be read.");
  return false;
}

// Loads Name2 and fits it; false when the file was skipped.
bool FitNamed(Workspace& ws, int listNumber) {
  if (ws.session) ws.session->Step();
  return Named(ws, listNumber, ws.names.Name2) && FitShape2(ws);
}

void StoreResults(Workspace& ws, int i) {
  if (i < 1 || i > kMaxListFiles) return;  // bootstrap draws above 600 are accumulated only
  BatchTable& t = ws.batch;
  t.id[i] = i;
  t.rho[i] = ws.fit.Rho;
  t.vavg[i] = ws.fit.AvRelLength;
  t.vrms[i] = ws.fit.RmsRelLength;
}

void Accumulate(Workspace& ws) {
  AccumulateShape(ws.sums, ws.shapes.FitUV, ws.shapes.N, ws.shapes.XY, ws.fit.AvRelLength, ws.fit.RmsRelLength, ws.fit.Rho);
}

void Finish(Workspace& ws) { FinishStatistics(ws.sums, ws.shapes.N, ws.shapes.XY); }

// The batch caption after a whole-batch set: the means become the metrics,
// the deviations and the count are written.
void BatchCaption(Workspace& ws) {
  Graph& gr = ws.pc.graph;
  BatchSums& s = ws.sums;
  gr.SetColor(ws.pens.PenCircle);
  gr.SetTextJustify(kLeftText, kCenterText);
  ws.fit.Rho = s.sumRho;
  ws.fit.AvRelLength = s.sumAv;
  ws.fit.RmsRelLength = s.sumRms;
  std::string text = "\xE5\xE9=" + Fixed(s.sumRho2, 5, 2) + " \xE5-Av=" + Fixed(s.sumAv2, 7, 3) +
                     "  \xE5-rms=" + Fixed(s.sumRms2, 7, 3);
  gr.OutTextXY(352, 15, text);
  gr.OutTextXY(250, 15, "n= " + Int(s.batchCount, 3));
}

// Command g with GroupPlot: each group's members fitted onto shape-1, with
// its mean shape, axes and ellipse. Groups 14 and 15 have no switches: they
// are compared and scored but draw nothing of their own.
void GroupPass(Workspace& ws) {
  Graph& gr = ws.pc.graph;
  BatchCursor& c = ws.cursor;
  const int groups = std::min<int>(ws.groups.groupCount, kMaxGroups);
  for (int j = 0; j <= groups; ++j) {
    ResetBatchSums(ws);
    if (j == 0) j = 1;
    const GroupRange& r = ws.groups.groupRange[j];
    const GroupSwitch* sw = j <= kMaxSwitchGroups ? &ws.groups.groupSwitch[j] : nullptr;
    c.groupFirst = r.first;
    c.groupLast = r.last;
    const int first = std::max<int>(c.groupFirst, 1);
    const int last = std::min<int>(c.groupLast, ws.list.listLength);
    for (int i = first; i <= last; ++i) {
      ws.names.Name2 = ws.batch.fnam[i];
      gr.SetColor(13);
      LabelShape2(ws);
      if (!FitNamed(ws, i)) continue;
      Accumulate(ws);
      if (sw && sw->dot) PlotPointSet(ws, ws.shapes.N, 13, ws.shapes.FitUV);
      StoreResults(ws, i);
      ws.batch.Score(c.currentGroup, i) = ws.batch.vavg[i];
      ws.batch.fileGroup[i] = static_cast<uint8_t>(c.currentGroup);
    }
    if (ws.sums.batchCount > 1) {
      Finish(ws);
      if (sw) {
        if (sw->symb) {
          PointSet mean;
          for (int k = 1; k <= kMaxPoints; ++k) {
            mean.X[k] = ws.sums.sumDx[k];
            mean.Y[k] = ws.sums.sumDy[k];
          }
          PlotPointSet(ws, ws.shapes.N, j - 1, mean);
        }
        if (sw->pAx && ws.sums.batchCount > 2) DrawPrincipalAxes(ws);
        if (sw->elip && ws.sums.batchCount > 2) DrawEllipses(ws, j);
      }
    } else if (sw && sw->symb) {
      PlotPointSet(ws, ws.shapes.N, j - 1, ws.shapes.FitUV);
    }
  }
}

// The fits of each pass's range-2 files, computed ahead on all processors
// (workspace/fits_ahead.h) from the files kept in the shape memo; FitShape2
// takes them in order. The files are those of range-2 (a bootstrap draws
// from them too), each name once.
class PassFits {
 public:
  explicit PassFits(Workspace& ws) : ws_(ws), ahead_(ws.session->Ahead()) {
    const Range r = ws.cursor.range2;
    for (int i = std::max<int>(r.first, 1); i <= r.last && i <= ws.list.listLength; ++i) {
      const std::string& name = ws.batch.fnam[i];
      if (name.empty() || std::find(names_.begin(), names_.end(), name) != names_.end()) continue;
      names_.push_back(name);
    }
    shapes_.resize(names_.size());
  }

  void Compute() {
    ahead_.Clear();
    ShapeFileMemo* memo = &ws_.session->Memo();
    if (names_.empty()) return;
    memo->DropIfWritten();
    const uint64_t generation = memo->Generation();
    for (size_t k = 0; k < names_.size(); ++k) shapes_[k] = memo->Load(names_[k]);
    if (memo->Generation() != generation) return;  // dropped meanwhile: fit as they come
    ahead_.Compute(ws_, names_, shapes_, generation);
  }

 private:
  Workspace& ws_;
  FitsAhead& ahead_;
  std::vector<std::string> names_;
  std::vector<const ShapeFileContents*> shapes_;
};

// Restores shape-1 of the pass; false when its file is skipped.
bool RestoreShape1(Workspace& ws, int listNumber) {
  return Named(ws, listNumber, ws.names.Name1) && RestoreShape(ws, ws.shapes.XY, ws.shapes.XA, ws.shapes.N, ws.shapes.NXA, ws.names.Name1);
}

}  // namespace

void ComparePair(Workspace& ws) {
  BatchCursor& c = ws.cursor;
  const char cmd = ws.command.CommandKey;
  const int i = c.innerIndex;
  if (cmd == 'j' && i == c.range2.first) PrintBatchHeader(ws);
  if (BatchPassSkipped(ws)) return;
  int listNumber = i;
  if (cmd == 'O') {
    std::uniform_int_distribution<int> draw(c.bootstrapBase, c.bootstrapBase + c.bootstrapSpan - 1);
    listNumber = draw(ws.random);
  }
  ws.names.Name2 = ws.batch.fnam[listNumber];
  if (cmd != 'b') LabelShape2(ws);
  if (!FitNamed(ws, listNumber)) return;
  if (cmd == 'b') WritePairLine(ws, 1.0, 1.0);
  if (Stores(cmd)) {
    Accumulate(ws);
    if (c.batchDots) PlotPointSet(ws, ws.shapes.N, 13, ws.shapes.FitUV);
    StoreResults(ws, i);
  }
  if (cmd == 's' && i <= kMaxListFiles) {
    double s1 = 0, s2 = 0;
    for (int k = 1; k <= ws.shapes.N; ++k) {
      s1 += ws.shapes.FitUV.X[k] * ws.Svd1.X[k] + ws.shapes.FitUV.Y[k] * ws.Svd1.Y[k];
      s2 += ws.shapes.FitUV.X[k] * ws.Svd2.X[k] + ws.shapes.FitUV.Y[k] * ws.Svd2.Y[k];
    }
    ws.batch.id[i] = i;
    ws.batch.rho[i] = ws.fit.Rho;
    ws.batch.vavg[i] = s1;
    ws.batch.vrms[i] = s2;
  }
}

void RunBatch(Workspace& ws) {
  Console& con = ws.pc.console;
  Graph& gr = ws.pc.graph;
  BatchCursor& c = ws.cursor;
  BatchTable& t = ws.batch;
  const char cmd = ws.command.CommandKey;
  c.pairCount = 0;
  if (!RangesUsable(ws)) return;

  // The table rows go to the printer file in large pieces, not one write
  // each; they are written out at the end of the run and at every wait.
  PrinterPort::Gathering gathering(ws.pc.printer);
  BatchSession session(ws, PlannedComparisons(ws));  // the files of the run are read once
  PassFits passFits(ws);

  BeginBatchRun(ws);
  c.currentGroup = 1;
  for (int outer = c.range1.first; outer <= c.range1.last; ++outer) {
    // A two-model run has two passes: model 1, then model 2.
    if (c.rangeType == 3 && outer > c.range1.first) {
      outer = c.range1.last;
      ws.firstModelName = ws.names.Name1;
    }
    c.outerIndex = static_cast<uint16_t>(outer);
    int shape1Number = outer;
    if (c.rangeType == 4) {
      c.currentGroup = c.outerIndex;
      shape1Number = ws.groups.groupRange[outer].ref;
    }
    // c and d write one matrix entry per range-2 file: a skipped pair shows 0.
    if (cmd == 'c' || cmd == 'd')
      for (int i = c.range2.first; i <= c.range2.last; ++i) t.vavg[i] = t.vrms[i] = 0;

    ws.names.Name1 = t.fnam[shape1Number];
    if (RestoreShape1(ws, shape1Number)) {
      if (IsAccumulating(cmd)) {
        ResetBatchSums(ws);
        OpenPlotPage(ws);
        if (c.autoCenter) CentreOnShape1(ws);
        if (c.meanPlot) PlotPointSet(ws, ws.shapes.N, 0, ws.shapes.XY);
        gr.OutTextXY(gr.GetMaxX() / 2, gr.GetMaxY() - 12, ws.names.Name1);
      }
      if (cmd == 's') ResetSvdColumns(ws);
      if (cmd == 'e') {
        ws.command.GroupPlot = true;
        ws.command.DiscriminantMode = true;
      } else {
        ws.command.DiscriminantMode = false;
      }
      if (cmd == 'O') {
        c.bootstrapSpan = static_cast<uint16_t>(RangeCount(c.range2));
        c.bootstrapBase = c.range2.first;
      }
      if (cmd != 'e') passFits.Compute();
      if (cmd == 'O') {
        if (c.bootstrapSpan > 0) {
          for (int i = 1; i <= kBootstrapDraws; ++i) {
            c.innerIndex = static_cast<uint16_t>(i);
            ComparePair(ws);
          }
        }
      } else if (cmd != 'e') {
        for (int i = c.range2.first; i <= c.range2.last; ++i) {
          c.innerIndex = static_cast<uint16_t>(i);
          ComparePair(ws);
        }
      }
      if (Averaging(cmd) && (ws.sums.batchCount > 1 || ws.command.GroupPlot)) {
        if (ws.sums.batchCount > 1 && cmd != 'e') {
          Finish(ws);
          if (cmd == 'G' || cmd == 'O') WriteAverageFiles(ws);
          if (cmd == 'g') {
            if (c.batchAxes) DrawPrincipalAxes(ws);
            if (c.batchEllipse) DrawEllipses(ws, 14);
          }
          BatchCaption(ws);
        }
        if (ws.command.GroupPlot && cmd == 'g') {
          GroupPass(ws);
          DrawGroupLegend(ws, 3);
        } else if (cmd == 'e') {
          DiscriminantPass(ws, outer);
          DrawGroupLegend(ws, 3);
        }
      }
      if (Averaging(cmd)) {
        gr.SetColor(ws.pens.PenCircle);
        DrawCaption(ws);
      }
      if (IsAccumulating(cmd)) ws.command.GraphShown = true;
      if (cmd == 'j') ws.report.Write("\x0c", TL_HERE);
    }
    if (cmd == 'c') WriteMatrixLine(ws, 0);
    if (cmd == 'd') WriteMatrixLine(ws, 1);
    if ((cmd == 's' || cmd == 'e') && outer == c.range1.last) {
      ws.command.DefaultCommand = 'H';
      // Classification follows a discrimination only: an s run, whatever its
      // range type, wrote no scores and ends with its SVD plot.
      if (cmd == 'e') {
        c.plotType = 7;
        ClassifyFiles(ws);
      } else {
        c.plotType = 4;
        ScaleToColumns(ws, t.vrms, t.vavg);
      }
      PlotBatch(ws, 1, ws.groups.groupsDefined, c.plotType);
    }
    if (c.rangeType == 3 && outer == c.range1.first) KeepFirstModel(ws);
  }

  ws.pc.printer.WriteOut();
  ws.display.CurrentPen = 8;
  FallingChirp(ws);
  c.pairCount = static_cast<uint16_t>(RangeCount(c.range2));
  c.pairOffset = static_cast<uint16_t>(std::max(c.pairCount - 1, 0));
  if (cmd == 'b' || cmd == 'c' || cmd == 'd') {
    CloseTextOutput(ws);
    if (cmd != 'b') {
      RestoreCrtMode(ws);
      ws.command.GraphShown = false;
    }
    con.Window(1, 1, 80, 25);
    con.ClrScr();
    ShowStatsScreen(ws);
  }
}

void ReplotDefault(Workspace& ws) {
  // Refused, with a notice, until a discrimination is set up; a refusal
  // changes nothing.
  if (ws.command.DefaultCommand == 'e' && !RequireDiscrimination(ws)) return;
  ws.command.CommandKey = ws.command.DefaultCommand;
  ws.command.pendingKey = key::kEnter;
  switch (ws.command.CommandKey) {
    case 'e':
      RunBatch(ws);
      ws.command.pendingKey = 0;
      break;
    case 'g':
    case 'O':
      RunBatch(ws);
      ws.command.pendingKey = 0;
      break;
    case 'H':
      PlotBatch(ws, 1, ws.groups.groupCount, ws.cursor.plotType);
      ws.command.pendingKey = 0;
      break;
    default: break;
  }
  ws.command.extendedKey = false;
}

}  // namespace tl
