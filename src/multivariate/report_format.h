// The lines of the discriminant report and of the metrics table, as text
// (code page 437, without line ends). File names appear without their
// directory.
#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "multivariate/batch_tables.h"

namespace tl {

inline constexpr char kCondensed = 15;  // SI: condensed print on dot-matrix printers

// A group is scored when at least one file of range-2 has a score for it
// (the pass writes no scores for a group of fewer than three files, or one
// without a landmark that has spread).
bool GroupScored(const BatchTable& batch, Range range2, int g);

// The four header lines naming each group's reference, first and last
// file; the last ("Test Nam   ====== ...") is left for the caller to finish.
std::vector<std::string> GroupHeaderLines(const BatchTable& batch, const GroupTable& groups);

struct DiscriminantReportText {
  std::vector<std::string> lines;
  std::array<int16_t, kMaxGroups + 1> rowTotals{};  // truthRowTotal, t = 1..groupCount
};

// The whole report. toPrinter: the first line starts with the condensed-print
// character and the score lines separate the predicted group with a blank
// (with ">" for the standard output).
DiscriminantReportText DiscriminantReportLines(const BatchTable& batch, const GroupTable& groups,
                                               Range range2, bool toPrinter);

// The blocks of ten list numbers of the metrics table for range-2 = F..L:
// aligned to multiples of ten, the first starting at ((F - 1) div 10) 10 + 1,
// the last ending at L. None when L < F.
std::vector<std::pair<int, int>> MetricsBlocks(int first, int last);

// The metrics table of range-2: the difference metrics when scoreGroup is
// 0, else the discriminant form, whose "Discr:" row holds the scores against
// group scoreGroup (the pass's last), blank for a file without one.
std::vector<std::string> MetricsTableLines(const BatchTable& batch, Range range2, int scoreGroup,
                                           std::string_view name1);

}  // namespace tl
