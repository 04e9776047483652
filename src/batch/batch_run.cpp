#include "batch/batch_run.h"

#include <algorithm>
#include <cassert>
#include <optional>
#include <random>
#include <string>

#include "batch/average_files.h"
#include "batch/batch_output.h"
#include "batch/plots/batch_plots.h"
#include "batch/batch_resets.h"
#include "batch/discriminant.h"
#include "batch/kept_comparison.h"
#include "batch/plots/ellipses.h"
#include "batch/dialogs/stats_screen.h"
#include "graphics/display_setup.h"
#include "graphics/notice.h"
#include "graphics/shape_plots.h"
#include "graphics/signals.h"
#include "graphics/view_controls.h"
#include "multivariate/group_stats.h"
#include "platform/console/console.h"
#include "platform/graph/graph.h"
#include "platform/console/keys.h"
#include "platform/printer/printer.h"
#include "workspace/batch_session.h"
#include "workspace/command.h"
#include "workspace/fit_dispatch.h"
#include "workspace/fits_ahead.h"
#include "workspace/shape_file.h"
#include "workspace/workspace.h"

namespace tl {

namespace {

bool InList(const Workspace& ws, int i) { return i >= 1 && i <= ws.list.listLength; }

int RangeCount(Range r) { return r.first <= r.last ? r.last - r.first + 1 : 0; }

// The comparisons a run will make.
// A g run with its three plot switches off compares nothing in the
// whole-batch pass: its picture is the group pass alone. Every other run
// compares its files whatever the switches, which govern drawing only.
bool BatchPassSkipped(const Workspace& ws, Command cmd) {
  const BatchCursor& c = ws.cursor;
  return cmd == Command::kGroupPlot && !c.batchDots && !c.batchAxes && !c.batchEllipse;
}

// What a run is, read once as it starts: the command, its traits, and
// whether its whole-batch pass compares nothing.
struct RunKind {
  Command cmd;
  CommandTraits traits;
  bool passSkipped;
};

RunKind KindOf(const Workspace& ws, Command cmd) { return {cmd, TraitsOf(cmd), BatchPassSkipped(ws, cmd)}; }

long PlannedComparisons(const Workspace& ws, const RunKind& run) {
  const BatchCursor& c = ws.cursor;
  const Command cmd = run.cmd;
  if (cmd == Command::kDiscriminant) return 0;
  long passes = c.rangeType == 3 ? std::min(RangeCount(c.range1), 2) : RangeCount(c.range1);
  long perPass = cmd == Command::kBootstrap ? (RangeCount(c.range2) > 0 ? kBootstrapDraws : 0)
                                            : RangeCount(c.range2);
  if (run.passSkipped) perPass = 0;
  if (cmd == Command::kGroupPlot && ws.command.GroupPlot) {
    int groups = std::max<int>(ws.groups.groupCount, 1);
    for (int g = 1; g <= groups && g <= kMaxGroups; ++g) {
      const GroupRange& r = ws.groups.groupRange[g];
      perPass += r.first <= r.last ? r.last - r.first + 1 : 0;
    }
  }
  return passes * perPass;
}

// Why the run cannot be made, or nothing: the ranges must lie in the list
// now read (a range whose first number exceeds its last makes no
// comparisons and needs nothing), and a range type 4 run takes shape-1 from
// each range-1 group's reference file.
std::optional<std::string> RangesRefusal(const Workspace& ws) {
  const BatchCursor& c = ws.cursor;
  auto inList = [&](Range r) { return r.first > r.last || (InList(ws, r.first) && InList(ws, r.last)); };
  if (!inList(c.range2) || (c.rangeType != 4 && !inList(c.range1))) {
    if (ws.list.listLength == 0) return "No list has been read: choose one with N.";
    return "The ranges lie outside the list " + ws.list.listName + ": choose them again.";
  }
  if (c.rangeType != 4) return std::nullopt;
  for (int g = c.range1.first; g <= c.range1.last; ++g) {
    if (g < 1 || g > kMaxGroups || !InList(ws, ws.groups.groupRange[g].ref))
      return "Group " + std::to_string(g) + " has no reference file in the list: define the groups first.";
  }
  return std::nullopt;
}

// A blank line of the list names no file; a run that reaches it says so.
bool Named(Console& console, int listNumber, const std::string& name) {
  if (!name.empty()) return true;
  console.WriteLine("List number " + std::to_string(listNumber) + " names no file: it cannot be read.");
  return false;
}

// The comparison of list number `listNumber` as shape-2, its file's name
// labelled on the plot first when `labelled`, its listing printed; nothing
// when the file was skipped. The Workspace names the file as shape-2 from
// the start and the plot labels it, a blank name too; a blank name is told
// on the console as it is reached.
std::optional<Shape2Compared> CompareListed(Workspace& ws, int listNumber, bool labelled) {
  const std::string& name = ws.batch.fnam[listNumber];
  ws.names.Name2 = name;
  const bool named = Named(ws.pc.console, listNumber, name);
  if (labelled) LabelShape2(ws, name);
  if (ws.session) ws.session->Step();
  if (!named) return std::nullopt;
  std::optional<Shape2Compared> c = CompareShape2(ws, name);
  if (c) PrintListing(ws, *c);
  return c;
}

BatchStatistics Finish(const Workspace& ws) { return FinishStatistics(ws.sums, ws.shapes.N, ws.shapes.XY); }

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
      gr.SetColor(13);
      const std::optional<Shape2Compared> compared = CompareListed(ws, i, true);
      if (!compared) continue;
      KeepGroupMember(ws, c.currentGroup, i, *compared, sw && sw->dot);
    }
    if (!sw) continue;
    // The group's symbols stand at its mean shape, or for a group of one
    // shape or none at shape-2's fitted landmarks; its figures need three.
    const int count = ws.sums.batchCount;
    const BatchStatistics stats = count > 1 ? Finish(ws) : BatchStatistics{};
    if (sw->symb) PlotPointSet(ws, ws.shapes.N, j - 1, count > 1 ? MeanShape(stats) : ws.shapes.FitUV);
    if (count > 2)
      DrawLandmarkFigures(ws, FiguresOf(stats.landmarks, ws.shapes.N, count, c.sePlot, sw->pAx, sw->elip), j);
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
    // While the memo has dropped nothing, what it kept stays where it was:
    // the files of the last pass need no looking up again. A file it could
    // not read is tried again.
    if (loadedFrom_ != memo || loadedGeneration_ != generation) {
      for (size_t k = 0; k < names_.size(); ++k) shapes_[k] = memo->Load(names_[k]);
      if (memo->Generation() != generation) return;  // dropped meanwhile: fit as they come
      const bool all = std::all_of(shapes_.begin(), shapes_.end(), [](KeptShape k) { return k.Named(); });
      loadedFrom_ = all ? memo : nullptr;
      loadedGeneration_ = generation;
    }
    ahead_.Compute(ws_, names_, shapes_);
  }

 private:
  Workspace& ws_;
  FitsAhead& ahead_;
  std::vector<std::string> names_;
  std::vector<KeptShape> shapes_;
  // shapes_ holds every file, found in this memo at loadedGeneration_
  const ShapeFileMemo* loadedFrom_ = nullptr;
  uint64_t loadedGeneration_ = 0;
};

