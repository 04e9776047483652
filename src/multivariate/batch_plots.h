// The eight batch result and discriminant plots.
#pragma once

#include "batch/batch_tables.h"

namespace tl {

struct Workspace;

void PlotBatch(Workspace& ws, int first, int second, int type);
void ScaleToColumns(Workspace& ws, const ByListNumber<double>& p, const ByListNumber<double>& q);
void CopyPlotColumns(Workspace& ws, const ByListNumber<double>& p, const ByListNumber<double>& q);
void DrawGroupLegend(Workspace& ws, int a);
// Stats-menu extended keys of the batch plots (Alt-U/I/J/K/L, Ctrl-F3/F4/F7/F8/F9).
bool BatchPlotKey(Workspace& ws, int scan);

}  // namespace tl
