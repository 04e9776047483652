/*
 * Turns keys and typed settings into changes of the view state, the pens and shape-1. Centring
 * gathers extents over points or residuals, then derives centre, magnification and aspect from
 * them in one common step. ViewKey sorts the scan codes, applies the change and tells its caller
 * whether to replot. Rotation and calibration alter the shape's coordinates themselves and store
 * the result, so they outlast the current view. Point arrays are used from index 1.
 */
#include "graphics/view_controls.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "base/format.h"
#include "base/real48.h"
#include "platform/console/console.h"
#include "platform/graph/graph.h"
#include "platform/console/keys.h"
#include "shapes/point_editing.h"
#include "workspace/fit_dispatch.h"
#include "workspace/key_result.h"
#include "workspace/shape_file.h"
#include "workspace/workspace.h"

namespace tl {

// The extents must already hold a real point, as Extents::At gives; starting from zeros would
// wrongly pull the origin into them.
void Extents::Cover(double x, double y) {
  if (x < MinX) MinX = x;
  if (x > MaxX) MaxX = x;
  if (y < MinY) MinY = y;
  if (y > MaxY) MaxY = y;
}

// Extents 1 to 4 have their middle at 2.5 and give 3; -4 to -1 give -3.
double CentreOf(double min, double max) { return RoundHalfAway((min + max) * 0.5); }

// With midX 320 and x from 0 to 100 the result is 480 / 100 = 4.8, so the extent spans three
// quarters of the full width of 640. Equal x values divide by zero, fail the finite test and leave
// mag untouched.
bool FillMagnification(const Extents& e, int midX, double& mag) {
  double m = (midX * 1.5) / std::fabs(e.MaxX - e.MinX);
  if (!std::isfinite(m) || !(m > 0)) return false;
  mag = m;
  return true;
}

double ContractedMag(double mag) { return RoundHalfAway(0.75 * mag); }

// Below 6 the result stays unrounded, since rounding would swallow a small step: 4 becomes 4.4,
// which would round back to 4. From 6 on it is whole: 6 gives 6.6, then 7.
double MagnifiedMag(double mag) { return mag < 6.0 ? 1.1 * mag : RoundHalfAway(1.1 * mag); }

namespace {

// Steps 2 and 5 to 8 of both centring commands, once the extents are known.
void CentreOn(Workspace& ws, const Extents& e) {
  ViewState& v = ws.view;
  Graph& g = ws.pc.graph;
  v.MidX = g.GetMaxX() / 2;
  v.MidY = g.GetMaxY() / 2;
  v.MinX = e.MinX;
  v.MaxX = e.MaxX;
  v.MinY = e.MinY;
  v.MaxY = e.MaxY;
  v.CX = CentreOf(e.MinX, e.MaxX);
  v.CY = CentreOf(e.MinY, e.MaxY);
  // Needs the MidX set above. Mag is passed by reference and keeps its old value on failure, which
  // the message below reports.
  const bool magnified = FillMagnification(e, v.MidX, v.Mag);
  // Any aspect set by key or typed in is replaced on each centring.
  v.Asp = ws.display.GraphDriver == kCgaDriver ? 0.5 : 1.0;
  // The new view set, it is told.
  Console& con = ws.pc.console;
  con.WriteLine("   new CX = " + Fixed(v.CX, 8, 1) + "   new CY = " + Fixed(v.CY, 8, 1));
  if (!magnified) con.WriteLine("   x extent is 0: magnification kept at " + Fixed(v.Mag, 0, 2));
}

// Bounds a stored count for use as a loop limit, so that a count out of range cannot index past
// the point arrays; the stored count itself is not changed.
int Points(int n) { return std::clamp(n, 0, kMaxPoints); }

// A shift step divides by Mag: refused when Mag is not positive.
bool ShiftAllowed(Workspace& ws) {
  // Mag can be typed as 0 or less, and contraction can reach 0 too: 0.6 gives 0.45, which rounds
  // to 0.
  if (ws.view.Mag > 0) return true;
  ws.pc.console.WriteLine("   magnification " + Fixed(ws.view.Mag, 0, 2) +
                          " is not above 0: view not shifted");
  return false;
}

// Alt-1 .. Alt-0: multiples of dRot.
constexpr int kRotationMultiples[] = {16, 8, 4, 2, 1, -1, -2, -4, -8, -16};

// The order matters: the shape is turned before it is stored and fitted, and centring comes last
// because turning moves the origin while CX and CY still hold the old centre.
void RotationKey(Workspace& ws, int multiple) {
  RotateShape1(ws, ws.view.dRot * multiple);
  StoreShape(ws, ws.shapes.XY, ws.shapes.XA, ws.shapes.N, ws.shapes.NXA, ws.names.Name1);
  FitShape2(ws);
  CentreOnShape1(ws);
}

// Returns the address rather than the pen number, so that null can mean "not a palette key" while
// pen 0 remains a valid answer.
int* PaletteKeyPen(Workspace& ws, int scan) {
  Pens& p = ws.pens;
  switch (scan) {
    case key::kF8: return &p.PenBlock;
    case key::kF9: return &p.PenSquare;
    case key::kF10: return &p.PenCircle;
    case key::kHome: return &p.PenLegend;
    case key::kPgUp: return &p.PenAccent1;
    case key::kEnd: return &p.PenResidual;
    case key::kPgDn: return &p.PenAccent2;
    case key::kIns: return &p.PenPlus;
    case key::kDel: return &p.PenCross;
    default: return nullptr;
  }
}

}  // namespace

void CentreOnShape1(Workspace& ws) {
  const int n = Points(ws.shapes.N), na = Points(ws.shapes.NXA);
  if (n == 0 && na == 0) {
    ws.pc.console.WriteLine("   no points in shape-1: view unchanged");
    return;
  }
  // With no landmarks the accents alone give the extents.
  Extents e = n > 0 ? Extents::At(ws.shapes.XY.X[1], ws.shapes.XY.Y[1]) : Extents::At(ws.shapes.XA.X[1], ws.shapes.XA.Y[1]);
  // Starts at 2 because point 1 seeded the extents. The accents start at 1, since they seed them
  // only when there are no landmarks.
  for (int i = 2; i <= n; ++i) e.Cover(ws.shapes.XY.X[i], ws.shapes.XY.Y[i]);
  for (int i = 1; i <= na; ++i) e.Cover(ws.shapes.XA.X[i], ws.shapes.XA.Y[i]);
  CentreOn(ws, e);
}

// The extents are those of the differences between fitted and original landmarks, not of
// positions; accents take no part.
void CentreOnResiduals(Workspace& ws) {
  const int n = Points(ws.shapes.N);
  if (n == 0) {
    ws.pc.console.WriteLine("   no residuals: view unchanged");
    return;
  }
  auto dx = [&](int i) { return ws.shapes.FitUV.X[i] - ws.shapes.XY.X[i]; };
  auto dy = [&](int i) { return ws.shapes.FitUV.Y[i] - ws.shapes.XY.Y[i]; };
  Extents e = Extents::At(dx(1), dy(1));
  for (int i = 2; i <= n; ++i) e.Cover(dx(i), dy(i));
  CentreOn(ws, e);
}

void RotateShape1(Workspace& ws, double theta) {
  const double c = std::cos(theta), s = std::sin(theta);
  const double cx = ws.view.CX, cy = ws.view.CY;
  auto turn = [&](PointSet& p, int count) {
    for (int i = 1; i <= Points(count); ++i) {
      // Both offsets are saved first because X[i] is overwritten before Y[i] is computed. About
      // centre (10, 10), a quarter turn takes (12, 10) to offset (2, 0) and then to (0, 2); the
      // centre is not added back.
      double x = p.X[i] - cx, y = p.Y[i] - cy;
      p.X[i] = x * c - y * s;
      p.Y[i] = x * s + y * c;
    }
  };
  turn(ws.shapes.XY, ws.shapes.N);
  turn(ws.shapes.XA, ws.shapes.NXA);
}

void AskViewSettings(Workspace& ws) {
  Console& con = ws.pc.console;
  ViewState& v = ws.view;
  auto readReal = [&]() {
    double x = con.ReadReal();
    // Drops what is left of the line, so it cannot answer the next prompt.
    con.SkipRestOfLine();
    return x;
  };
  con.Write("New aspect ratio: ");
  v.Asp = readReal();
  con.WriteLine("New aspect ratio " + Fixed(v.Asp, 8, 3));
  con.Write("New magnification: ");
  v.Mag = readReal();
  con.WriteLine("New magnification " + Fixed(v.Mag, 8, 3));
  con.Write("Old rotation:" + Fixed(v.dRot, 5, 2) + "   New rotation:");
  v.dRot = readReal();
  con.WriteLine("New rotation " + Fixed(v.dRot, 5, 2));
}

void PaletteStep(Workspace& ws, int pen) {
  // One counter serves all palette keys, so a colour step on one pen continues from the last step
  // on another; 15 is followed by 0.
  ws.display.CurrentPen = (ws.display.CurrentPen + 1) % 16;
  ws.pc.graph.SetPalette(pen, ws.display.CurrentPen);
}

bool CalibrateShape1(Workspace& ws) {
  const double rho = ws.fit.Rho();
  if (rho == 0 || !std::isfinite(rho)) {
    ws.pc.console.WriteLine("   Rho is 0 (no fit measured): shape-1 not calibrated, not stored");
    return false;
  }
  // Every coordinate divided by Rho must stay what a shape file can hold.
  const double m = 1.0 / rho;
  // A very small Rho can make 1 / Rho overflow. All coordinates are tested before any is scaled,
  // so a refusal leaves shape-1 whole. With Rho 0.5 each value is tested at twice its size.
  bool fits = std::isfinite(m);
  for (int i = 1; fits && i <= ws.shapes.N && i <= kMaxPoints; ++i)
    fits = WithinReal48Range(ws.shapes.XY.X[i] * m) && WithinReal48Range(ws.shapes.XY.Y[i] * m);
  for (int i = 1; fits && i <= ws.shapes.NXA && i <= kMaxPoints; ++i)
    fits = WithinReal48Range(ws.shapes.XA.X[i] * m) && WithinReal48Range(ws.shapes.XA.Y[i] * m);
  if (!fits) {
    ws.pc.console.WriteLine(
        "   1/Rho too large for shape-1's values: shape-1 not calibrated, not stored");
    return false;
  }
  ScaleShape(ws.pc.console, m, 1, ws.shapes.N, ws.shapes.NXA, ws.shapes.XY, ws.shapes.XA);
  StoreShape(ws, ws.shapes.XY, ws.shapes.XA, ws.shapes.N, ws.shapes.NXA, ws.names.Name1);
  return true;
}

// The first switch only decides ownership, so a foreign key returns kNotMine whether or not a plot
// is shown, and a view key without a plot is consumed with no effect.
KeyResult ViewKey(Workspace& ws, int scan) {
  using namespace key;
  const bool rotation = scan >= kAlt1 && scan <= kAlt0;
  int* pen = PaletteKeyPen(ws, scan);
  switch (scan) {
    case kUp: case kDown: case kLeft: case kRight: case kCtrlLeft: case kCtrlRight:
    case kAltMinus: case kAltEquals: case kF2: case kCtrlF1: case kCtrlF2: case kCtrlF5:
    case kF7:
      break;
    default:
      if (!rotation && !pen) return KeyResult::kNotMine;
  }
  if (!ws.command.GraphShown) return KeyResult::kDone;  // view keys act only on a shown plot

  ViewState& v = ws.view;
  if (pen) {
    PaletteStep(ws, *pen);
    return KeyResult::kDone;
  }
  if (rotation) {
    // Relies on the codes from kAlt1 to kAlt0 being consecutive and in the table's order: kAlt1
    // turns by 16 times dRot, kAlt0 by -16 times.
    RotationKey(ws, kRotationMultiples[scan - kAlt1]);
    return KeyResult::kReplot;
  }
  switch (scan) {
    case kUp:
    case kDown:
    case kLeft:
    case kRight:
      if (!ShiftAllowed(ws)) return KeyResult::kDone;
      // Steps are divided by Mag so that a shift covers the same distance on screen at every zoom:
      // here 1.5 units at Mag 5, 0.75 at Mag 10.
      if (scan == kUp) v.CY = v.CY - 7.5 / v.Mag;
      if (scan == kDown) v.CY = 35.5 / v.Mag + v.CY;
      if (scan == kLeft) v.CX = 15 / v.Mag + v.CX;
      if (scan == kRight) v.CX = v.CX - 75 / v.Mag;
      break;
    case kCtrlLeft: v.Mag = ContractedMag(v.Mag); break;
    case kCtrlRight: v.Mag = MagnifiedMag(v.Mag); break;
    case kAltMinus: v.Asp = 0.66666 * v.Asp; break;
    case kAltEquals: v.Asp = 1.1 * v.Asp; break;
    case kF2: CentreOnShape1(ws); break;
    case kCtrlF1:
      ws.cursor.autoCenter = !ws.cursor.autoCenter;
      return KeyResult::kDone;  // no redraw
    case kCtrlF2:
      ws.command.DefaultCommand = Command::kResidualPlot;
      CentreOnResiduals(ws);
      break;
    case kCtrlF5:
      SwapAxes(ws.shapes.UV, ws.shapes.UA, ws.shapes.N, ws.shapes.NUA);
      ResetTransform(ws);
      StoreShape(ws, ws.shapes.FitUV, ws.shapes.FitUA, ws.shapes.N, ws.shapes.NUA, ws.names.Name2);
      FitShape2(ws);
      break;
    case kF7:
      // The background cycles through 0..15 and is set on the display directly, so the plot need
      // not be drawn again.
      ws.pens.BackColour = (ws.pens.BackColour + 1) % 16;
      ws.pc.graph.SetBkColor(ws.pens.BackColour);
      return KeyResult::kDone;  // no redraw
  }
  return KeyResult::kReplot;
}

}  // namespace tl