// The scores of the fitted shape-2 on the two component vectors.
void StoreSvdScores(Workspace& ws, int i, const Shape2Compared& c) {
  assert(c.fitted);
  const PointSet& fitted = *c.fitted;
  double s1 = 0, s2 = 0;
  for (int k = 1; k <= c.count; ++k) {
    s1 += fitted.X[k] * ws.Svd1.X[k] + fitted.Y[k] * ws.Svd1.Y[k];
    s2 += fitted.X[k] * ws.Svd2.X[k] + fitted.Y[k] * ws.Svd2.Y[k];
  }
  ws.batch.id[i] = i;
  ws.batch.rho[i] = c.metrics.rho;
  ws.batch.StoreSvdScores(i, s1, s2);
}

// Restores shape-1 of the pass, list number `listNumber`, the file `name`;
// false when its file is skipped. The Workspace names it as shape-1 from
// the start (a blank name too).
bool RestoreShape1(Workspace& ws, int listNumber, const std::string& name) {
  ws.names.Name1 = name;
  return Named(ws.pc.console, listNumber, name) && RestoreShape(ws, ShapeSlot::kShape1, name);
}

// The step for the shape-2 list number i (a bootstrap draw for O). A file
// that is refused or not named is skipped: nothing is printed, written or
// accumulated for it.
void ComparePair(Workspace& ws, const RunKind& run, int i) {
  BatchCursor& c = ws.cursor;
  const Command cmd = run.cmd;
  c.innerIndex = static_cast<uint16_t>(i);
  if (run.passSkipped) return;
  int listNumber = i;
  if (cmd == Command::kBootstrap) {
    std::uniform_int_distribution<int> draw(c.bootstrapBase, c.bootstrapBase + c.bootstrapSpan - 1);
    listNumber = draw(ws.random);
  }
  const std::optional<Shape2Compared> compared = CompareListed(ws, listNumber, cmd != Command::kPairText);
  if (!compared) return;
  if (cmd == Command::kPairText) WritePairLine(ws, c.outerIndex, i, 1.0, 1.0, *compared->fitted, compared->count);
  if (run.traits.storesResults) KeepComparison(ws, i, *compared, c.batchDots);
  if (cmd == Command::kSvdScores && i <= kMaxListFiles) StoreSvdScores(ws, i, *compared);
}

