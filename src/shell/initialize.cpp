#include "shell/initialize.h"

#include <numbers>

#include "batch/batch_resets.h"
#include "graphics/display_setup.h"
#include "shell/main_menu.h"
#include "workspace/workspace.h"

namespace tl {

void Initialize(Workspace& ws) {
  // No points or accents; the point arrays keep their values.
  ws.shapes.N = 0;
  ws.shapes.NXA = 0;
  ws.shapes.NUA = 0;
  // The view centre.
  ws.view.CX = 20.0;
  ws.view.CY = 20.0;
  // No metrics of a residual report yet.
  ws.fit.AvRelLength = 0;
  ws.fit.RmsRelLength = 0;
  // The rotation step, pi/32.
  ws.view.dRot = std::numbers::pi / 32;
  // The colour letters of the status panel.
  ws.display.ColourLetters[0] = 'B';
  ws.display.ColourLetters[1] = 'G';
  // Pen colour and background.
  ws.display.CurrentPen = 2;
  ws.pens.BackColour = 8;
  // No fit mode yet and placeholder shape names.
  ws.fit.FitMode = FitType::kNone;
  ws.names.Name1 = "dum-1";
  ws.names.Name2 = "dum-2";
  ws.names.keptName1 = ws.names.Name1;
  ws.names.keptName2 = ws.names.Name2;
  // Aspect ratio and magnification.
  ws.view.Asp = 1.0;
  ws.view.Mag = 12.0;
  // The h-plot switch.
  ws.command.HPlotFactor = 1;
  // Group and plot switches (also DiscriminantMode and GroupPlot); a
  // group-score block already taken stays held.
  SetGroupDefaults(ws);
  // Colour scheme for colour adapters.
  SetColourScheme(ws);
  // The file search image.
  ws.names.SearchImage = "*.*";
  // Stats menu's pending key, no plot shown, centring on.
  ws.command.pendingKey = 'a';
  ws.command.GraphShown = false;
  ws.cursor.autoCenter = true;
  // Graphics opened with the detected adapter (printer graphics default 4,
  // mono scheme or background, MidX/MidY, driver and mode names), then back
  // to text.
  OpenGraphics(ws);
  // No comparisons accumulated.
  ws.sums.batchCount = 0;
  // The toggle clears GroupPlot; its effect on DefaultCommand is
  // overwritten.
  ToggleDefault(ws);
  ws.command.DefaultCommand = Command::kPairPlot;
  // The batch plot that the stats menu redraws.
  ws.cursor.plotType = 1;
  ShowMainMenu(ws);
}

}  // namespace tl
