// Landmark ellipses and principal axes.
#pragma once

namespace tl {

struct Workspace;
struct BatchStatistics;

double FQuantile95(int m);
// The figures of landmarks 1..N from the finished statistics of a set.
void DrawPrincipalAxes(Workspace& ws, const BatchStatistics& stats);
void DrawEllipses(Workspace& ws, const BatchStatistics& stats, int pen);

}  // namespace tl
