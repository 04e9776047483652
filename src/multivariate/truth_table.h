// The truth table of a discrimination: files counted by true group (row) and
// predicted group (column), and each row in percent of its total.
#pragma once
#include <array>
#include <cstdint>

namespace tl {

using TruthCounts = std::array<std::array<int16_t, 16>, 16>;  // rows 0..15, columns 1..15

// Counts one file. A file of no group (true group 0) is counted in row 0,
// which is never printed; a file assigned to no group (predicted 0, when no
// group could be scored) is not counted.
void CountTruth(TruthCounts& truth, int trueGroup, int predGroup);

// Sum of row t over the columns 1..groupCount.
int TruthRowTotal(const TruthCounts& truth, int t, int groupCount);

// count * 100 / total; 0 for a row without files (total 0).
double TruthPercent(int count, int total);

}  // namespace tl
