/*
 * GraphShown selects the plot or the console; on the plot the text sits at y 25, below the caption
 * rows at 5 and 15.
 */
#include "graphics/notice.h"

#include "platform/console.h"
#include "platform/graph.h"
#include "workspace/workspace.h"

namespace tl {

void ShowNotice(Workspace& ws, std::string_view text) {
  if (ws.command.GraphShown) {
    Graph& graph = ws.pc.graph;
    graph.SetColor(ws.pens.PenCircle);
    graph.SetTextJustify(kLeftText, kCenterText);
    graph.OutTextXY(5, 25, text);
    graph.SetTextJustify(kLeftText, kTopText);
  } else {
    ws.pc.console.WriteLine(text);
  }
}

}  // namespace tl