// The list number of shape-1 in pass `outer`: range-1's own number, or in
// range type 4 the reference file of group `outer`, which the pass scores.
int BeginOuter(Workspace& ws, int outer) {
  BatchCursor& c = ws.cursor;
  c.outerIndex = static_cast<uint16_t>(outer);
  if (c.rangeType != 4) return outer;
  c.currentGroup = c.outerIndex;
  return ws.groups.groupRange[outer].ref;
}

// The start of a pass, shape-1 restored: the command's modes, the sums and
// columns the pass fills set to zero, then its plot page drawn with
// shape-1 on it.
void BeginPass(Workspace& ws, const RunKind& run) {
  Graph& gr = ws.pc.graph;
  BatchCursor& c = ws.cursor;
  const Command cmd = run.cmd;
  if (cmd == Command::kDiscriminant) {
    ws.command.GroupPlot = true;
    ws.command.DiscriminantMode = true;
  } else {
    ws.command.DiscriminantMode = false;
  }
  if (cmd == Command::kBootstrap) {
    c.bootstrapSpan = static_cast<uint16_t>(RangeCount(c.range2));
    c.bootstrapBase = c.range2.first;
  }
  if (run.traits.accumulates) ResetBatchSums(ws);
  if (cmd == Command::kSvdScores) ResetSvdColumns(ws);
  if (!run.traits.accumulates) return;
  OpenPlotPage(ws);
  if (c.autoCenter) CentreOnShape1(ws);
  if (c.meanPlot) PlotPointSet(ws, ws.shapes.N, 0, ws.shapes.XY);
  gr.OutTextXY(gr.GetMaxX() / 2, gr.GetMaxY() - 12, ws.names.Name1);
}

// Whether the steps of a comparison after its fit read shape-2's landmarks:
// all do (they accumulate, draw or write them) but the printed table's.
bool ComparisonsReadShape2(const CommandTraits& t) {
  return t.accumulates || t.storesResults || t.writesText;
}

// The comparisons of a pass: range-2 in order, or the bootstrap draws; a
// discrimination compares in its own pass.
void ComparePass(Workspace& ws, const RunKind& run, PassFits& passFits) {
  BatchCursor& c = ws.cursor;
  const Command cmd = run.cmd;
  if (cmd == Command::kDiscriminant) return;
  passFits.Compute();
  // The comparisons below change nothing of shape-1, the command or the
  // fit mode.
  const FitsAhead::SameShapeOne sameShapeOne(ws.session->Ahead(), ws);
  std::optional<Shape2ListsLater> listsLater;
  if (!ComparisonsReadShape2(run.traits)) listsLater.emplace(ws);
  // Range-2 in order, or the bootstrap draws (none from an empty range-2).
  const bool draws = cmd == Command::kBootstrap;
  const int first = draws ? 1 : c.range2.first;
  const int last = draws ? (c.bootstrapSpan == 0 ? 0 : kBootstrapDraws) : c.range2.last;
  // The printed table of a pass starts with its header.
  if (run.traits.prints && first <= last) PrintBatchHeader(ws);
  for (int i = first; i <= last; ++i) ComparePair(ws, run, i);
}

// The statistics of the pass, the average files, the whole-batch figures
// and caption, then the group or discriminant pass.
void FinishAverages(Workspace& ws, const RunKind& run, int outer) {
  BatchCursor& c = ws.cursor;
  const Command cmd = run.cmd;
  if (!(ws.sums.batchCount > 1 || ws.command.GroupPlot)) return;
  if (ws.sums.batchCount > 1 && cmd != Command::kDiscriminant) {
    // The statistics and the figures first, then the average files written
    // and the figures drawn.
    const BatchStatistics stats = Finish(ws);
    const bool figures = cmd == Command::kGroupPlot;
    const LandmarkFigures f = FiguresOf(stats.landmarks, ws.shapes.N, stats.count, c.sePlot,
                                        figures && c.batchAxes, figures && c.batchEllipse);
    if (run.traits.writesAverageFiles) WriteAverageFiles(ws, stats);
    if (figures) DrawLandmarkFigures(ws, f, 14);
    // The means become the metrics; the caption writes the deviations.
    ws.fit.TakeMetrics(stats.av.mean, stats.rms.mean, stats.rho.mean);
    DrawBatchCaption(ws, stats);
  }
  // Either pass by groups ends in the legend of the groups.
  if (ws.command.GroupPlot && cmd == Command::kGroupPlot)
    GroupPass(ws);
  else if (cmd == Command::kDiscriminant)
    DiscriminantPass(ws, outer);
  else
    return;
  DrawGroupLegend(ws, 3);
}

