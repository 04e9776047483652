#include "batch/plots/ellipses.h"

#include <array>
#include <vector>

#include "graphics/mapping.h"
#include "multivariate/group_stats.h"
#include "multivariate/landmark_figures.h"
#include "workspace/workspace.h"

namespace tl {
namespace {

int PointCount(const Workspace& ws) { return ws.shapes.N < 0 ? 0 : (ws.shapes.N > kMaxPoints ? kMaxPoints : ws.shapes.N); }

// The figures of landmarks 1..count, as world points, and where drawing is
// recorded, each ellipse's curve on the screen.
struct Figures {
  int count = 0;
  std::array<AxesFigure, kMaxPoints + 1> axes{};               // not drawn when not asked
  std::array<std::vector<WorldPoint>, kMaxPoints + 1> ellipses;  // empty when not drawn
  std::array<ScreenCurve, kMaxPoints + 1> curves;
};

Figures FiguresOf(const BatchStatistics& stats, int count, int k, FigureChoice choice) {
  Figures f;
  f.count = count;
  const int n = stats.count;
  for (int i = 1; i <= count; ++i) {
    if (choice.axes && n > 5) f.axes[i] = PrincipalAxesOf(stats.landmarks[i], n, k);
    if (choice.ellipses && n > 2) f.ellipses[i] = EllipseOf(stats.landmarks[i], n, k);
  }
  return f;
}

}  // namespace

void DrawLandmarkFigures(Workspace& ws, const BatchStatistics& stats, FigureChoice choice) {
  const int k = ws.cursor.sePlot ? stats.count : 1;
  Figures f = FiguresOf(stats, PointCount(ws), k, choice);
  // The curves matter only where drawing is recorded, for pictures: one
  // curve an ellipse, which the pictures draw smooth.
  Graph& g = ws.pc.graph;
  const bool recorded = g.framebuffer().record.Kept();
  if (recorded)
    for (int i = 1; i <= f.count; ++i) f.curves[i] = MapCurve(ws.view, f.ellipses[i]);
  if (choice.axes) {
    ws.display.CurrentPen = ws.pens.PenResidual;
    for (int i = 1; i <= f.count; ++i) {
      const AxesFigure& fig = f.axes[i];
      if (!fig.drawn) continue;
      MapPath(ws, std::array{fig.majorFrom, fig.majorTo});
      MapPath(ws, std::array{fig.minorFrom, fig.minorTo});
    }
  }
  if (choice.ellipses) {
    ws.display.CurrentPen = choice.ellipsePen;
    for (int i = 1; i <= f.count; ++i) {
      if (f.ellipses[i].empty()) continue;
      if (recorded) g.BeginCurve();
      MapPath(ws, f.ellipses[i]);
      if (recorded) g.EndCurve(f.curves[i].points, f.curves[i].closed);
    }
  }
}

}  // namespace tl
