// View controls: centring, shifting, zooming, aspect, palette steps,
// rotation of shape-1 and exchange of axes.
#pragma once

#include "workspace/key_result.h"

namespace tl {

struct Workspace;
struct PointSet;

// The extents a centring command finds.
struct Extents {
  double MinX, MaxX, MinY, MaxY;
  static Extents At(double x, double y) { return {x, x, y, y}; }
  void Cover(double x, double y);
};

// Nearest whole number to the middle of the extents (halves away from zero).
double CentreOf(double min, double max);
// MidX x 1.5 / x extent; false when the extent gives no finite positive
// magnification (all x equal).
bool FillMagnification(const Extents& e, int midX, double& mag);
// Ctrl-Left and Ctrl-Right on the magnification.
double ContractedMag(double mag);
double MagnifiedMag(double mag);

// Centre and scale on shape-1 and its accents (main C, stats F2, batch runs,
// after each rotation). With no point at all the view is left unchanged and
// a line says so; when all x are equal the magnification is kept.
void CentreOnShape1(Workspace& ws);
// The same on the residual vectors FitUV - XY (stats Ctrl-F2).
void CentreOnResiduals(Workspace& ws);
void SwapAxes(PointSet& points, PointSet& accents, int pointCount, int accentCount);
// Turns shape-1 about (CX, CY); the centre becomes the new origin.
void RotateShape1(Workspace& ws, double theta);
void AskViewSettings(Workspace& ws);  // main key R; the menu is shown again by its caller
// Palette entry `pen` shows the next colour of the running CurrentPen.
void PaletteStep(Workspace& ws, int pen);
// Stats Ctrl-F6: scales shape-1 by 1 / Rho and stores it under Name1.
// With Rho 0 (no fit measured) nothing is changed or stored and a line
// says why; returns false then.
bool CalibrateShape1(Workspace& ws);
// Stats-menu extended keys of the view (arrows, zoom, aspect, palette, F2,
// Ctrl-F1, Ctrl-F2, Ctrl-F5, rotation keys). The keys act only while a plot
// is shown; most of them leave a redraw to the caller.
KeyResult ViewKey(Workspace& ws, int scan);

}  // namespace tl
