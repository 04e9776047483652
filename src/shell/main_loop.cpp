/*
 * Reads a line at a time, takes its first character as the command and finds the handler in a
 * table. The handlers share the Workspace: they pass its names, counts and point lists to the
 * prompt, file and fitting routines, and some overwrite CommandKey. N is one count for the
 * landmarks of both shapes, so setting it for one sets it for the other. Commands that enter,
 * restore or swap shape-2 call ResetTransform afterwards.
 */
#include "shell/main_loop.h"

#include <string>

#include "graphics/display_setup.h"
#include "graphics/graphics_dump.h"
#include "graphics/view_controls.h"
#include "platform/console/console.h"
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
    // An empty line gives a carriage return, which no table entry has, so the prompt simply comes
    // again.
    ws.command.CommandKey = line.empty() ? '\r' : line[0];
    MainCommand(ws, ws.command.CommandKey);
    // CommandKey is read again after the command has run, as a handler may have set it: the stats
    // menu leaves 'M', so its own Z does not end this loop, and a new shape leaves the first
    // character of the input answer.
    if (ws.command.CommandKey == 'Z') return;
  }
}

namespace {

// Keys A and B: a new shape typed at the keyboard under a name that a
// refused restore falls back to.
void NewShape(Workspace& ws, const char* which, std::string& name, std::string& kept, PointSet& points) {
  ws.pc.console.WriteLine(std::string("new ") + which + " ");
  PromptFileName(ws.pc.console, name);
  kept = name;
  // ShapeInput sets N to 0 before it reads the answer, so any answer but K or k leaves both shapes
  // without landmarks.
  ws.command.CommandKey = ShapeInput(ws.pc.console, ws.shapes.N, points);
  ResetTransform(ws);
}

void NewShape1(Workspace& ws) { NewShape(ws, "shape-1", ws.names.Name1, ws.names.keptName1, ws.shapes.XY); }
void NewShape2(Workspace& ws) { NewShape(ws, "shape-2", ws.names.Name2, ws.names.keptName2, ws.shapes.UV); }

void Shape1Accents(Workspace& ws) {
  ws.pc.console.WriteLine("shape-1 accents ");
  ws.command.CommandKey = ShapeInput(ws.pc.console, ws.shapes.NXA, ws.shapes.XA);
}

void Shape2Accents(Workspace& ws) {
  ws.pc.console.WriteLine("shape-2 accents ");
  ws.command.CommandKey = ShapeInput(ws.pc.console, ws.shapes.NUA, ws.shapes.UA);
  ResetTransform(ws);
}

void RestoreShape1(Workspace& ws) {
  PromptFileName(ws.pc.console, ws.names.Name1);
  RestoreShape(ws, ShapeSlot::kShape1, ws.names.Name1);
}

void RestoreShape2(Workspace& ws) {
  PromptFileName(ws.pc.console, ws.names.Name2);
  // A refused file changes nothing, the Transform and the name included.
  if (RestoreShape(ws, ShapeSlot::kShape2, ws.names.Name2)) ResetTransform(ws);
}

void StoreShape1(Workspace& ws) { StoreShape(ws, ws.shapes.XY, ws.shapes.XA, ws.shapes.N, ws.shapes.NXA, ws.names.Name1); }
// Writes the fitted copies, not UV and UA, under shape-2's name. N is shared, while the accent
// count is shape-2's own.
void StoreFittedShape2(Workspace& ws) { StoreShape(ws, ws.shapes.FitUV, ws.shapes.FitUA, ws.shapes.N, ws.shapes.NUA, ws.names.Name2); }

void SwapShape1Axes(Workspace& ws) { SwapAxes(ws.shapes.XY, ws.shapes.XA, ws.shapes.N, ws.shapes.NXA); }

void SwapShape2Axes(Workspace& ws) {
  SwapAxes(ws.shapes.UV, ws.shapes.UA, ws.shapes.N, ws.shapes.NUA);
  ResetTransform(ws);
  // The store comes after the reset because it writes FitUV and FitUA, while the swap worked on UV
  // and UA. The handlers of keys 7 and 9 store no file.
  StoreFittedShape2(ws);
}

void SwapBothAxes(Workspace& ws) {
  SwapAxes(ws.shapes.XY, ws.shapes.XA, ws.shapes.N, ws.shapes.NXA);
  SwapAxes(ws.shapes.UV, ws.shapes.UA, ws.shapes.N, ws.shapes.NUA);
  ResetTransform(ws);
}

// Handlers get the Workspace alone, so commands with further arguments are wrapped in lambdas;
// these capture nothing and so convert to plain function pointers.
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
    {'F', [](Workspace& ws) { PromptFileName(ws.pc.console, ws.names.SearchImage); }},
    {'V', StoreShape1},
    {'W', StoreFittedShape2},
    {'X', RestoreShape1},
    {'Y', RestoreShape2},
    {'m', [](Workspace& ws) { EditPoints(ws.pc.console, ws.shapes.N, ws.shapes.XY); }},
    {'n', [](Workspace& ws) { EditPoints(ws.pc.console, ws.shapes.N, ws.shapes.UV); }},
    {'o', [](Workspace& ws) { EditPoints(ws.pc.console, ws.shapes.NXA, ws.shapes.XA); }},
    {'p', [](Workspace& ws) { EditPoints(ws.pc.console, ws.shapes.NUA, ws.shapes.UA); }},
    {'b', [](Workspace& ws) { ListFiles(ws.pc.console, "*."); }},
    {'d', [](Workspace& ws) { ListFiles(ws.pc.console, "*.*"); }},
    {'s', [](Workspace& ws) { ListFiles(ws.pc.console, "*.svd"); }},
    {'j', [](Workspace& ws) { ListFiles(ws.pc.console, "*.jax"); }},
    {'k', [](Workspace& ws) { ListFiles(ws.pc.console, "*.wri"); }},
    {'i', [](Workspace& ws) { ListFiles(ws.pc.console, ws.names.SearchImage); }},
    {'r', ToggleFitMode},
    {'g', ToggleDefault},
    {'c', [](Workspace& ws) { ws.command.HPlotFactor = ws.command.HPlotFactor == 1 ? 2 : 1; }},
    {'7', SwapShape1Axes},
    {'8', SwapShape2Axes},
    {'9', SwapBothAxes},
    {'C', CentreOnShape1},
    // The aspect, magnification and rotation prompts, then the main menu.
    {'R', [](Workspace& ws) { AskViewSettings(ws); ShowMainMenu(ws); }},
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

// Searches the table from the top and runs the first match. Case counts: 'b' lists files, 'B'
// takes a new shape-2. The search uses its own copy of the key, so a handler may change
// CommandKey.
void MainCommand(Workspace& ws, char key) {
  for (const MainKey& k : kMainKeys) {
    if (k.key == key) {
      k.handler(ws);
      return;
    }
  }
}

}  // namespace tl
