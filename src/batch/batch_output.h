// The printed batch table header and the batch text output (.txt).
//
// The text output is a file of numbers for further processing: every number
// is a blank followed by the value, reals with 4 decimals in 10 columns,
// integers as plain decimal strings; lines end with CR LF as DOS text files
// do. b writes the header 2N+1 and the number of range-2 files, then one
// line per pair (range-1 number, list number, the multipliers, the fitted
// points); c and d write the number of range-2 files, then one line per
// range-1 file (vavg or vrms over range-2). All end with " 9999 9999" (for b
// followed by N times " 0 0").
#pragma once
#include <string>
#include <string_view>

#include "batch/batch_tables.h"
#include "platform/clock.h"
#include "shapes/point_set.h"

namespace tl {

struct Workspace;

inline constexpr std::string_view kTextLineEnd = "\r\n";

// Pure formatting.
void AppendTextReal(std::string& out, double x);  // " " + 4 decimals in 10
void AppendTextInt(std::string& out, long v);     // " " + plain decimal
std::string TextHeaderLine(long v);               // one number and the line end
// The six lines of the printed table header (CR LF line ends).
std::string BatchHeaderText(std::string_view fitMode, std::string_view listName, const DateTime& now);
void AppendPairLine(std::string& out, int outer, int inner, double m1, double m2,
                    const PointSet& fitted, int count);
void AppendMatrixLine(std::string& out, const ByListNumber<double>& column, Range range);
std::string ClosingLine(bool pairLines, int count);

// The Workspace operations.
void PrintBatchHeader(Workspace& ws);
void WritePairLine(Workspace& ws, double m1, double m2);
void WriteMatrixLine(Workspace& ws, int column);  // 0 vavg, 1 vrms, over range-2
void CloseTextOutput(Workspace& ws);              // closing line, then the file is complete

}  // namespace tl
