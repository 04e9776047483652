#include "graphics/shape_plots.h"

#include <algorithm>
#include <span>
#include <tuple>
#include <utility>

#include "graphics/captions.h"
#include "graphics/display_setup.h"
#include "graphics/mapping.h"
#include "platform/graph/graph.h"
#include "workspace/workspace.h"

namespace tl {

int PenForKind(const Pens& pens, int kind, int current) {
  switch (kind) {
    case 0: case 5: return pens.PenSquare;
    case 1: return pens.PenCircle;
    case 2: return pens.PenPlus;
    case 3: case 6: return pens.PenBlock;
    case 4: return pens.PenCross;
    case -1: return pens.PenAccent1;
    case -2: return pens.PenAccent2;
    default: return (kind >= 7 && kind <= 13) ? kind : current;
  }
}

namespace {

constexpr int kDotKind = 13;

// The points first..last of a plot, at most kMost (a shape's landmarks or a
// list's files), where they lie in the world and where they land on the
// screen.
template <int kMost>
struct MappedPoints {
  int count = 0;
  double xs[kMost], ys[kMost];
  ScreenPoint at[kMost];
};

template <int kMost, typename PointAt>
void MapRange(const ViewState& v, int first, int last, PointAt pointAt, MappedPoints<kMost>& out) {
  out.count = std::clamp(last - first + 1, 0, kMost);
  for (int k = 0; k < out.count; ++k) std::tie(out.xs[k], out.ys[k]) = pointAt(first + k);
  MapPoints(v, out.xs, out.ys, out.count, v.CX, v.CY, out.at);
}

// The pen left at the last point plotted, as mapping each point in turn
// leaves it.
template <int kMost>
void KeepLastPen(ViewState& v, const MappedPoints<kMost>& m) {
  v.PenX = m.xs[m.count - 1];
  v.PenY = m.ys[m.count - 1];
  v.PenSign = -1.0;
}

// The dots (kind 13) of the mapped points, as the plot of each point in
// turn sets them: the colours, the background, each point moved to, its
// pixel set in PenBlock. Of the colours set on the way only the last one
// stays, and the background is set to the same colour each time, so they
// are set once; the pixels are set in one call, in the same order.
template <int kMost>
void PlotDots(Workspace& ws, const MappedPoints<kMost>& m) {
  Graph& g = ws.pc.graph;
  if (m.count > 0) {
    if (ws.display.GraphDriver != kCgaDriver) g.SetBkColor(ws.pens.BackColour);
    g.PutPixels({m.at, static_cast<size_t>(m.count)}, ws.pens.PenBlock);
    g.MoveTo(m.at[m.count - 1].x, m.at[m.count - 1].y);
  }
  g.SetColor(ws.pens.PenCircle);
}

// Steps 2 and 3 of both point-set plots: every point mapped (into `m`, as
// many as the plot can have), then each marked with the symbol, or, for a
// negative kind, joined to the one before, in CurrentPen, the drawing colour
// 0 after it.
template <int kMost, typename PointAt>
void PlotPoints(Workspace& ws, int kind, int first, int last, PointAt pointAt, MappedPoints<kMost>& m) {
  MapRange(ws.view, first, last, pointAt, m);
  if (m.count > 0) KeepLastPen(ws.view, m);
  if (kind == kDotKind) return PlotDots(ws, m);
  Graph& g = ws.pc.graph;
  for (int k = 0; k < m.count; ++k) {
    g.SetColor(ws.display.CurrentPen);
    if (ws.display.GraphDriver != kCgaDriver) g.SetBkColor(ws.pens.BackColour);
    if (kind < 0 && k > 0)
      g.LineTo(m.at[k].x, m.at[k].y);
    else
      g.MoveTo(m.at[k].x, m.at[k].y);
    g.SetColor(0);
    DrawSymbol(ws, kind);
  }
  g.SetColor(ws.pens.PenCircle);
}

// The residual vectors: from `from(i)` to `to(i)`, i = 1..N, in PenResidual.
template <typename From, typename To>
void PlotVectors(Workspace& ws, From from, To to) {
  ViewState& v = ws.view;
  const int n = std::clamp(ws.shapes.N, 0, kMaxPoints);
  for (int i = 1; i <= n; ++i) {
    ws.display.CurrentPen = 0;
    ws.pc.graph.SetColor(0);
    std::tie(v.PenX, v.PenY) = from(i);
    v.PenSign = 1.0;
    MapMoveTo(ws, v.CX, v.CY);
    ws.display.CurrentPen = ws.pens.PenResidual;
    std::tie(v.PenX, v.PenY) = to(i);
    MapLineTo(ws, v.CX, v.CY);
  }
}

int Clamp60(int n) { return std::clamp(n, 0, kMaxPoints); }

// The position of the pair shown among the pairs the pair keys step over,
// once a batch run has made them.
void BatchLabel(Workspace& ws) {
  if (ws.cursor.pairCount == 0) return;
  Graph& g = ws.pc.graph;
  g.SetColor(ws.display.CurrentPen);
  ws.display.CurrentPen = ws.pens.PenCircle;
  g.SetTextJustify(kLeftText, kCenterText);
  g.OutTextXY(250, 15, BatchLabelText(ws.cursor.pairOffset, ws.cursor.pairCount));
  g.SetTextJustify(kLeftText, kBottomText);
}

}  // namespace

void PlotPointSet(Workspace& ws, int n, int kind, const PointSet& points) {
  ws.display.CurrentPen = PenForKind(ws.pens, kind, ws.display.CurrentPen);
  MappedPoints<kMaxPoints> m;
  PlotPoints(ws, kind, 1, Clamp60(n), [&](int i) { return std::pair{points.X[i], points.Y[i]}; }, m);
}

void PlotBatchSeries(Workspace& ws, int kind, const ByListNumber<double>& xs,
                     const ByListNumber<double>& ys) {
  if (kind >= 7 && kind <= 12)
    ws.display.CurrentPen = ws.pens.PenCircle;
  else if (kind != 13)
    ws.display.CurrentPen = PenForKind(ws.pens, kind, ws.display.CurrentPen);
  int first = std::max<int>(ws.cursor.range2.first, 1);
  int last = std::min<int>(ws.cursor.range2.last, kMaxListFiles);
  MappedPoints<kMaxListFiles> m;
  PlotPoints(ws, kind, first, last, [&](int i) { return std::pair{xs[i], ys[i]}; }, m);
}

void PlotResiduals(Workspace& ws) {
  PlotVectors(
      ws, [&](int i) { return std::pair{ws.shapes.XY.X[i], ws.shapes.XY.Y[i]}; },
      [&](int i) { return std::pair{ws.shapes.FitUV.X[i], ws.shapes.FitUV.Y[i]}; });
}

void PlotResidualStar(Workspace& ws) {
  PlotVectors(
      ws, [](int) { return std::pair{0.0, 0.0}; },
      [&](int i) {
        return std::pair{ws.shapes.FitUV.X[i] - ws.shapes.XY.X[i], ws.shapes.FitUV.Y[i] - ws.shapes.XY.Y[i]};
      });
}

void LabelShape2(Workspace& ws, const std::string& name) {
  Graph& g = ws.pc.graph;
  const int maxX = g.GetMaxX(), maxY = g.GetMaxY();
  const int left = static_cast<int16_t>(maxX * 3) / 4;  // formed in 16 bits
  g.SetViewPort(left, maxY - 12, maxX - 1, maxY - 1, true);
  g.RelabelViewPort(name);
  g.SetViewPort(0, 0, maxX, maxY, true);
}

void PlotCommand(Workspace& ws, char key) {
  switch (key) {
    case 'A':
      OpenPlotPage(ws);
      PlotPointSet(ws, ws.shapes.NXA, -1, ws.shapes.XA);
      PlotPointSet(ws, ws.shapes.NUA, -2, ws.shapes.FitUA);
      PlotResiduals(ws);
      PlotPointSet(ws, ws.shapes.N, 0, ws.shapes.XY);
      PlotPointSet(ws, ws.shapes.N, 1, ws.shapes.FitUV);
      DrawCaption(ws);
      ws.command.GraphShown = true;
      BatchLabel(ws);
      break;
    case 'a':
      OpenPlotPage(ws);
      PlotResidualStar(ws);
      DrawCaption(ws);
      ws.command.GraphShown = true;
      BatchLabel(ws);
      break;
    case 'D':
      if (ws.command.GraphShown) PlotPointSet(ws, ws.shapes.NXA, 0, ws.shapes.XA);
      break;
    case 'E':
      if (ws.command.GraphShown) PlotPointSet(ws, ws.shapes.NUA, 1, ws.shapes.FitUA);
      break;
    case 'P':
      if (ws.command.GraphShown) PlotPointSet(ws, ws.shapes.N, 0, ws.shapes.XY);
      break;
    case 'Q':
      if (ws.command.GraphShown) PlotPointSet(ws, ws.shapes.N, 1, ws.shapes.FitUV);
      break;
    case 'V':
    case 'v':
      if (ws.command.GraphShown) PlotResiduals(ws);
      break;
    default:
      break;
  }
}

}  // namespace tl
