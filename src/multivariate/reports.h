// The discriminant report and the metrics table.
#pragma once

namespace tl {

struct Workspace;

void DiscriminantReport(Workspace& ws, bool toPrinter);  // Alt-A (printer), Alt-B (standard output)
void MetricsTable(Workspace& ws);                        // Alt-O

}  // namespace tl
