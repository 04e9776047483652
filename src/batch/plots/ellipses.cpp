/*
 * Draws landmark figures that have already been computed, sending their points through the view
 * mapping, with the axes first so that the ellipses lie over them.
 */
#include "batch/plots/ellipses.h"

#include <array>
#include <span>

#include "graphics/mapping.h"
#include "multivariate/landmark_figures.h"
#include "workspace/workspace.h"

namespace tl {

void DrawLandmarkFigures(Workspace& ws, const LandmarkFigures& f, int ellipsePen) {
  // The curves matter only where drawing is recorded, for pictures: one
  // curve an ellipse, which the pictures draw smooth.
  Graph& g = ws.pc.graph;
  const bool recorded = g.framebuffer().record.Kept();
  if (f.axesAsked) {
    ws.display.CurrentPen = ws.pens.PenResidual;
    for (int i = 1; i <= f.count; ++i) {
      const AxesFigure& fig = f.axes[i];
      // A landmark without usable axes is skipped and the rest are still drawn.
      if (!fig.drawn) continue;
      MapPath(ws, std::array{fig.majorFrom, fig.majorTo});
      MapPath(ws, std::array{fig.minorFrom, fig.minorTo});
    }
  }
  if (f.ellipsesAsked) {
    ws.display.CurrentPen = ellipsePen;
    for (int i = 1; i <= f.count; ++i) {
      const std::span<const WorldPoint> ellipse = f.Ellipse(i);
      if (ellipse.empty()) continue;
      if (!recorded) {
        MapPath(ws, ellipse);
        continue;
      }
      // The path is drawn between the begin and end calls, so its strokes belong to the curve; the
      // end call then supplies the curve's mapped points and whether it closes.
      const ScreenCurve curve = MapCurve(ws.view, ellipse);
      g.BeginCurve();
      MapPath(ws, ellipse);
      g.EndCurve(curve.points, curve.closed);
    }
  }
}

}  // namespace tl
