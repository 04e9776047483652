#include "batch/batch_output.h"

#include <charconv>

#include "platform/errors.h"
#include "shell/format.h"
#include "shell/workspace.h"

namespace tl {

void AppendTextReal(std::string& out, double x) {
  out += ' ';
  AppendFixed(out, x, 10, 4);
}

void AppendTextInt(std::string& out, long v) {
  char buf[24];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  out += ' ';
  out.append(buf, r.ptr);
}

std::string TextHeaderLine(long v) {
  std::string s;
  AppendTextInt(s, v);
  s += kTextLineEnd;
  return s;
}

std::string BatchHeaderText(std::string_view fitMode, std::string_view listName, const DateTime& now) {
  std::string s = "\x0f\r\n";
  s += fitMode;
  s += " for listfile ";
  s += listName;
  s += "    at " + std::to_string(now.hour) + ":" + std::to_string(now.minute);
  s += " at " + Int(now.month, 6) + "/" + std::to_string(now.day) + "/" + std::to_string(now.year);
  s += "\r\n";
  s += std::string(76, '=') + "\r\n";
  s += "\r\n";
  s += "      file#1   |     file#2    |  Av-Rel-Length  |  RMS-rel-length |    rho    |\r\n";
  s += "     --------       --------     ---------------   ----------------  ----------\r\n";
  return s;
}

void AppendPairLine(std::string& out, int outer, int inner, double m1, double m2,
                    const PointSet& fitted, int count) {
  AppendTextInt(out, outer);
  AppendTextInt(out, inner);
  AppendTextReal(out, m1);
  AppendTextReal(out, m2);
  for (int k = 1; k <= count && k <= kMaxPoints; ++k) {
    AppendTextReal(out, fitted.X[k]);
    AppendTextReal(out, fitted.Y[k]);
  }
  out += kTextLineEnd;
}

void AppendMatrixLine(std::string& out, const ByListNumber<double>& column, Range range) {
  for (int i = range.first; i <= range.last && i <= kMaxListFiles; ++i) AppendTextReal(out, column[i]);
  out += kTextLineEnd;
}

std::string ClosingLine(bool pairLines, int count) {
  std::string s = " 9999 9999";
  if (pairLines)
    for (int k = 0; k < count; ++k) s += " 0 0";
  s += kTextLineEnd;
  return s;
}

// The lines of a run are formed in one reused buffer: a long b run writes
// hundreds of thousands of them.
static std::string& LineScratch() {
  static std::string line;
  line.clear();
  return line;
}

void PrintBatchHeader(Workspace& ws) {
  ws.listing.Write(BatchHeaderText(ws.FitMode, ws.list.listName, ws.pc.clock.Now()), TL_HERE);
}

void WritePairLine(Workspace& ws, double m1, double m2) {
  std::string& line = LineScratch();
  AppendPairLine(line, ws.cursor.outerIndex, ws.cursor.innerIndex, m1, m2, ws.FitUV, ws.N);
  ws.textOutput.Write(line, TL_HERE);
}

void WriteMatrixLine(Workspace& ws, int column) {
  std::string& line = LineScratch();
  AppendMatrixLine(line, column == 0 ? ws.batch.vavg : ws.batch.vrms, ws.cursor.range2);
  ws.textOutput.Write(line, TL_HERE);
}

void CloseTextOutput(Workspace& ws) {
  if (!ws.textOutput.IsOpen()) return;
  ws.textOutput.Write(ClosingLine(ws.CommandKey == 'b', ws.N), TL_HERE);
  ws.textOutput.Commit(TL_HERE);
}

}  // namespace tl
