// The discriminant report and the metrics table.
#pragma once

namespace tl {

struct Workspace;

// Alt-A (printer) and Alt-B (standard output); nothing unless the batch
// results are discriminant scores.
void DiscriminantReport(Workspace& ws, bool toPrinter);
void MetricsTable(Workspace& ws);  // Alt-O, to the printer
// Stats-menu extended keys of the reports (Alt-A, Alt-B, Alt-O). Returns
// false for other keys.
bool ReportKey(Workspace& ws, int scan);

}  // namespace tl
