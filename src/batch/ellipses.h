// Landmark ellipses and principal axes.
#pragma once

namespace tl {

struct Workspace;

double FQuantile95(int m);
void DrawPrincipalAxes(Workspace& ws);
void DrawEllipses(Workspace& ws, int pen);

}  // namespace tl
