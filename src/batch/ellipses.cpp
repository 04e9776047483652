#include "batch/ellipses.h"

#include "graphics/mapping.h"
#include "multivariate/landmark_figures.h"
#include "workspace/workspace.h"

namespace tl {
namespace {

LandmarkStats StatsOf(const BatchSums& sums, int i) {
  return {sums.sumDx[i], sums.sumDy[i], sums.sumDx2[i], sums.sumDy2[i], sums.sumDxDy[i]};
}

void MoveTo(Workspace& ws, WorldPoint p) {
  ws.view.PenX = p.x;
  ws.view.PenY = p.y;
  MapMoveTo(ws, ws.view.CX, ws.view.CY);
}

void LineTo(Workspace& ws, WorldPoint p) {
  ws.view.PenX = p.x;
  ws.view.PenY = p.y;
  MapLineTo(ws, ws.view.CX, ws.view.CY);
}

int PointCount(const Workspace& ws) { return ws.shapes.N < 0 ? 0 : (ws.shapes.N > kMaxPoints ? kMaxPoints : ws.shapes.N); }

}  // namespace

void DrawPrincipalAxes(Workspace& ws) {
  ws.display.CurrentPen = ws.pens.PenResidual;
  int n = ws.sums.batchCount;
  if (n <= 5) return;
  int k = ws.cursor.sePlot ? n : 1;
  for (int i = 1; i <= PointCount(ws); ++i) {
    AxesFigure fig = PrincipalAxesOf(StatsOf(ws.sums, i), n, k);
    if (!fig.drawn) continue;
    MoveTo(ws, fig.majorFrom);
    LineTo(ws, fig.majorTo);
    MoveTo(ws, fig.minorFrom);
    LineTo(ws, fig.minorTo);
  }
}

void DrawEllipses(Workspace& ws, int pen) {
  ws.display.CurrentPen = pen;
  int n = ws.sums.batchCount;
  if (n <= 2) return;
  int k = ws.cursor.sePlot ? n : 1;
  for (int i = 1; i <= PointCount(ws); ++i) {
    std::vector<WorldPoint> pts = EllipseOf(StatsOf(ws.sums, i), n, k);
    if (pts.empty()) continue;
    MoveTo(ws, pts[0]);
    for (size_t j = 1; j < pts.size(); ++j) LineTo(ws, pts[j]);
  }
}

}  // namespace tl
