#include "shell/initialize.h"

#include <numbers>

#include "batch/batch_resets.h"
#include "graphics/display_setup.h"
#include "shell/main_menu.h"
#include "workspace/workspace.h"

namespace tl {

void Initialize(Workspace& ws) {
  // No points or accents; the point arrays keep their values.
  ws.N = 0;
  ws.NXA = 0;
  ws.NUA = 0;
  // The view centre.
  ws.view.CX = 20.0;
  ws.view.CY = 20.0;
  // No metrics of a residual report yet.
  ws.AvRelLength = 0;
  ws.RmsRelLength = 0;
  // The rotation step, pi/32.
  ws.view.dRot = std::numbers::pi / 32;
  // The colour letters of the status panel.
  ws.ColourLetters[0] = 'B';
  ws.ColourLetters[1] = 'G';
  // Pen colour and background.
  ws.CurrentPen = 2;
  ws.pens.BackColour = 8;
  // No fit mode yet and placeholder shape names.
  ws.FitMode = "no type yet";
  ws.Name1 = "dum-1";
  ws.Name2 = "dum-2";
  ws.keptName1 = ws.Name1;
  ws.keptName2 = ws.Name2;
  // Aspect ratio and magnification.
  ws.view.Asp = 1.0;
  ws.view.Mag = 12.0;
  // The h-plot switch.
  ws.HPlotFactor = 1;
  // Group and plot switches (also DiscriminantMode and GroupPlot); a
  // group-score block already taken stays held.
  SetGroupDefaults(ws);
  // Colour scheme for colour adapters.
  SetColourScheme(ws);
  // The file search image.
  ws.SearchImage = "*.*";
  // Stats menu's pending key, no plot shown, centring on.
  ws.pendingKey = 'a';
  ws.GraphShown = false;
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
  ws.DefaultCommand = 'A';
  // The batch plot that the stats menu redraws.
  ws.cursor.plotType = 1;
  ShowMainMenu(ws);
}

}  // namespace tl
