/*
 * Checks the sixteen-value sorting network and the rank selections against plain std::sort. Rows
 * come from a generator with a fixed seed, or from all 65536 zero-one patterns of sixteen values,
 * and the expected answer is read from a sorted copy. The parameterized suites hold pairs of
 * function pointers, so one test body runs over both the chosen and the plain build. Values are
 * compared with ==, so 0.0 and -0.0 count as equal here and a selection may return either.
 */
#include "fitting/selection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <random>
#include <vector>

namespace tl {
namespace {

TEST(Selection, NetworkSortsEveryZeroOneInput) {
  // A comparator network that sorts every 0/1 input sorts every input.
  for (int bits = 0; bits < (1 << 16); ++bits) {
    // Bit i becomes v[i]: bits = 5 puts ones at positions 0 and 2, and the sorted result must be
    // fourteen zeros, then two ones.
    double v[16];
    for (int i = 0; i < 16; ++i) v[i] = (bits >> i) & 1;
    SortSixteen(v);
    ASSERT_TRUE(std::is_sorted(v, v + 16)) << bits;
  }
}

// Random rows of every length: distinct values, few values (many ties),
// sorted, reversed, and values with zeros of both signs and infinities.
std::vector<double> RandomRow(std::mt19937_64& rng, int trial) {
  const int n = 1 + trial % kMaxSelect;
  std::uniform_real_distribution<double> real(-10, 10);
  const double inf = std::numeric_limits<double>::infinity();
  const double special[] = {0.0, -0.0, 1.0, -1.0, inf, -inf, 2.5};
  std::vector<double> v(n);
  const int kind = trial % 5;
  for (double& x : v) {
    x = kind == 1 ? static_cast<double>(rng() % 3) : kind == 4 ? special[rng() % 7] : real(rng);
  }
  if (kind == 2) std::sort(v.begin(), v.end());
  // Sorting through reverse iterators leaves the row in descending order.
  if (kind == 3) std::sort(v.rbegin(), v.rend());
  return v;
}

using SelectFn = double (*)(const double*, int, int);
using BracketFn = Bracketed (*)(const double*, int, int, double, double);

// Both the selection this processor uses and the plain one (the same when
// the processor has no wide vector unit).
class EverySelection : public testing::TestWithParam<std::pair<SelectFn, BracketFn>> {};

TEST_P(EverySelection, FindsTheKthSmallestForEverySizeAndRank) {
  std::mt19937_64 rng(16);
  for (int trial = 0; trial < 1000; ++trial) {
    std::vector<double> v = RandomRow(rng, trial);
    const int n = static_cast<int>(v.size());
    std::vector<double> sorted = v;
    std::sort(sorted.begin(), sorted.end());
    const std::vector<double> before = v;
    for (int k = 0; k < n; ++k)
      ASSERT_EQ(GetParam().first(v.data(), n, k), sorted[k]) << trial << " " << n << " " << k;
    // One row serves every rank k, so a selection that reordered its input would also disturb the
    // ranks after it.
    ASSERT_EQ(v, before);
  }
}

TEST_P(EverySelection, SelectsFromEveryZeroOneInputOfSixteen) {
  for (int bits = 0; bits < (1 << 16); ++bits) {
    double v[16];
    for (int i = 0; i < 16; ++i) v[i] = (bits >> i) & 1;
    // Ranks below the number of zeros must give 0 and the rest 1: bits = 7 has 13 zeros, so ranks
    // 0 to 12 give 0 and 13 to 15 give 1.
    const int zeros = 16 - __builtin_popcount(bits);
    for (int k = 0; k < 16; ++k) ASSERT_EQ(GetParam().first(v, 16, k), k < zeros ? 0 : 1) << bits;
  }
}

TEST_P(EverySelection, BracketsTheKthSmallest) {
  std::mt19937_64 rng(17);
  for (int trial = 0; trial < 1000; ++trial) {
    std::vector<double> v = RandomRow(rng, trial);
    const int n = static_cast<int>(v.size());
    std::vector<double> sorted = v;
    std::sort(sorted.begin(), sorted.end());
    // Bounds that are values of the row (so equal to some) or between them.
    double lo = sorted[rng() % n], hi = sorted[rng() % n];
    if (trial % 3 == 0) lo -= 0.5;
    // The two bounds are drawn independently and may come out reversed; the expected side below
    // needs lo <= hi.
    if (lo > hi) std::swap(lo, hi);
    for (int k = 0; k < n; ++k) {
      const Bracketed b = GetParam().second(v.data(), n, k, lo, hi);
      // Both bounds are inclusive. For sorted values 1, 2, 3 with lo = hi = 2, the sides are -1, 0
      // and 1.
      const int side = sorted[k] < lo ? -1 : sorted[k] > hi ? 1 : 0;
      ASSERT_EQ(b.side, side) << trial << " " << k;
      // Outside the bounds only the side is checked, not the value that comes with it.
      if (side == 0) {
        ASSERT_EQ(b.value, sorted[k]) << trial << " " << k;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Selection, EverySelection,
                         testing::Values(std::make_pair(SelectFn{SelectKth}, BracketFn{SelectKthBracketed}),
                                         std::make_pair(SelectFn{SelectKthScalar},
                                                        BracketFn{SelectKthBracketedScalar})),
                         [](const auto& info) { return info.index == 0 ? "Chosen" : "Plain"; });

using MiddlesFn = Middles (*)(const double*, int, int);
using FourMiddlesFn = FourMiddles (*)(const double* const[4], int);

// The processor's build and the plain one of each two-value selection.
class EveryMiddles : public testing::TestWithParam<std::pair<MiddlesFn, FourMiddlesFn>> {};

TEST_P(EveryMiddles, FindsTheTwoNeighbouringRanksForEverySize) {
  std::mt19937_64 rng(18);
  for (int trial = 0; trial < 1000; ++trial) {
    std::vector<double> v = RandomRow(rng, trial);
    const int n = static_cast<int>(v.size());
    std::vector<double> sorted = v;
    std::sort(sorted.begin(), sorted.end());
    // Starts at 1 because the lower value has rank k - 1; a row of one value has no such pair and
    // is passed over.
    for (int k = 1; k < n; ++k) {
      const Middles m = GetParam().first(v.data(), n, k);
      ASSERT_EQ(m.lower, sorted[k - 1]) << trial << " " << n << " " << k;
      ASSERT_EQ(m.upper, sorted[k]) << trial << " " << n << " " << k;
    }
  }
}

TEST_P(EveryMiddles, FindsTheMiddlesOfFourRowsWithGaps) {
  // Rows of 1..16 positions, some missing (NaN) and some absent (null),
  // with ties, infinities of both signs and zeros among the values.
  std::mt19937_64 rng(19);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (int trial = 0; trial < 4000; ++trial) {
    const int n = 1 + trial % kFourMiddlesMax;
    std::vector<double> rows[4];
    const double* pointers[4];
    for (int r = 0; r < 4; ++r) {
      rows[r] = RandomRow(rng, trial * 4 + r);
      // RandomRow picks its own length, so the row is cut or filled up with 1.5 until all four
      // have n positions.
      rows[r].resize(n, 1.5);
      for (double& x : rows[r])
        if (rng() % 4 == 0) x = nan;
      // At most one of the four rows is null in a trial, since r spans fewer than seven values:
      // trial 6 drops row 1, trial 8 none.
      pointers[r] = (trial + r) % 7 == 0 ? nullptr : rows[r].data();
    }
    const FourMiddles m = GetParam().second(pointers, n);
    for (int r = 0; r < 4; ++r) {
      std::vector<double> values;
      if (pointers[r])
        for (double x : rows[r])
          if (x == x) values.push_back(x);
      // The NaNs were left out above because std::sort needs a consistent order, which NaN breaks.
      std::sort(values.begin(), values.end());
      const int c = static_cast<int>(values.size());
      ASSERT_EQ(m.count[r], c) << trial << " " << r;
      // A null row or one with only gaps must report count 0; its middles are not checked, and c /
      // 2 - 1 would index before the start.
      if (c == 0) continue;
      // An odd count has one middle, given as both lower and upper: 5 values use rank 2 twice,
      // while 4 values use ranks 1 and 2.
      ASSERT_EQ(m.middles[r].lower, values[c % 2 ? c / 2 : c / 2 - 1]) << trial << " " << r;
      ASSERT_EQ(m.middles[r].upper, values[c / 2]) << trial << " " << r;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Selection, EveryMiddles,
                         testing::Values(std::make_pair(MiddlesFn{SelectMiddles}, FourMiddlesFn{SelectFourMiddles}),
                                         std::make_pair(MiddlesFn{SelectMiddlesScalar},
                                                        FourMiddlesFn{SelectFourMiddlesScalar})),
                         [](const auto& info) { return info.index == 0 ? "Chosen" : "Plain"; });

}  // namespace
}  // namespace tl
