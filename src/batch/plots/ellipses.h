// Landmark ellipses and principal axes.
#pragma once

namespace tl {

struct Workspace;
struct BatchStatistics;

double FQuantile95(int m);

// Which figures of a set are drawn: the principal axes (of six shapes or
// more, in PenResidual) and the 95 % ellipses (of three or more, in
// `ellipsePen`). CurrentPen is left at the pen of the last figures asked.
struct FigureChoice {
  bool axes = false;
  bool ellipses = false;
  int ellipsePen = 0;
};

// The figures of landmarks 1..N from the finished statistics of a set, all
// computed before any is drawn: the axes of every landmark, then the
// ellipses.
void DrawLandmarkFigures(Workspace& ws, const BatchStatistics& stats, FigureChoice choice);

}  // namespace tl
