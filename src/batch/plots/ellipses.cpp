#include "batch/plots/ellipses.h"

#include <cmath>
#include <utility>
#include <vector>

#include "graphics/mapping.h"
#include "multivariate/group_stats.h"
#include "multivariate/landmark_figures.h"
#include "workspace/workspace.h"

namespace tl {
namespace {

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

void DrawPrincipalAxes(Workspace& ws, const BatchStatistics& stats) {
  ws.display.CurrentPen = ws.pens.PenResidual;
  int n = stats.count;
  if (n <= 5) return;
  int k = ws.cursor.sePlot ? n : 1;
  for (int i = 1; i <= PointCount(ws); ++i) {
    AxesFigure fig = PrincipalAxesOf(stats.landmarks[i], n, k);
    if (!fig.drawn) continue;
    MoveTo(ws, fig.majorFrom);
    LineTo(ws, fig.majorTo);
    MoveTo(ws, fig.minorFrom);
    LineTo(ws, fig.minorTo);
  }
}

void DrawEllipses(Workspace& ws, const BatchStatistics& stats, int pen) {
  ws.display.CurrentPen = pen;
  int n = stats.count;
  if (n <= 2) return;
  int k = ws.cursor.sePlot ? n : 1;
  // The curves matter only where drawing is recorded, for pictures.
  const bool recorded = ws.pc.graph.framebuffer().record.Kept();
  for (int i = 1; i <= PointCount(ws); ++i) {
    std::vector<WorldPoint> pts = EllipseOf(stats.landmarks[i], n, k);
    if (pts.empty()) continue;
    if (!recorded) {  // no pictures: the lines alone
      MoveTo(ws, pts[0]);
      for (size_t j = 1; j < pts.size(); ++j) LineTo(ws, pts[j]);
      continue;
    }
    // One curve in the record of drawing: the pictures draw it smooth.
    std::vector<std::pair<double, double>> curve;
    curve.reserve(pts.size());
    for (const WorldPoint& p : pts) curve.push_back(MapExact(ws.view, p.x, p.y, ws.view.CX, ws.view.CY));
    ws.pc.graph.BeginCurve();
    MoveTo(ws, pts[0]);
    for (size_t j = 1; j < pts.size(); ++j) LineTo(ws, pts[j]);
    // The last point is the first again, to rounding.
    const bool closed = curve.size() > 2 && std::abs(curve.front().first - curve.back().first) < 1e-6 &&
                        std::abs(curve.front().second - curve.back().second) < 1e-6;
    if (closed) curve.pop_back();
    ws.pc.graph.EndCurve(curve, closed);
  }
}

}  // namespace tl
