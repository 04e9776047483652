/*
 * Tallies predictions against true groups and turns the tallies into row sums and percentages.
 */
#include "multivariate/truth_table.h"

namespace tl {

void CountTruth(TruthCounts& truth, int trueGroup, int predGroup) {
  if (trueGroup < 0 || trueGroup > 15 || predGroup < 1 || predGroup > 15) return;
  truth[trueGroup][predGroup] = static_cast<int16_t>(truth[trueGroup][predGroup] + 1);
}

int TruthRowTotal(const TruthCounts& truth, int t, int groupCount) {
  int total = 0;
  // The second bound keeps p inside the 16 columns when groupCount is larger.
  for (int p = 1; p <= groupCount && p <= 15; ++p) total += truth[t][p];
  return total;
}

double TruthPercent(int count, int total) {
  if (total == 0) return 0.0;
  return (count * 100.0) / total;
}

}  // namespace tl
