/*
 * Draws the spread of each landmark as principal axes or an ellipse. The figures are computed from
 * the batch statistics in world coordinates, and MoveTo and LineTo hand each point to the mapping
 * through the shared PenX and PenY, so those change with every stroke.
 */
#include "batch/ellipses.h"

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
  // Axes need at least six files, ellipses only three: a group of four shows ellipses alone.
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
  // With sePlot on, 12 files give k = 12; otherwise k is 1 whatever the count.
  int k = ws.cursor.sePlot ? n : 1;
  for (int i = 1; i <= PointCount(ws); ++i) {
    std::vector<WorldPoint> pts = EllipseOf(stats.landmarks[i], n, k);
    if (pts.empty()) continue;
    MoveTo(ws, pts[0]);
    for (size_t j = 1; j < pts.size(); ++j) LineTo(ws, pts[j]);
  }
}

}  // namespace tl
