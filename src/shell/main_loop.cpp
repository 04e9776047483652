#include "shell/main_loop.h"

#include <string>

#include "graphics/display_setup.h"
#include "graphics/graphics_dump.h"
#include "graphics/view_controls.h"
#include "platform/console.h"
#include "shapes/file_prompts.h"
#include "shapes/point_editing.h"
#include "shapes/shape_input.h"
#include "shell/initialize.h"
#include "shell/main_menu.h"
#include "shell/stats_menu.h"
#include "workspace/fit_dispatch.h"
#include "workspace/shape_file.h"
#include "workspace/workspace.h"

namespace tl {

void MainLoop(Workspace& ws) {
  Console& con = ws.pc.console;
  // The stats menu runs once at start-up; leaving it with Z shows the main
  // menu and sets CommandKey to 'M'.
  StatsMenu(ws);
  for (;;) {
    con.Write("MAIN OPTION: ");
    std::string line = con.ReadLine();
    ws.command.CommandKey = line.empty() ? '\r' : line[0];
    MainCommand(ws, ws.command.CommandKey);
    if (ws.command.CommandKey == 'Z') return;
  }
}

void MainCommand(Workspace& ws, char key) {
  Console& con = ws.pc.console;
  switch (key) {
    case 'A':
      con.WriteLine("new shape-1 ");
      PromptFileName(ws.pc.console, ws.names.Name1);
      ws.names.keptName1 = ws.names.Name1;
      ws.command.CommandKey = ShapeInput(ws.pc.console, ws.shapes.N, ws.shapes.XY);
      ResetTransform(ws);
      break;
    case 'B':
      con.WriteLine("new shape-2 ");
      PromptFileName(ws.pc.console, ws.names.Name2);
      ws.names.keptName2 = ws.names.Name2;
      ws.command.CommandKey = ShapeInput(ws.pc.console, ws.shapes.N, ws.shapes.UV);
      ResetTransform(ws);
      break;
    case 'D':
      con.WriteLine("shape-1 accents ");
      ws.command.CommandKey = ShapeInput(ws.pc.console, ws.shapes.NXA, ws.shapes.XA);
      break;
    case 'E':
      con.WriteLine("shape-2 accents ");
      ws.command.CommandKey = ShapeInput(ws.pc.console, ws.shapes.NUA, ws.shapes.UA);
      ResetTransform(ws);
      break;
    case 'F':
      PromptFileName(ws.pc.console, ws.names.SearchImage);
      break;
    case 'V':
      StoreShape(ws, ws.shapes.XY, ws.shapes.XA, ws.shapes.N, ws.shapes.NXA, ws.names.Name1);
      break;
    case 'W':
      StoreShape(ws, ws.shapes.FitUV, ws.shapes.FitUA, ws.shapes.N, ws.shapes.NUA, ws.names.Name2);
      break;
    case 'X':
      PromptFileName(ws.pc.console, ws.names.Name1);
      RestoreShape(ws, ws.shapes.XY, ws.shapes.XA, ws.shapes.N, ws.shapes.NXA, ws.names.Name1);
      break;
    case 'Y':
      PromptFileName(ws.pc.console, ws.names.Name2);
      // A refused file changes nothing, the Transform and the name included.
      if (RestoreShape(ws, ws.shapes.UV, ws.shapes.UA, ws.shapes.N, ws.shapes.NUA, ws.names.Name2)) ResetTransform(ws);
      break;
    case 'm': EditPoints(ws.pc.console, ws.shapes.N, ws.shapes.XY); break;
    case 'n': EditPoints(ws.pc.console, ws.shapes.N, ws.shapes.UV); break;
    case 'o': EditPoints(ws.pc.console, ws.shapes.NXA, ws.shapes.XA); break;
    case 'p': EditPoints(ws.pc.console, ws.shapes.NUA, ws.shapes.UA); break;
    case 'b': ListFiles(ws.pc.console, "*."); break;
    case 'd': ListFiles(ws.pc.console, "*.*"); break;
    case 's': ListFiles(ws.pc.console, "*.svd"); break;
    case 'j': ListFiles(ws.pc.console, "*.jax"); break;
    case 'k': ListFiles(ws.pc.console, "*.wri"); break;
    case 'i': ListFiles(ws.pc.console, ws.names.SearchImage); break;
    case 'r': ToggleFitMode(ws); break;
    case 'g': ToggleDefault(ws); break;
    case 'c': ws.command.HPlotFactor = ws.command.HPlotFactor == 1 ? 2 : 1; break;
    case '7':
      SwapAxes(ws.shapes.XY, ws.shapes.XA, ws.shapes.N, ws.shapes.NXA);
      break;
    case '8':
      SwapAxes(ws.shapes.UV, ws.shapes.UA, ws.shapes.N, ws.shapes.NUA);
      ResetTransform(ws);
      StoreShape(ws, ws.shapes.FitUV, ws.shapes.FitUA, ws.shapes.N, ws.shapes.NUA, ws.names.Name2);
      break;
    case '9':
      SwapAxes(ws.shapes.XY, ws.shapes.XA, ws.shapes.N, ws.shapes.NXA);
      SwapAxes(ws.shapes.UV, ws.shapes.UA, ws.shapes.N, ws.shapes.NUA);
      ResetTransform(ws);
      break;
    case 'C':
      CentreOnShape1(ws);
      break;
    case 'R':
      // The aspect, magnification and rotation prompts, then the main menu.
      AskViewSettings(ws);
      ShowMainMenu(ws);
      break;
    case 'G':
    case 'U':
      AskPrintType(ws);
      break;
    case 'T':
      RestoreCrtMode(ws);
      break;
    case 'P':
    case 'Q':
      ws.report.CloseAndReopen(TL_HERE);
      break;
    case 'I': Initialize(ws); break;
    case 'M': ShowMainMenu(ws); break;
    case 'S': StatsMenu(ws); break;
    default:
      break;  // Z ends the loop; anything else does nothing
  }
}

}  // namespace tl
