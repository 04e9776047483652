#include "shell/main_loop.h"

#include <string>

#include "batch/stats_menu.h"
#include "fitting/fit_dispatch.h"
#include "graphics/display_setup.h"
#include "graphics/graphics_dump.h"
#include "graphics/view_controls.h"
#include "platform/console.h"
#include "shapes/file_prompts.h"
#include "shapes/point_editing.h"
#include "shapes/shape_file.h"
#include "shapes/shape_input.h"
#include "shell/main_menu.h"
#include "shell/workspace.h"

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

namespace {

void NewShape1(Workspace& ws) {
  ws.pc.console.WriteLine("new shape-1 ");
  PromptFileName(ws, ws.Name1);
  ws.keptName1 = ws.Name1;
  ShapeInput(ws, ws.N, ws.XY);
  ResetTransform(ws);
}

void NewShape2(Workspace& ws) {
  ws.pc.console.WriteLine("new shape-2 ");
  PromptFileName(ws, ws.Name2);
  ws.keptName2 = ws.Name2;
  ShapeInput(ws, ws.N, ws.UV);
  ResetTransform(ws);
}

void Shape1Accents(Workspace& ws) {
  ws.pc.console.WriteLine("shape-1 accents ");
  ShapeInput(ws, ws.NXA, ws.XA);
}

void Shape2Accents(Workspace& ws) {
  ws.pc.console.WriteLine("shape-2 accents ");
  ShapeInput(ws, ws.NUA, ws.UA);
  ResetTransform(ws);
}

void RestoreShape1(Workspace& ws) {
  PromptFileName(ws, ws.Name1);
  RestoreShape(ws, ws.XY, ws.XA, ws.N, ws.NXA, ws.Name1);
}

void RestoreShape2(Workspace& ws) {
  PromptFileName(ws, ws.Name2);
  // A refused file changes nothing, the Transform and the name included.
  if (RestoreShape(ws, ws.UV, ws.UA, ws.N, ws.NUA, ws.Name2)) ResetTransform(ws);
}

void StoreShape1(Workspace& ws) { StoreShape(ws, ws.XY, ws.XA, ws.N, ws.NXA, ws.Name1); }
void StoreFittedShape2(Workspace& ws) { StoreShape(ws, ws.FitUV, ws.FitUA, ws.N, ws.NUA, ws.Name2); }

void SwapShape1Axes(Workspace& ws) { SwapAxes(ws.XY, ws.XA, ws.N, ws.NXA); }

void SwapShape2Axes(Workspace& ws) {
  SwapAxes(ws.UV, ws.UA, ws.N, ws.NUA);
  ResetTransform(ws);
  StoreFittedShape2(ws);
}

void SwapBothAxes(Workspace& ws) {
  SwapAxes(ws.XY, ws.XA, ws.N, ws.NXA);
  SwapAxes(ws.UV, ws.UA, ws.N, ws.NUA);
  ResetTransform(ws);
}

struct MainKey {
  char key;
  void (*handler)(Workspace&);
};

// Z ends the loop; a key not in the table does nothing.
constexpr MainKey kMainKeys[] = {
    {'A', NewShape1},
    {'B', NewShape2},
    {'D', Shape1Accents},
    {'E', Shape2Accents},
    {'F', [](Workspace& ws) { PromptFileName(ws, ws.SearchImage); }},
    {'V', StoreShape1},
    {'W', StoreFittedShape2},
    {'X', RestoreShape1},
    {'Y', RestoreShape2},
    {'m', [](Workspace& ws) { EditPoints(ws, ws.N, ws.XY); }},
    {'n', [](Workspace& ws) { EditPoints(ws, ws.N, ws.UV); }},
    {'o', [](Workspace& ws) { EditPoints(ws, ws.NXA, ws.XA); }},
    {'p', [](Workspace& ws) { EditPoints(ws, ws.NUA, ws.UA); }},
    {'b', [](Workspace& ws) { ListFiles(ws, "*."); }},
    {'d', [](Workspace& ws) { ListFiles(ws, "*.*"); }},
    {'s', [](Workspace& ws) { ListFiles(ws, "*.svd"); }},
    {'j', [](Workspace& ws) { ListFiles(ws, "*.jax"); }},
    {'k', [](Workspace& ws) { ListFiles(ws, "*.wri"); }},
    {'i', [](Workspace& ws) { ListFiles(ws, ws.SearchImage); }},
    {'r', ToggleFitMode},
    {'g', ToggleDefault},
    {'c', [](Workspace& ws) { ws.HPlotFactor = ws.HPlotFactor == 1 ? 2 : 1; }},
    {'7', SwapShape1Axes},
    {'8', SwapShape2Axes},
    {'9', SwapBothAxes},
    {'C', CentreOnShape1},
    // The aspect, magnification and rotation prompts, then the main menu.
    {'R', AskViewSettings},
    {'G', AskPrintType},
    {'U', AskPrintType},
    {'T', RestoreCrtMode},
    {'P', [](Workspace& ws) { ws.report.CloseAndReopen(TL_HERE); }},
    {'Q', [](Workspace& ws) { ws.report.CloseAndReopen(TL_HERE); }},
    {'I', Initialize},
    {'M', ShowMainMenu},
    {'S', StatsMenu},
};

}  // namespace

void MainCommand(Workspace& ws, char key) {
  for (const MainKey& k : kMainKeys) {
    if (k.key == key) {
      k.handler(ws);
      return;
    }
  }
}

}  // namespace tl
