// The printed batch table header and the batch text output (.txt).
//
// The text output is a file of numbers for further processing: every number
// is a blank followed by the value, reals with 4 decimals in 10 columns,
// integers as plain decimal strings; lines end with CR LF as DOS text files
// do. b writes the header 2N+1 and the number of range-2 files, then one
// line per pair (range-1 number, list number, the multipliers, the fitted
// points); c and d write the number of range-2 files, then one line per
// range-1 file (the mean or rms residual lengths over range-2). All end
// with " 9999 9999" (for b followed by N times " 0 0").
#pragma once
#include "batch/batch_output_format.h"

namespace tl {

struct Workspace;

// The Workspace operations.
void PrintBatchHeader(Workspace& ws);
// The b line of pair (outer, inner): the multipliers and shape-2's fitted
// landmarks 1..n.
void WritePairLine(Workspace& ws, int outer, int inner, double m1, double m2, const PointSet& fitted, int n);
void WriteMatrixLine(Workspace& ws, int column);  // 0 mean, 1 rms residual lengths, over range-2
void CloseTextOutput(Workspace& ws);              // closing line, then the file is complete

}  // namespace tl
