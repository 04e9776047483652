#include "shell/stats_menu.h"

#include <string>

#include "batch/batch_commands.h"
#include "batch/plots/batch_plots.h"
#include "batch/batch_run.h"
#include "batch/discriminant.h"
#include "batch/reports.h"
#include "batch/dialogs/stats_screen.h"
#include "graphics/display_setup.h"
#include "graphics/graphics_dump.h"
#include "graphics/shape_plots.h"
#include "graphics/view_controls.h"
#include "platform/console/console.h"
#include "platform/files/files.h"
#include "platform/graph/graph.h"
#include "platform/console/keys.h"
#include "shapes/point_editing.h"
#include "shell/main_menu.h"
#include "workspace/fit_dispatch.h"
#include "workspace/shape_file.h"
#include "workspace/workspace.h"

namespace tl {
namespace {

// Plain commands: a key confirmed with Enter.
void PlainCommand(Workspace& ws, char key) {
  switch (key) {
    case 'A': case 'a': case 'D': case 'E': case 'P': case 'Q': case 'V': case 'v':
      PlotCommand(ws, key);
      break;
    case 'B': case 'b': case 'c': case 'd': case 'e': case 'G': case 'g': case 'O':
    case 's': case 'N':
      BatchCommand(ws, key);
      break;
    case 'C': ToggleColourScheme(ws); break;
    case 'I': ws.pc.graph.ClearDevice(); break;
    case 'J': case 'j': ResidualReport(ws); break;
    case 'K': ScaleShape(ws.pc.console, 1.0, 2, ws.shapes.N, ws.shapes.NUA, ws.shapes.UV, ws.shapes.UA); break;
    case 'L':
      ws.fit.FitMode = FitType::kLeastSquares;
      LeastSquaresFit(ws);
      break;
    case 'R':
      ws.fit.FitMode = FitType::kRobust;
      RobustFit(ws);
      break;
    case 'S': ResetTransform(ws); break;
    case 'M': ShowStatsScreen(ws); break;
    case 't':
      RestoreCrtMode(ws);
      ws.command.GraphShown = false;
      break;
    case '1': case '2': case '3': case '4': case '5': case '6':
      DumpGraphics(ws, key - '0');
      break;
    case '7': DumpGraphics(ws, -1); break;
    case '8': DumpGraphics(ws, -2); break;
    case '9': DumpGraphics(ws, -3); break;
    case '0': DumpGraphics(ws, -4); break;
    default: break;  // Z leaves the menu; other keys do nothing
  }
}

// Extended commands: they act only while a plot is shown.
void ExtendedCommand(Workspace& ws, int scan) {
  using namespace key;
  switch (scan) {
    case kF1: ShowStatsHelp(ws); return;
    case kF3: ReplotDefault(ws); return;
    case kF4: ToggleDefault(ws); return;
    case kF5: ToggleFitMode(ws); return;
    case kF6:  // save shape-2 as fitted, then compare it again
      ApplyTransform(ws);
      StoreShape(ws, ws.shapes.FitUV, ws.shapes.FitUA, ws.shapes.N, ws.shapes.NUA, ws.names.Name2);
      FitShape2(ws);
      ReplotDefault(ws);
      return;
    case kCtrlF6: CalibrateShape1(ws); return;
    case kAltN:  // refused, with a notice, until a discrimination is set up
      if (!RequireDiscrimination(ws)) return;
      DiscriminantOn(ws);
      ReplotDefault(ws);
      return;
    default: break;
  }
  for (KeyResult (*handler)(Workspace&, int) : {ViewKey, BatchSwitchKey, BatchPlotKey}) {
    KeyResult result = handler(ws, scan);
    if (result == KeyResult::kNotMine) continue;
    if (result == KeyResult::kReplot) ReplotDefault(ws);
    return;
  }
  ReportKey(ws, scan);
}

}  // namespace

void StatsMenu(Workspace& ws) {
  Console& con = ws.pc.console;
  ShowStatsScreen(ws);
  do {
    con.Write("STATS OPTION: ");
    // A plain key takes effect only when the next key is Enter; an extended
    // key at once. A pending command (pendingKey Enter) needs no key at all.
    while (ws.command.pendingKey != key::kEnter) {
      int c = con.ReadKey();
      if (c != 0) {
        ws.command.extendedKey = false;
        ws.command.CommandKey = static_cast<char>(c);
        if (c < '1' || c > '4') con.Write(static_cast<char>(c));
        ws.command.pendingKey = static_cast<char>(con.ReadKey());
      } else {
        ws.command.extendedKey = true;
        ws.command.CommandKey = static_cast<char>(con.ReadKey());
        ws.command.pendingKey = key::kEnter;
      }
    }
    if (!ws.command.extendedKey) con.Write('\r');
    ws.command.pendingKey = 'A';
    if (!ws.command.extendedKey) {
      PlainCommand(ws, ws.command.CommandKey);
    } else if (ws.command.GraphShown) {
      ExtendedCommand(ws, static_cast<uint8_t>(ws.command.CommandKey));
    }
    // An extended key's scan code is the command key too: Shift-F7 (90,
    // the code of "Z") also leaves the menu.
  } while (ws.command.CommandKey != 'Z');
  ShowMainMenu(ws);
  ws.command.CommandKey = 'M';
}

}  // namespace tl
