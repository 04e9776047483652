#include "batch/batch_output.h"

#include "base/cp437.h"
#include "base/format.h"
#include "platform/console/console.h"
#include "platform/files/errors.h"
#include "workspace/batch_session.h"
#include "workspace/workspace.h"

namespace tl {

namespace {

// The lines of a run are formed in the run's reused buffer: a long b run
// writes hundreds of thousands of them. Outside a run, in `local`.
std::string& LineScratch(Workspace& ws, std::string& local) {
  std::string& line = ws.session ? ws.session->LineScratch() : local;
  line.clear();
  return line;
}

}  // namespace

void PrintBatchHeader(Workspace& ws) {
  ws.listing.Write(BatchHeaderText(ws.fit.FitMode, ws.list.listName, ws.pc.clock.Now()), TL_HERE);
}

void WritePairLine(Workspace& ws, int outer, int inner, double m1, double m2, const PointSet& fitted, int n) {
  std::string local;
  std::string& line = LineScratch(ws, local);
  AppendPairLine(line, outer, inner, m1, m2, fitted, n);
  ws.textOutput.Write(line, TL_HERE);
}

void WriteMatrixLine(Workspace& ws, int column) {
  std::string local;
  std::string& line = LineScratch(ws, local);
  AppendMatrixLine(line, column == 0 ? ws.batch.metrics.first : ws.batch.metrics.second, ws.cursor.range2);
  ws.textOutput.Write(line, TL_HERE);
}

void CloseTextOutput(Workspace& ws) {
  if (!ws.textOutput.IsOpen()) return;
  ws.textOutput.Write(ClosingLine(CommandOf(ws.command.CommandKey) == Command::kPairText, ws.shapes.N), TL_HERE);
  ws.textOutput.Commit(TL_HERE);
  if (ws.session) ws.session->Memo().Drop();  // the text output replaced its file
  ws.pc.console.Notice(DiskName(ws.list.textOutName) + " stored");
}

}  // namespace tl