void RunPass(Workspace& ws, const RunKind& run, PassFits& passFits, int outer) {
  const CommandTraits& traits = run.traits;
  BeginPass(ws, run);
  ComparePass(ws, run, passFits);
  if (traits.averages) {
    FinishAverages(ws, run, outer);
    ws.pc.graph.SetColor(ws.pens.PenCircle);
    DrawCaption(ws);
  }
  if (traits.accumulates) ws.command.GraphShown = true;
  if (traits.prints) ws.report.Write("\x0c", TL_HERE);
}

// After the last pass of an s or e run: the plot of its scores (a
// discrimination classifies first; an s run, whatever its range type, wrote
// no group scores and ends with its SVD plot).
void PlotScores(Workspace& ws, Command cmd) {
  BatchCursor& c = ws.cursor;
  ws.command.DefaultCommand = Command::kBatchPlot;
  if (cmd == Command::kDiscriminant) {
    c.plotType = 7;
    ClassifyFiles(ws);
  } else {
    c.plotType = 4;
    ScaleToColumns(ws, ws.batch.SecondResults(), ws.batch.FirstResults());
  }
  PlotBatch(ws, 1, ws.groups.groupsDefined, c.plotType);
}

// The end of a run: the printer file written out, the closing chirp, the
// pairs the pair keys step over; a run with a text output closes it and
// shows the stats screen (from text mode after a matrix).
void FinishRun(Workspace& ws, const RunKind& run) {
  Console& con = ws.pc.console;
  BatchCursor& c = ws.cursor;
  ws.pc.printer.WriteOut();
  ws.display.CurrentPen = 8;
  FallingChirp(ws);
  c.pairCount = static_cast<uint16_t>(RangeCount(c.range2));
  c.pairOffset = static_cast<uint16_t>(std::max(c.pairCount - 1, 0));
  if (!run.traits.writesText) return;
  CloseTextOutput(ws);
  if (run.traits.writesMatrix) {
    RestoreCrtMode(ws);
    ws.command.GraphShown = false;
  }
  con.Window(1, 1, 80, 25);
  con.ClrScr();
  ShowStatsScreen(ws);
}

}  // namespace

void RunBatch(Workspace& ws, Command cmd) {
  BatchCursor& c = ws.cursor;
  BatchTable& t = ws.batch;
  const RunKind run = KindOf(ws, cmd);
  const CommandTraits& traits = run.traits;
  c.pairCount = 0;
  if (const std::optional<std::string> refusal = RangesRefusal(ws)) {
    ShowNotice(ws, *refusal);
    return;
  }

  // The table rows go to the printer file in large pieces, not one write
  // each; they are written out at the end of the run and at every wait.
  PrinterPort::Gathering gathering(ws.pc.printer);
  BatchSession session(ws, PlannedComparisons(ws, run));  // the files of the run are read once
  PassFits passFits(ws);

  BeginBatchRun(ws);
  c.currentGroup = 1;
  for (int outer = c.range1.first; outer <= c.range1.last; ++outer) {
    // A two-model run has two passes: model 1, then model 2.
    if (c.rangeType == 3 && outer > c.range1.first) {
      outer = c.range1.last;
      ws.firstModelName = ws.names.Name1;
    }
    const int shape1Number = BeginOuter(ws, outer);
    // A matrix has one entry per range-2 file: a skipped pair shows 0.
    if (traits.writesMatrix)
      for (int i = c.range2.first; i <= c.range2.last; ++i) t.StoreMetrics(i, 0, 0);

    if (RestoreShape1(ws, shape1Number, t.fnam[shape1Number])) RunPass(ws, run, passFits, outer);
    if (traits.writesMatrix) WriteMatrixLine(ws, cmd == Command::kRmsMatrix ? 1 : 0);
    if (traits.plotsScores && outer == c.range1.last) PlotScores(ws, cmd);
    if (c.rangeType == 3 && outer == c.range1.first) KeepFirstModel(ws);
  }
  FinishRun(ws, run);
}

void ReplotDefault(Workspace& ws) {
  // Refused, with a notice, until a discrimination is set up; a refusal
  // changes nothing.
  if (ws.command.DefaultCommand == Command::kDiscriminant && !RequireDiscrimination(ws)) return;
  ws.command.CommandKey = KeyOf(ws.command.DefaultCommand);
  ws.command.pendingKey = key::kEnter;
  switch (ws.command.DefaultCommand) {
    case Command::kDiscriminant:
    case Command::kGroupPlot:
    case Command::kBootstrap:
      RunBatch(ws, ws.command.DefaultCommand);
      ws.command.pendingKey = 0;
      break;
    case Command::kBatchPlot:
      PlotBatch(ws, 1, ws.groups.groupCount, ws.cursor.plotType);
      ws.command.pendingKey = 0;
      break;
    default: break;
  }
  ws.command.extendedKey = false;
}

}  // namespace tl
