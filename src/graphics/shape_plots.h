// The plots of one comparison and their captions.
#pragma once
#include <string>

#include "multivariate/batch_tables.h"

namespace tl {

struct Workspace;
struct PointSet;
struct Pens;
struct BatchStatistics;

// The pen a point-set plot draws with for `kind` (`current` when the kind
// names none).
int PenForKind(const Pens& pens, int kind, int current);

void PlotPointSet(Workspace& ws, int n, int kind, const PointSet& points);
void PlotBatchSeries(Workspace& ws, int kind, const ByListNumber<double>& xs,
                     const ByListNumber<double>& ys);
void PlotResiduals(Workspace& ws);
void PlotResidualStar(Workspace& ws);
void DrawCaption(Workspace& ws);
// The caption of a whole-batch set from its finished statistics, in
// PenCircle (left-justified, vertically centred, as it leaves the text).
void DrawBatchCaption(Workspace& ws, const BatchStatistics& s);
void LabelShape2(Workspace& ws, const std::string& name);
std::string DateText(const Workspace& ws);
std::string TimeText(const Workspace& ws);
// Stats plots A, a, D, E, P, Q, V/v (the last five only when a plot is shown).
void PlotCommand(Workspace& ws, char key);

}  // namespace tl
