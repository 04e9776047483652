/*
 * Sends the batch results held in the Workspace, as lines of text, to the printer report or to
 * standard output. ReportKey maps a key to one of the two reports; each passes Workspace state to
 * a line formatter and writes what comes back in order.
 */
#include "batch/reports.h"

#include <algorithm>

#include "multivariate/report_format.h"
#include "platform/console/console.h"
#include "platform/console/keys.h"
#include "shapes/file_prompts.h"
#include "workspace/workspace.h"

namespace tl {
namespace {

// The groups of a discrimination are range-1, scored in increasing order.
int LastGroupOfPass(const Workspace& ws) { return std::clamp<int>(ws.cursor.range1.last, 1, kMaxGroups); }

}  // namespace

void DiscriminantReport(Workspace& ws, bool toPrinter) {
  if (!ws.command.DiscriminantMode) return;
  DiscriminantReportText report =
      DiscriminantReportLines(ws.batch, ws.groups, ws.cursor.range2, toPrinter);
  // Stored for either destination, so showing the report on standard output also changes
  // ws.groups.
  ws.groups.truthRowTotal = report.rowTotals;
  for (const std::string& line : report.lines) {
    if (toPrinter) {
      ws.report.WriteLine(line, TL_HERE);
    } else {
      ws.pc.console.WriteStandardOutput(line + "\n");
    }
  }
}

void MetricsTable(Workspace& ws) {
  ws.command.LineBuffer = StripDirectory(ws.names.Name1).substr(0, 79);
  // Outside discriminant mode the group argument is 0, which LastGroupOfPass cannot return because
  // it clamps to at least 1.
  std::vector<std::string> lines =
      MetricsTableLines(ws.batch, ws.cursor.range2, ws.command.DiscriminantMode ? LastGroupOfPass(ws) : 0, ws.names.Name1);
  for (const std::string& line : lines) ws.report.WriteLine(line, TL_HERE);
}

// Alt-A and Alt-B count as handled even when DiscriminantReport returns without output.
bool ReportKey(Workspace& ws, int scan) {
  switch (scan) {
    case key::kAltA: DiscriminantReport(ws, true); return true;
    case key::kAltB: DiscriminantReport(ws, false); return true;
    case key::kAltO: MetricsTable(ws); return true;
    default: return false;
  }
}

}  // namespace tl
