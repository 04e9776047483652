#include "fitting/selection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace tl {
namespace {

TEST(Selection, NetworkSortsEveryZeroOneInput) {
  // A comparator network that sorts every 0/1 input sorts every input.
  for (int bits = 0; bits < (1 << 16); ++bits) {
    double v[16];
    for (int i = 0; i < 16; ++i) v[i] = (bits >> i) & 1;
    SortSixteen(v);
    ASSERT_TRUE(std::is_sorted(v, v + 16)) << bits;
  }
}

TEST(Selection, FindsTheKthSmallestForEverySizeAndRank) {
  std::mt19937_64 rng(16);
  std::uniform_real_distribution<double> real(-10, 10);
  for (int trial = 0; trial < 400; ++trial) {
    const int n = 1 + trial % kMaxSelect;
    std::vector<double> v(n);
    const int kind = trial % 4;  // distinct values, few values, sorted, reversed
    for (double& x : v) x = kind == 1 ? static_cast<double>(rng() % 3) : real(rng);
    if (kind == 2) std::sort(v.begin(), v.end());
    if (kind == 3) std::sort(v.rbegin(), v.rend());
    std::vector<double> sorted = v;
    std::sort(sorted.begin(), sorted.end());
    const std::vector<double> before = v;
    for (int k = 0; k < n; ++k) ASSERT_EQ(SelectKth(v.data(), n, k), sorted[k]) << n << " " << k;
    ASSERT_EQ(v, before);
  }
}

}  // namespace
}  // namespace tl
