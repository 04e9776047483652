/*
 * Brings up the graphics system and manages pens and plot pages. DetectGraphics must run first: it
 * leaves the driver and mode it found in ws.display, and OpenGraphics opens the screen with them,
 * records the screen centre and names, and returns to text. OpenPlotPage later switches to
 * graphics for each plot, and RestoreCrtMode goes back.
 */
#include "graphics/display_setup.h"

#include <string>

#include "platform/console/console.h"
#include "platform/graph/graph.h"
#include "workspace/workspace.h"

namespace tl {
namespace {

struct LinkedDriverName {
  LinkedDriver driver;
  const char* name;  // as the failure message names it
};

constexpr LinkedDriverName kLinkedDrivers[] = {
    {LinkedDriver::kCga, "CGA"},   {LinkedDriver::kEgaVga, "EGA/VGA"},
    {LinkedDriver::kHerc, "Herc"}, {LinkedDriver::kAtt, "AT&T"},
    {LinkedDriver::kPc3270, "PC 3270"},
};

// A failed driver registration: its name and the library's message.
void DriverFailure(Workspace& ws, const char* name) {
  ws.pc.console.WriteLine(std::string(name) + ": " + Graph::GraphErrorMsg(ws.pc.graph.GraphResult()));
}

}  // namespace

bool DetectGraphics(Workspace& ws) {
  Graph& g = ws.pc.graph;
  // Registration stops at the first driver that fails, and only that one is reported.
  for (const auto& linked : kLinkedDrivers) {
    if (g.RegisterBGIdriver(linked.driver) < 0) {
      DriverFailure(ws, linked.name);
      return false;
    }
  }
  // kDetect asks InitGraph to choose; it replaces this value with the driver found, or with the
  // error code on failure, which is why the message below is looked up from GraphDriver.
  ws.display.GraphDriver = kDetect;
  g.InitGraph(ws.display.GraphDriver, ws.display.GraphMode, "");
  if (g.GraphResult() != kGrOk) {
    ws.pc.console.WriteLine("Graphics init error: " + Graph::GraphErrorMsg(ws.display.GraphDriver));
    return false;
  }
  // The screen was opened only to learn the driver and mode; OpenGraphics opens it again.
  g.CloseGraph();
  return true;
}

void OpenGraphics(Workspace& ws) {
  Graph& g = ws.pc.graph;
  g.InitGraph(ws.display.GraphDriver, ws.display.GraphMode, "");
  g.SetGraphMode(g.GetGraphMode());
  ws.display.DefaultGraf = 4;
  // CGA and Hercules get the mono pens. Other adapters keep the pens they have, so ws.pens must
  // already hold a scheme here.
  if (ws.display.GraphDriver == kCgaDriver || ws.display.GraphDriver == kHercMonoDriver)
    SetMonoScheme(ws);
  else
    g.SetBkColor(ws.pens.BackColour);
  // Whole-number halving: a largest x of 639 gives 319.
  ws.view.MidX = g.GetMaxX() / 2;
  ws.view.MidY = g.GetMaxY() / 2;
  ws.display.DriverName = g.GetDriverName();
  ws.display.ModeName = g.GetModeName(ws.display.GraphMode);
  g.RestoreCrtMode();
}

// Changes only the stored pens; what is on the screen keeps its colours until something is drawn
// or the background is set again. PenSquare must stay at 2 or more here, as ToggleColourScheme
// tells the schemes apart by it.
void SetColourScheme(Workspace& ws) {
  ws.pens.PenSquare = 15;
  ws.pens.PenCircle = 14;
  ws.pens.PenAccent1 = 12;
  ws.pens.PenAccent2 = 9;
  ws.pens.PenResidual = 11;
  ws.pens.PenLegend = 2;
  ws.pens.PenPlus = 10;
  ws.pens.PenBlock = 4;
  ws.pens.PenCross = 3;
  ws.pens.BackColour = 8;
}

void SetMonoScheme(Workspace& ws) {
  Pens& p = ws.pens;
  p.PenSquare = p.PenCircle = p.PenAccent1 = p.PenAccent2 = p.PenResidual = 1;
  p.PenLegend = p.PenPlus = p.PenBlock = p.PenCross = 1;
  p.BackColour = 0;
}

void ToggleColourScheme(Workspace& ws) {
  // Only PenSquare tells which scheme is active: below 2 means mono.
  if (ws.pens.PenSquare < 2)
    SetColourScheme(ws);
  else
    SetMonoScheme(ws);
}

void OpenPlotPage(Workspace& ws) {
  Graph& g = ws.pc.graph;
  g.SetGraphMode(g.GetGraphMode());
  g.SetColor(kFramePen);
  g.SetTextStyle(kDefaultFont, kHorizDir, 1);
  // The viewport is widened to the whole screen before the frame is drawn, since drawing
  // coordinates are relative to it.
  g.SetViewPort(0, 0, g.GetMaxX(), g.GetMaxY(), true);
  g.Rectangle(0, 0, g.GetMaxX(), g.GetMaxY());
}

void RestoreCrtMode(Workspace& ws) { ws.pc.graph.RestoreCrtMode(); }

}  // namespace tl
