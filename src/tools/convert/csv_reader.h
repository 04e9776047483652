// Reads landmarks from CSV with a header naming the columns specimen,
// landmark, x and y (in any order, any case; other columns are ignored).
// Specimens come in the order of their first row, landmarks in the order
// of their numbers, which must run without gaps or repeats. Fields may be
// quoted ("a,b", "" for a quote); blank lines and # comments are skipped.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "imported_shape.h"

namespace tl {

LandmarkInput ReadLandmarkCsv(std::string_view text);

// The fields of one CSV line.
std::vector<std::string> SplitCsvLine(std::string_view line);
// A field as CSV writes it: quoted when it holds a comma, quote or blank edge.
std::string CsvField(std::string_view s);

}  // namespace tl
