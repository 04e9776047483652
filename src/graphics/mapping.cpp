#include "graphics/mapping.h"

#include "platform/graph.h"
#include "workspace/view_state.h"
#include "workspace/workspace.h"

namespace tl {

namespace {

template <typename Draw>
void MapTo(Workspace& ws, double cx, double cy, Draw draw) {
  Graph& g = ws.pc.graph;
  g.SetColor(ws.display.CurrentPen);
  ScreenPoint p = MapPoint(ws.view, ws.view.PenX, ws.view.PenY, cx, cy);
  draw(g, p);
  if (ws.view.PenSign < 0) g.SetColor(0);
}

}  // namespace

void MapMoveTo(Workspace& ws, double cx, double cy) {
  MapTo(ws, cx, cy, [](Graph& g, ScreenPoint p) { g.MoveTo(p.x, p.y); });
}

void MapLineTo(Workspace& ws, double cx, double cy) {
  MapTo(ws, cx, cy, [](Graph& g, ScreenPoint p) { g.LineTo(p.x, p.y); });
}

}  // namespace tl
