/*
 * Draws the batch plots, numbered 1 to 8, and handles the stats-menu keys that choose and step
 * through them. Plot code works in data units: a point is put in the view's pen position and
 * mapped to the screen by the view's centre, magnification and aspect. Apart from type 1, which
 * sets its own view, a plot relies on a scale applied beforehand, so scaling must come before
 * drawing. The Alt keys draw at once, while the Ctrl keys set the plot type and ask the caller to
 * replay. The cursor's ranges, current group, member offset and plot type carry the state from one
 * key to the next.
 */
#include "batch/plots/batch_plots.h"

#include <algorithm>
#include <string>

#include "base/format.h"
#include "base/text_join.h"
#include "graphics/display_setup.h"
#include "graphics/mapping.h"
#include "graphics/shape_plots.h"
#include "graphics/signals.h"
#include "multivariate/discriminant_scores.h"
#include "multivariate/plot_ticks.h"
#include "platform/graph/graph.h"
#include "platform/console/keys.h"
#include "workspace/workspace.h"

namespace tl {
namespace {

constexpr char kDelta = '\xEB';  // code page 437

// Takes data units. PenX and PenY are the input of the mapping, so they must be set before the
// call.
void MoveTo(Workspace& ws, double x, double y) {
  ws.view.PenX = x;
  ws.view.PenY = y;
  MapMoveTo(ws, ws.view.CX, ws.view.CY);
}

void LineTo(Workspace& ws, double x, double y) {
  ws.view.PenX = x;
  ws.view.PenY = y;
  MapLineTo(ws, ws.view.CX, ws.view.CY);
}

int Groups(int count) { return std::clamp(count, 0, kMaxGroups); }

// Number of entries of group g (0 for an empty or undefined group).
int MemberCount(const Workspace& ws, int g) {
  if (g < 1 || g > kMaxGroups) return 0;
  const GroupRange& r = ws.groups.groupRange[g];
  return r.last >= r.first ? r.last - r.first + 1 : 0;
}

// Numbers outside the table give an empty name, so captions can be built without a check of their
// own.
std::string Name(const Workspace& ws, int i) {
  return i >= 1 && i <= kMaxListFiles ? ws.batch.fnam[i] : std::string();
}

// One series plot per defined group, over the group's list range.
void PlotGroupSeries(Workspace& ws, const ByListNumber<double>& xs, const ByListNumber<double>& ys) {
  // The series plot takes its files from range-2, so range-2 is lent to each group in turn and put
  // back afterwards. Without the restore, later scaling and scoring would see only the last group.
  Range saved = ws.cursor.range2;
  for (int p = 1; p <= Groups(ws.groups.groupsDefined); ++p) {
    ws.cursor.range2 = {ws.groups.groupRange[p].first, ws.groups.groupRange[p].last};
    PlotBatchSeries(ws, p - 1, xs, ys);
  }
  ws.cursor.range2 = saved;
}

void PlotAgainstListNumber(Workspace& ws) {
  Graph& graph = ws.pc.graph;
  // The view is fixed rather than fitted to the data: x runs from 0 to 600 and y from 0 to twice
  // HPlotFactor, with the centre halfway. With GetMaxY 479 and a factor of 10, Asp is 479 / 2.3 /
  // 10, about 20.8.
  ws.view.CX = 300;
  ws.view.CY = ws.command.HPlotFactor;
  ws.view.Mag = 1;
  ws.view.Asp = (graph.GetMaxY() / 2.3) / ws.view.CY;
  RisingChirp(ws);
  OpenPlotPage(ws);
  graph.SetLineStyle(kDottedLn, 0, kNormWidth);
  graph.SetTextStyle(kDefaultFont, kHorizDir, 1);
  // Each line is drawn from right to left so that it ends at the left edge, where its number is
  // then written relative to the current position.
  for (int i = 0; i <= 2 * ws.command.HPlotFactor; ++i) {
    MoveTo(ws, 600, i);
    LineTo(ws, 0, i);
    graph.MoveRel(-10, -4);
    graph.SetColor(ws.display.CurrentPen);  // a mapped line may leave colour 0
    graph.OutText(Int(i, 1));
  }
  graph.SetLineStyle(kUserBitLn, 0x8080, kNormWidth);
  // Thirteen lines, at list numbers 0, 50 and so on to 600. They run downwards to end at the axis,
  // where the label goes, and start at 2.05 times CY, a little above the top horizontal line at 2
  // times CY.
  for (int i = 0; i <= 12; ++i) {
    MoveTo(ws, 50 * i, 2.05 * ws.view.CY);
    LineTo(ws, 50 * i, 0);
    graph.MoveRel(-5, 5);
    graph.SetColor(ws.display.CurrentPen);
    graph.OutText(Int(50 * i, 2));
  }
  graph.SetLineStyle(kSolidLn, 0, kNormWidth);
  MoveTo(ws, 600, 0);
  PlotBatchSeries(ws, -1, ws.batch.id, ws.batch.rho);
  PlotBatchSeries(ws, 0, ws.batch.id, ws.batch.FirstResults());
  DrawCaption(ws);
  PlotBatchSeries(ws, 1, ws.batch.id, ws.batch.SecondResults());
}

// Both result columns are drawn on the one scale set before the call; nothing is rescaled between
// them.
void PlotAgainstRho(Workspace& ws) {
  OpenPlotPage(ws);
  PlotBatchSeries(ws, 0, ws.batch.rho, ws.batch.FirstResults());
  DrawCaption(ws);
  PlotBatchSeries(ws, 1, ws.batch.rho, ws.batch.SecondResults());
}

void PlotAvgAgainstRms(Workspace& ws) {
  Graph& graph = ws.pc.graph;
  OpenPlotPage(ws);
  PlotGroupSeries(ws, ws.batch.SecondResults(), ws.batch.FirstResults());
  DrawCaption(ws);
  MoveTo(ws, 0, 0);
  graph.SetLineStyle(kDottedLn, 0, kNormWidth);
  // The ticks come from xmax alone and serve both axes, so the dotted diagonal through them marks
  // where the average equals the RMS.
  Ticks t = TicksFor(ws.xmax, ws.command.HPlotFactor);
  for (int i = 0; i <= t.count; ++i) LineTo(ws, i * t.step, i * t.step);

  graph.SetLineStyle(kSolidLn, 0, kNormWidth);
  ws.display.CurrentPen = ws.pens.PenLegend;
  graph.SetTextJustify(kCenterText, kCenterText);
  MoveTo(ws, 0, 0);
  for (int i = 0; i <= t.count; ++i) {
    LineTo(ws, 0, i * t.step);
    DrawSymbol(ws, 5);
    graph.MoveRel(-20, 0);
    graph.SetColor(ws.display.CurrentPen);
    graph.OutText(Fixed(i * t.step, 3, 1));
    // The axis title goes at the middle tick: with a count of 5 that is i = 2. Its letters are
    // written one by one, each 10 pixels above the last, so the title reads upwards.
    if (i == t.count / 2) {
      graph.MoveRel(-25, 0);
      graph.SetTextStyle(kDefaultFont, kVertDir, 1);
      for (char c : {'A', 'V', 'G', '-', kDelta}) {
        graph.OutText(std::string(1, c));
        graph.MoveRel(0, -10);
      }
      graph.SetTextStyle(kDefaultFont, kHorizDir, 1);
    }
    // Writing the label moved the current position; going back to the tick lets the next axis
    // segment start there.
    MoveTo(ws, 0, i * t.step);
  }
  // This form of the legend starts at the current position, which the loop has left at the topmost
  // tick of the y axis. It also leaves the text centred, as the x labels below need.
  DrawGroupLegend(ws, 0);
  MoveTo(ws, 0, 0);
  for (int i = 0; i <= t.count; ++i) {
    LineTo(ws, i * t.step, 0);
    DrawSymbol(ws, 5);
    graph.MoveRel(0, 15);
    graph.SetColor(ws.display.CurrentPen);
    graph.OutText(Fixed(i * t.step, 3, 1));
    if (i == t.count / 2) {
      graph.MoveRel(0, 12);
      // kDelta is a single character with no terminator, so its length is given explicitly.
      graph.OutText(Cat({"RMS-", std::string_view(&kDelta, 1)}));
    }
    MoveTo(ws, i * t.step, 0);
  }
  graph.SetTextJustify(kLeftText, kTopText);
}

void WriteCentred(Workspace& ws, int x, int y, const std::string& text) {
  Graph& graph = ws.pc.graph;
  graph.SetTextJustify(kCenterText, kCenterText);
  graph.OutTextXY(x, y, text);
}

// Types 4 to 6: two columns against each other, group by group.
void PlotColumnPair(Workspace& ws, int type) {
  OpenPlotPage(ws);
  // The columns copied for each type must be the same pair, in the same order, that BatchPlotKey
  // scales to for that type; otherwise the points would not fit the axes.
  if (type == 4) {
    DrawCaption(ws);
    CopyPlotColumns(ws, ws.batch.SecondResults(), ws.batch.FirstResults());
    ws.command.LineBuffer =
        Cat({CommandOf(ws.command.CommandKey) == Command::kSvdScores ? "SVD-1 vs SVD-2: " : "discriminant function on: ", ws.names.Name1});
  } else {
    if (type == 5) {
      CopyPlotColumns(ws, ws.batch.FirstResults(), ws.batch.vavgFirst);
    } else {
      CopyPlotColumns(ws, ws.batch.SecondResults(), ws.batch.vrmsFirst);
    }
    ws.command.LineBuffer = Cat({FitTypeText(ws.fit.FitMode), type == 5 ? ": Avg-RLs " : ": Rms-RLs ", ws.names.Name1, " vs ",
                         ws.firstModelName, "  ", TimeText(ws), " ", DateText(ws)});
  }
  if (ws.command.LineBuffer.size() > 79) ws.command.LineBuffer.resize(79);
  if (type == 4) WriteCentred(ws, 310, 15, ws.command.LineBuffer);
  ws.display.CurrentPen = ws.pens.PenLegend;
  if (type != 4) WriteCentred(ws, 310, 5, ws.command.LineBuffer);
  // A cross through the middle of the extents divides the plot into quarters: with x from 0.2 to
  // 0.8 the vertical line stands at 0.5.
  double xc = (ws.xmin + ws.xmax) * 0.5;
  MoveTo(ws, xc, ws.ymin);
  LineTo(ws, xc, ws.ymax);
  double yc = (ws.ymin + ws.ymax) * 0.5;
  MoveTo(ws, ws.xmin, yc);
  LineTo(ws, ws.xmax, yc);
  MoveTo(ws, ws.xmin, ws.ymax);
  DrawGroupLegend(ws, 7);
  PlotGroupSeries(ws, ws.batch.plotX, ws.batch.plotY);
}

void DrawDiscrimCaption(Workspace& ws, int first, int second) {
  Graph& graph = ws.pc.graph;
  graph.SetTextJustify(kLeftText, kCenterText);
  graph.OutTextXY(5, 5, Cat({FitTypeText(ws.fit.FitMode), " on ", ws.list.listName}));
  graph.OutTextXY(470, 5, Cat({" at ", TimeText(ws), " - ", DateText(ws)}));
  graph.SetTextJustify(kCenterText, kCenterText);
  auto refName = [&](int g) {
    return g >= 1 && g <= kMaxGroups ? Name(ws, ws.groups.groupRange[g].ref) : std::string();
  };
  graph.OutTextXY(320, 15, Cat({"Discrim on Grps ", refName(first), " to ", refName(second)}));
  graph.SetTextJustify(kLeftText, kTopText);
}

// The profile of file j: its score against each group, joined by lines, with
// the symbol of its group p at each point. Groups without a score for the
// file are left out.
void PlotProfile(Workspace& ws, int p, int j) {
  if (!ws.batch.groupScore) return;
  int count = Groups(ws.groups.groupCount);
  // Finds the first group with a score, because the pen needs a real point to start from. The loop
  // below begins at that same group, so its first line has no length and just places the symbol. A
  // gap is bridged: with scores in groups 1 and 3 only, one line joins them.
  int g0 = 1;
  while (g0 <= count && !HasScore(ws.batch.Score(g0, j))) ++g0;
  if (g0 > count) return;
  ws.display.CurrentPen = p;
  MoveTo(ws, g0, ws.batch.Score(g0, j));
  for (int g = g0; g <= count; ++g) {
    double v = ws.batch.Score(g, j);
    if (!HasScore(v)) continue;
    LineTo(ws, g, v);
    DrawSymbol(ws, p - 1);
  }
}

// For type 7, first and second bound the groups to draw. For type 8, second is instead the
// position of one file within group first.
void PlotProfiles(Workspace& ws, int first, int second, int type) {
  Graph& graph = ws.pc.graph;
  OpenPlotPage(ws);
  graph.SetTextStyle(kDefaultFont, kHorizDir, 1);
  graph.SetLineStyle(kUserBitLn, 0x8080, kNormWidth);
  int groupCount = Groups(ws.groups.groupCount);
  for (int p = 1; p <= groupCount; ++p) {
    MoveTo(ws, p, ws.ymax);
    LineTo(ws, p, ws.ymin);
    graph.MoveRel(-5, 5);
    graph.SetColor(kFramePen);  // the texts of the page are always readable
    graph.OutText(Int(p, 2));
  }
  int file = 0;
  if (type == 8) {
    graph.SetColor(kFramePen);
    int k = second;
    int count = MemberCount(ws, first);
    if (count > 0 && k >= 0 && k < count) {
      // The position counts from 0 but is shown from 1: in a group of entries 11 to 20, position 2
      // is file 13 and is labelled 3 of 10. An invalid position leaves file at 0, and no profile
      // is drawn.
      file = ws.groups.groupRange[first].first + k;
      WriteCentred(ws, 320, 5, Name(ws, file));
      graph.SetTextJustify(kLeftText, kCenterText);
      graph.OutTextXY(530, 15, Cat({Int(k + 1, 3), " of ", Int(count, 3)}));
    }
    // From here on second is a group number again, so the loop visits one group and the caption
    // names it at both ends.
    second = first;
  }
  graph.SetLineStyle(kSolidLn, 0, kNormWidth);
  const Range& r2 = ws.cursor.range2;
  for (int p = std::max(first, 1); p <= std::min(second, kMaxGroups); ++p) {
    // A group of entries 11 to 20 with range-2 of 15 to 40 gives the profiles of files 15 to 20.
    int from = type == 8 ? file : ws.groups.groupRange[p].first;
    int to = type == 8 ? file : ws.groups.groupRange[p].last;
    if (type == 8 && file == 0) break;
    ws.cursor.groupFirst = static_cast<uint16_t>(from);
    ws.cursor.groupLast = static_cast<uint16_t>(to);
    // Only the files of range-2 have scores.
    for (int j = std::max<int>(from, r2.first); j <= std::min<int>(to, r2.last); ++j) {
      if (j >= 1 && j <= kMaxListFiles) PlotProfile(ws, p, j);
    }
  }
  DrawGroupLegend(ws, 7, true);
  graph.SetColor(14);
  DrawDiscrimCaption(ws, first, second);
}

// Makes plot `plotType` the default command's plot; the caller replays it.
KeyResult Replay(Workspace& ws, int plotType) {
  ws.command.DefaultCommand = Command::kBatchPlot;
  ws.cursor.plotType = static_cast<uint16_t>(plotType);
  return KeyResult::kReplot;
}

// Replays with the plot scaled to the columns p and q.
KeyResult ReplayScaled(Workspace& ws, int plotType, const ByListNumber<double>& p,
                       const ByListNumber<double>& q) {
  ScaleToColumns(ws, p, q);  // reads neither the plot type nor the default
  return Replay(ws, plotType);
}

}  // namespace

void ScaleToColumns(Workspace& ws, const ByListNumber<double>& p, const ByListNumber<double>& q) {
  int first = std::clamp<int>(ws.cursor.range2.first, 1, kMaxListFiles);
  int last = std::min<int>(ws.cursor.range2.last, kMaxListFiles);
  // The limits start from the first entry, so they are always values of the columns. If last lies
  // before first, the loop does not run and the scale rests on that single entry.
  double xmin = p[first], xmax = p[first], ymin = q[first], ymax = q[first];
  for (int j = first; j <= last; ++j) {
    xmin = std::min(xmin, p[j]);
    xmax = std::max(xmax, p[j]);
    ymin = std::min(ymin, q[j]);
    ymax = std::max(ymax, q[j]);
  }
  PlotScale s = ScaleExtents(xmin, xmax, ymin, ymax, ws.pc.graph.GetMaxX(), ws.pc.graph.GetMaxY());
  ApplyPlotScale(ws, s);
}

// The extents and the view are set together because the plots use both: the extents place axes and
// frames, the view maps them to the screen.
void ApplyPlotScale(Workspace& ws, const PlotScale& s) {
  ws.xmin = s.xmin;
  ws.xmax = s.xmax;
  ws.ymin = s.ymin;
  ws.ymax = s.ymax;
  ws.view.MidX = s.MidX;
  ws.view.MidY = s.MidY;
  ws.view.Mag = s.Mag;
  ws.view.CX = s.CX;
  ws.view.CY = s.CY;
  ws.view.Asp = s.Asp;
}

// Copies the whole table, not just range-2, since the series are then drawn over the groups' own
// ranges, which may lie outside it.
void CopyPlotColumns(Workspace& ws, const ByListNumber<double>& p, const ByListNumber<double>& q) {
  for (int j = 1; j <= kMaxListFiles; ++j) {
    ws.batch.plotX[j] = p[j];
    ws.batch.plotY[j] = q[j];
  }
}

void DrawGroupLegend(Workspace& ws, int a, bool linePens) {
  Graph& graph = ws.pc.graph;
  int count = Groups(ws.groups.groupCount);
  if (a > 0) {
    // Starts high enough for the last row to end 7 pixels above the bottom. With 10 groups at 7 to
    // a row, (9 / 7) * 10 is 10, so the rows lie 17 and 7 pixels above it.
    graph.MoveTo(6, graph.GetMaxY() - (std::max(count - 1, 0) / a) * 10 - 7);
    graph.SetTextJustify(kLeftText, kCenterText);
    for (int g = 1; g <= count; ++g) {
      graph.SetLegendEntry(g);  // the symbol and its text, kept together in print
      DrawSymbol(ws, g - 1);
      graph.MoveRel(5, 0);
      graph.SetColor(ws.pens.PenLegend);
      const GroupRange& r = ws.groups.groupRange[g];
      if (linePens) graph.SetPrintColour(g);  // group g's lines are drawn in pen g
      graph.OutText(Cat({":", Int(r.first, 3), "-", Int(r.last, 3)}));
      graph.SetPrintColour(-1);
      graph.SetLegendEntry(0);
      graph.MoveRel(24, 0);
      // An entry advances 93 pixels: 5 after the symbol, 64 for eight characters of 8 pixels, and
      // 24 of space. Changing the text or the gaps means changing this number, or the rows no
      // longer line up.
      if (g % a == 0) graph.MoveRel(-93 * a, 10);
    }
  } else {
    graph.MoveRel(15, -10);
    graph.SetTextJustify(kLeftText, kCenterText);
    for (int g = 1; g <= count; ++g) {
      // Groups from 8 on go to a second row, 10 pixels above the first.
      if (g == 8) graph.MoveRel(-550, -10);
      graph.SetLegendEntry(g);
      DrawSymbol(ws, g - 1);
      graph.MoveRel(5, 0);
      graph.SetColor(ws.pens.PenLegend);
      graph.OutText(Cat({"-Grp", Int(g)}));
      graph.SetLegendEntry(0);
      graph.MoveRel(40, 0);
    }
  }
  graph.SetTextJustify(kCenterText, kCenterText);
}

// Types 1 to 6 ignore first and second, and an unknown type draws nothing.
void PlotBatch(Workspace& ws, int first, int second, int type) {
  switch (type) {
    case 1: PlotAgainstListNumber(ws); break;
    case 2: PlotAgainstRho(ws); break;
    case 3: PlotAvgAgainstRms(ws); break;
    case 4:
    case 5:
    case 6: PlotColumnPair(ws, type); break;
    case 7:
    case 8: PlotProfiles(ws, first, second, type); break;
    default: break;
  }
}

KeyResult BatchPlotKey(Workspace& ws, int scan) {
  BatchCursor& c = ws.cursor;
  int defined = Groups(ws.groups.groupsDefined);
  // The member shown by a group step in the single-file profile.
  auto stepGroup = [&](int g) {
    c.currentGroup = static_cast<uint16_t>(g);
    if (c.plotType == 8) {
      int m = MemberCount(ws, g);
      // The new group may be shorter than the last: position 6 does not exist in a group of 4, so
      // the step falls back to its first file.
      if (c.memberOffset >= m) c.memberOffset = 0;
      PlotBatch(ws, g, c.memberOffset, 8);
    } else {
      PlotBatch(ws, g, g, c.plotType);
    }
  };
  switch (scan) {
    case key::kAltU:
      c.plotType = 7;
      PlotBatch(ws, 1, defined, 7);
      return KeyResult::kDone;
    case key::kAltI:
      if (defined == 0) return KeyResult::kDone;
      // Steps forward and wraps: with 3 groups defined, 1 goes to 2 and 3 goes to 1. The check
      // above also keeps the remainder from dividing by zero.
      stepGroup(c.currentGroup % defined + 1);
      return KeyResult::kDone;
    case key::kAltJ:
      if (defined == 0) return KeyResult::kDone;
      c.memberOffset = 0;
      // Steps back and wraps: with 3 groups, 2 goes to 1 and 1 goes to 3. A current group that is
      // 0 or beyond those defined also goes to the last.
      stepGroup(c.currentGroup <= 1 || c.currentGroup > defined ? defined : c.currentGroup - 1);
      return KeyResult::kDone;
    case key::kAltK:
    case key::kAltL: {
      int m = MemberCount(ws, c.currentGroup);
      // An empty group has no file to show, and the remainder below needs m above 0.
      if (m == 0) return KeyResult::kDone;
      c.plotType = 8;
      if (scan == key::kAltK) {
        c.memberOffset = static_cast<uint16_t>((c.memberOffset + 1) % m);
      } else {
        // Wraps to the last member from position 0, and also from a position left over from a
        // longer group: with 4 members, 0 and 6 both give 3.
        c.memberOffset = static_cast<uint16_t>(c.memberOffset == 0 || c.memberOffset > m ? m - 1
                                                                                         : c.memberOffset - 1);
      }
      PlotBatch(ws, c.currentGroup, c.memberOffset, 8);
      return KeyResult::kDone;
    }
    case key::kCtrlF3: return ReplayScaled(ws, 5, ws.batch.FirstResults(), ws.batch.vavgFirst);
    case key::kCtrlF4: return ReplayScaled(ws, 6, ws.batch.SecondResults(), ws.batch.vrmsFirst);
    case key::kCtrlF7:
      // Switches between the two views: from plot 1 to the one against rho, and from any other
      // plot to plot 1, which needs no scaling because it sets its own view.
      if (c.plotType == 1) return ReplayScaled(ws, 2, ws.batch.rho, ws.batch.FirstResults());
      return Replay(ws, 1);
    case key::kCtrlF8: return ReplayScaled(ws, 3, ws.batch.SecondResults(), ws.batch.FirstResults());
    case key::kCtrlF9: return ReplayScaled(ws, 4, ws.batch.SecondResults(), ws.batch.FirstResults());
    default: return KeyResult::kNotMine;
  }
}

}  // namespace tl
