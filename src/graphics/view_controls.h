// View controls: centring, shifting, zooming, aspect, palette steps,
// rotation of shape-1 and exchange of axes.
#pragma once

namespace tl {

struct Workspace;
struct PointSet;

void CentreOnShape1(Workspace& ws);
void CentreOnResiduals(Workspace& ws);
void SwapAxes(PointSet& points, PointSet& accents, int pointCount, int accentCount);
void RotateShape1(Workspace& ws, double theta);
void AskViewSettings(Workspace& ws);  // main key R
// Stats-menu extended keys of the view (arrows, zoom, aspect, palette, F2,
// Ctrl-F1, Ctrl-F2, Ctrl-F5, rotation keys). Returns false for other keys.
bool ViewKey(Workspace& ws, int scan);

}  // namespace tl
