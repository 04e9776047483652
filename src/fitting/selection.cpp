#include "fitting/selection.h"

#include <algorithm>
#include <limits>

namespace tl {

namespace {

// A sorting network for 16 inputs in 10 layers.
constexpr int kNetwork[60][2] = {
    {0, 13}, {1, 12}, {2, 15}, {3, 14}, {4, 8},   {5, 6},   {7, 11},  {9, 10},
    {0, 5},  {1, 7},  {2, 9},  {3, 4},  {6, 13},  {8, 14},  {10, 15}, {11, 12},
    {0, 1},  {2, 3},  {4, 5},  {6, 8},  {7, 9},   {10, 11}, {12, 13}, {14, 15},
    {0, 2},  {1, 3},  {4, 10}, {5, 11}, {6, 7},   {8, 9},   {12, 14}, {13, 15},
    {1, 2},  {3, 12}, {4, 6},  {5, 7},  {8, 10},  {9, 11},  {13, 14}, {1, 4},
    {2, 6},  {5, 8},  {7, 10}, {9, 13}, {11, 14}, {2, 4},   {3, 6},   {9, 12},
    {11, 13}, {3, 5}, {6, 8},  {7, 9},  {10, 12}, {3, 4},   {5, 6},   {7, 8},
    {9, 10}, {11, 12}, {6, 7}, {8, 9},
};

template <int I = 0>
[[gnu::always_inline]] inline void Network(double* v) {
  if constexpr (I < 60) {
    double& a = v[kNetwork[I][0]];
    double& b = v[kNetwork[I][1]];
    const double lo = std::min(a, b), hi = std::max(a, b);
    a = lo;
    b = hi;
    Network<I + 1>(v);
  }
}

// Up to 16 values: padded with +infinity and sorted, no branch on the data.
inline double SmallSelect(const double* in, int n, int k) {
  double v[16];
  for (int i = 0; i < 16; ++i) v[i] = i < n ? in[i] : std::numeric_limits<double>::infinity();
  Network(v);
  return v[k];
}

// Quickselect with a three-way partition written without branches: values
// below the pivot go to `below`, values above it to `above`. The range then
// lives in one of the two and is partitioned in place (a value is written no
// later than it is read), the other taking the rest. The pivot is one of the
// values, so every round shrinks the range.
double QuickSelect(const double* in, int n, int k, double* below, double* above) {
  const double* v = in;
  for (;;) {
    if (n <= 16) return SmallSelect(v, n, k);
    double a = v[0], b = v[n / 2], c = v[n - 1];  // pivot: median of three
    if (a > b) std::swap(a, b);
    const double p = c < a ? a : (c > b ? b : c);
    int nb = 0, na = 0;
    for (int i = 0; i < n; ++i) {
      const double x = v[i];
      below[nb] = x;
      above[na] = x;
      nb += x < p;
      na += x > p;
    }
    if (k < nb) {
      n = nb;
      v = below;
    } else if (k >= n - na) {
      k -= n - na;
      n = na;
      v = above;
      std::swap(below, above);
    } else {
      return p;
    }
  }
}

}  // namespace

void SortSixteen(double* v) { Network(v); }

double SelectKth(const double* in, int n, int k) {
  if (n <= 16) return SmallSelect(in, n, k);
  // Two pivots from a sorted sample of 15, two sample ranks either side of
  // where the k-th value should fall. One pass counts the values below and
  // above them and gathers those between, which usually hold the k-th and
  // number at most 16 or a few more.
  double s[16];
  const int step = ((n - 1) << 16) / 14;  // sample positions in 16.16 fixed point
  for (int t = 0; t < 15; ++t) s[t] = in[(t * step) >> 16];
  s[15] = std::numeric_limits<double>::infinity();
  Network(s);
  const int r = (k * 14 + (n - 1) / 2) / (n - 1);
  const double lowPivot = s[std::max(r - 2, 0)], highPivot = s[std::min(r + 2, 14)];
  double part[kMaxSelect], below[kMaxSelect], above[kMaxSelect];
  int nl = 0, nb = 0, nh = 0;
  for (int i = 0; i < n; ++i) {
    const double x = in[i];
    part[nb] = x;
    const int isLow = x < lowPivot, isHigh = x > highPivot;
    nl += isLow;
    nh += isHigh;
    nb += 1 - isLow - isHigh;
  }
  if (k >= nl && k < nl + nb) return QuickSelect(part, nb, k - nl, below, above);
  // Rarely the k-th lies outside: gather that outer part. The pivots are
  // values of `in`, so it is smaller than n.
  const bool inLow = k < nl;
  const double pivot = inLow ? lowPivot : highPivot;
  int m = 0;
  for (int i = 0; i < n; ++i) {
    const double x = in[i];
    part[m] = x;
    m += inLow ? x < pivot : x > pivot;
  }
  return QuickSelect(part, m, inLow ? k : k - nl - nb, below, above);
}

}  // namespace tl
