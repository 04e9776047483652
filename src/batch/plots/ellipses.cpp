#include "batch/plots/ellipses.h"

#include <array>
#include <vector>

#include "graphics/mapping.h"
#include "multivariate/landmark_figures.h"
#include "workspace/workspace.h"

namespace tl {

void DrawLandmarkFigures(Workspace& ws, const LandmarkFigures& f, int ellipsePen) {
  // The curves matter only where drawing is recorded, for pictures: one
  // curve an ellipse, which the pictures draw smooth.
  Graph& g = ws.pc.graph;
  const bool recorded = g.framebuffer().record.Kept();
  std::array<ScreenCurve, kMaxPoints + 1> curves;
  if (recorded)
    for (int i = 1; i <= f.count; ++i) curves[i] = MapCurve(ws.view, f.ellipses[i]);
  if (f.axesAsked) {
    ws.display.CurrentPen = ws.pens.PenResidual;
    for (int i = 1; i <= f.count; ++i) {
      const AxesFigure& fig = f.axes[i];
      if (!fig.drawn) continue;
      MapPath(ws, std::array{fig.majorFrom, fig.majorTo});
      MapPath(ws, std::array{fig.minorFrom, fig.minorTo});
    }
  }
  if (f.ellipsesAsked) {
    ws.display.CurrentPen = ellipsePen;
    for (int i = 1; i <= f.count; ++i) {
      if (f.ellipses[i].empty()) continue;
      if (recorded) g.BeginCurve();
      MapPath(ws, f.ellipses[i]);
      if (recorded) g.EndCurve(curves[i].points, curves[i].closed);
    }
  }
}

}  // namespace tl
