/*
 * Shows a one-line notice where the user can see it, on the plot in the PenCircle colour while
 * GraphShown is set and otherwise on the console.
 */
#include "graphics/notice.h"

#include "base/fit_line.h"
#include "platform/console/console.h"
#include "platform/graph/graph.h"
#include "workspace/workspace.h"

namespace tl {

void ShowNotice(Workspace& ws, std::string_view text) {
  if (ws.command.GraphShown) {
    Graph& graph = ws.pc.graph;
    graph.SetColor(ws.pens.PenCircle);
    graph.SetTextJustify(kLeftText, kCenterText);
    // 5 + 79 * 8 = 637, which stays inside a row of 640 pixels.
    graph.OutTextXY(5, 25, FitLine(text, 79));  // 79 characters of 8 pixels after x = 5
    graph.SetTextJustify(kLeftText, kTopText);
  } else {
    ws.pc.console.WriteLine(text);
  }
}

}  // namespace tl
