// Landmark ellipses and principal axes, drawn.
#pragma once

#include "multivariate/landmark_figures.h"

namespace tl {

struct Workspace;

double FQuantile95(int m);

// Draws the figures computed for a set (FiguresOf): the axes of every
// landmark in PenResidual, then the ellipses in `ellipsePen`. CurrentPen is
// left at the pen of the last figures asked, drawn or not.
void DrawLandmarkFigures(Workspace& ws, const LandmarkFigures& figures, int ellipsePen);

}  // namespace tl
