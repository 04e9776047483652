// The text formats of the batch outputs, as pure functions.
#pragma once
#include <string>
#include <string_view>

#include "fitting/fit_type.h"
#include "multivariate/batch_tables.h"
#include "platform/machine/clock.h"
#include "shapes/point_set.h"

namespace tl {

inline constexpr std::string_view kTextLineEnd = "\r\n";

void AppendTextReal(std::string& out, double x);  // " " + 4 decimals in 10
void AppendTextInt(std::string& out, long v);     // " " + plain decimal
std::string TextHeaderLine(long v);               // one number and the line end
// The six lines of the printed table header (CR LF line ends), naming the
// fit the rows are made with.
std::string BatchHeaderText(FitType fit, std::string_view listName, const DateTime& now);
void AppendPairLine(std::string& out, int outer, int inner, double m1, double m2,
                    const PointSet& fitted, int count);
void AppendMatrixLine(std::string& out, const ByListNumber<double>& column, Range range);
std::string ClosingLine(bool pairLines, int count);

// The name of the text output: the answer cut so that ext always survives
// within 30 characters.
std::string TextOutputName(std::string_view answer, std::string_view ext);

}  // namespace tl
