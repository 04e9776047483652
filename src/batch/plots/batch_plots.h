// The eight batch result and discriminant plots.
#pragma once

#include "multivariate/batch_tables.h"
#include "multivariate/discriminant_scores.h"
#include "workspace/key_result.h"

namespace tl {

struct Workspace;

// type 1..8; first is a group number; second the last group (types 1 to 7)
// or the 0-based position of the file within group first (type 8).
void PlotBatch(Workspace& ws, int first, int second, int type);
// Scales the view to the columns p (x) and q (y) over range-2; an extent of
// zero width is widened to 1 around its value.
void ScaleToColumns(Workspace& ws, const ByListNumber<double>& p, const ByListNumber<double>& q);
// The scale extents and the view of a batch plot.
void ApplyPlotScale(Workspace& ws, const PlotScale& s);
void CopyPlotColumns(Workspace& ws, const ByListNumber<double>& p, const ByListNumber<double>& q);
// a = 0: one row of "-Grp" labels at the current position; a > 0: the
// groups' list ranges, a to a row, at the lower left.
// `linePens`: the groups are told apart by the pens of their lines (the
// profiles of the discriminant plot), which the legend's texts take in the
// pictures for print; the screen writes them all in PenLegend.
void DrawGroupLegend(Workspace& ws, int a, bool linePens = false);
// Stats-menu extended keys of the batch plots (Alt-U/I/J/K/L,
// Ctrl-F3/F4/F7/F8/F9); the Ctrl keys make their plot the default command's
// and leave its replay to the caller.
KeyResult BatchPlotKey(Workspace& ws, int scan);

}  // namespace tl
