// The printed batch table header and the batch text output.
#pragma once

namespace tl {

struct Workspace;

void PrintBatchHeader(Workspace& ws);
void WritePairLine(Workspace& ws, double m1, double m2);
void WriteMatrixLine(Workspace& ws, int column);  // 0 vavg, 1 vrms
void CloseTextOutput(Workspace& ws);              // closing line, then closed

}  // namespace tl
