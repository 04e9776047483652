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

// The dots (kind 13) of the points first..last, as the plot of each point
// in turn sets them: the colours, the background, each point mapped and
// moved to (PenX, PenY and PenSign following), its pixel set in PenBlock.
// Of the colours set on the way only the last one stays, and the
// background is set to the same colour each time, so they are set once;
// the pixels are set in one call, in the same order.
template <typename PointAt>
void PlotDots(Workspace& ws, int first, int last, PointAt pointAt) {
  Graph& g = ws.pc.graph;
  ViewState& v = ws.view;
  if (first <= last) {
    if (ws.display.GraphDriver != kCgaDriver) g.SetBkColor(ws.pens.BackColour);
    constexpr int kBatch = 64;
    ScreenPoint p;
    double xs[kBatch], ys[kBatch];
    ScreenPoint dots[kBatch];
    for (int i = first; i <= last;) {
      int k = 0;
      for (; k < kBatch && i <= last; ++k, ++i) std::tie(xs[k], ys[k]) = pointAt(i);
      MapPoints(v, xs, ys, k, v.CX, v.CY, dots);
      g.PutPixels({dots, static_cast<size_t>(k)}, ws.pens.PenBlock);
      v.PenX = xs[k - 1];
      v.PenY = ys[k - 1];
      p = dots[k - 1];
    }
    v.PenSign = -1.0;
    g.MoveTo(p.x, p.y);
  }
  g.SetColor(ws.pens.PenCircle);
}

// Steps 2 and 3 of both point-set plots: each point marked with the symbol,
// or, for a negative kind, joined to the one before.
template <typename PointAt>
void PlotPoints(Workspace& ws, int kind, int first, int last, PointAt pointAt) {
  if (kind == kDotKind) return PlotDots(ws, first, last, pointAt);
  Graph& g = ws.pc.graph;
  for (int i = first; i <= last; ++i) {
    g.SetColor(ws.display.CurrentPen);
    if (ws.display.GraphDriver != kCgaDriver) g.SetBkColor(ws.pens.BackColour);
    auto [x, y] = pointAt(i);
    ws.view.PenX = x;
    ws.view.PenY = y;
    ws.view.PenSign = -1.0;
    if (kind < 0 && i > first)
      MapLineTo(ws, ws.view.CX, ws.view.CY);
    else
      MapMoveTo(ws, ws.view.CX, ws.view.CY);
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
  PlotPoints(ws, kind, 1, Clamp60(n),
             [&](int i) { return std::pair{points.X[i], points.Y[i]}; });
}

void PlotBatchSeries(Workspace& ws, int kind, const ByListNumber<double>& xs,
                     const ByListNumber<double>& ys) {
  if (kind >= 7 && kind <= 12)
    ws.display.CurrentPen = ws.pens.PenCircle;
  else if (kind != 13)
    ws.display.CurrentPen = PenForKind(ws.pens, kind, ws.display.CurrentPen);
  int first = std::max<int>(ws.cursor.range2.first, 1);
  int last = std::min<int>(ws.cursor.range2.last, kMaxListFiles);
  PlotPoints(ws, kind, first, last, [&](int i) { return std::pair{xs[i], ys[i]}; });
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
