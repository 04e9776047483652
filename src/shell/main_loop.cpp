#include "shell/main_loop.h"

#include <string>

#include "shell/initialize.h"
#include "shell/stats_menu.h"
#include "workspace/fit_dispatch.h"
#include "graphics/display_setup.h"
#include "graphics/graphics_dump.h"
#include "graphics/view_controls.h"
#include "platform/console.h"
#include "shapes/file_prompts.h"
#include "shapes/point_editing.h"
#include "workspace/shape_file.h"
#include "shapes/shape_input.h"
#include "shell/main_menu.h"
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
    ws.CommandKey = line.empty() ? '\r' : line[0];
    MainCommand(ws, ws.CommandKey);
    if (ws.CommandKey == 'Z') return;
  }
}

void MainCommand(Workspace& ws, char key) {
  Console& con = ws.pc.console;
  switch (key) {
    case 'A':
      con.WriteLine("new shape-1 ");
      PromptFileName(ws.pc.console, ws.Name1);
      ws.keptName1 = ws.Name1;
      ws.CommandKey = ShapeInput(ws.pc.console, ws.N, ws.XY);
      ResetTransform(ws);
      break;
    case 'B':
      con.WriteLine("new shape-2 ");
      PromptFileName(ws.pc.console, ws.Name2);
      ws.keptName2 = ws.Name2;
      ws.CommandKey = ShapeInput(ws.pc.console, ws.N, ws.UV);
      ResetTransform(ws);
      break;
    case 'D':
      con.WriteLine("shape-1 accents ");
      ws.CommandKey = ShapeInput(ws.pc.console, ws.NXA, ws.XA);
      break;
    case 'E':
      con.WriteLine("shape-2 accents ");
      ws.CommandKey = ShapeInput(ws.pc.console, ws.NUA, ws.UA);
      ResetTransform(ws);
      break;
    case 'F':
      PromptFileName(ws.pc.console, ws.SearchImage);
      break;
    case 'V':
      StoreShape(ws, ws.XY, ws.XA, ws.N, ws.NXA, ws.Name1);
      break;
    case 'W':
      StoreShape(ws, ws.FitUV, ws.FitUA, ws.N, ws.NUA, ws.Name2);
      break;
    case 'X':
      PromptFileName(ws.pc.console, ws.Name1);
      RestoreShape(ws, ws.XY, ws.XA, ws.N, ws.NXA, ws.Name1);
      break;
    case 'Y':
      PromptFileName(ws.pc.console, ws.Name2);
      // A refused file changes nothing, the Transform and the name included.
      if (RestoreShape(ws, ws.UV, ws.UA, ws.N, ws.NUA, ws.Name2)) ResetTransform(ws);
      break;
    case 'm': EditPoints(ws.pc.console, ws.N, ws.XY); break;
    case 'n': EditPoints(ws.pc.console, ws.N, ws.UV); break;
    case 'o': EditPoints(ws.pc.console, ws.NXA, ws.XA); break;
    case 'p': EditPoints(ws.pc.console, ws.NUA, ws.UA); break;
    case 'b': ListFiles(ws.pc.console, "*."); break;
    case 'd': ListFiles(ws.pc.console, "*.*"); break;
    case 's': ListFiles(ws.pc.console, "*.svd"); break;
    case 'j': ListFiles(ws.pc.console, "*.jax"); break;
    case 'k': ListFiles(ws.pc.console, "*.wri"); break;
    case 'i': ListFiles(ws.pc.console, ws.SearchImage); break;
    case 'r': ToggleFitMode(ws); break;
    case 'g': ToggleDefault(ws); break;
    case 'c': ws.HPlotFactor = ws.HPlotFactor == 1 ? 2 : 1; break;
    case '7':
      SwapAxes(ws.XY, ws.XA, ws.N, ws.NXA);
      break;
    case '8':
      SwapAxes(ws.UV, ws.UA, ws.N, ws.NUA);
      ResetTransform(ws);
      StoreShape(ws, ws.FitUV, ws.FitUA, ws.N, ws.NUA, ws.Name2);
      break;
    case '9':
      SwapAxes(ws.XY, ws.XA, ws.N, ws.NXA);
      SwapAxes(ws.UV, ws.UA, ws.N, ws.NUA);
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
