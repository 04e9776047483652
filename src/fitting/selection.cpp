#include "base/exact_arithmetic.h"
#include "fitting/selection.h"

#include <algorithm>
#include <iterator>
#include <limits>

#include "base/vector_unit.h"
#include "fitting/transpose4.h"

namespace tl {

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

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
inline void SmallSort(const double* in, int n, double* v) {
  for (int i = 0; i < 16; ++i) v[i] = i < n ? in[i] : kInfinity;
  Network(v);
}
inline double SmallSelect(const double* in, int n, int k) {
  double v[16];
  SmallSort(in, n, v);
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

// One bracketing pass counts the values below lo and above hi and gathers
// those between, in order, to `between`; the k-th is then below, above, or
// the (k - below)-th of those between.
struct Tally {
  int below = 0, above = 0, between = 0;
};

// The pass over in[0..n-1], without a branch.
inline void TallyValues(const double* in, int n, double lo, double hi, double* between, Tally& t) {
  for (int i = 0; i < n; ++i) {
    const double x = in[i];
    between[t.between] = x;
    t.below += x < lo;
    t.above += x > hi;
    t.between += (x >= lo) & (x <= hi);
  }
}

inline Bracketed Decide(const Tally& t, int n, int k, const double* between,
                        double (*select)(const double*, int, int)) {
  Bracketed b;
  if (k < t.below) {
    b.side = -1;
  } else if (k >= n - t.above) {
    b.side = 1;
  } else {
    b.value = select(between, t.between, k - t.below);
  }
  return b;
}

// The wide selection sorts the values (padded with +infinity to 16, 32 or
// 64) in 4, 8 or 16 vectors of four lanes with comparator networks alone,
// so it takes the same steps whatever the data. A network of min/max
// compare-exchanges that sorts every input is used for each step: the
// 4-, 8- and 16-input networks sort the lanes, and the bitonic merger sorts
// every sequence that rises and then falls; the k-th of the last two sorted
// lists is taken by the split rule of KthOfTwo. So the value returned is
// the k-th smallest exactly, as any selection by comparisons finds it.
// The loops over vectors unrolled, so the vectors stay registers.
#define TL_UNROLL _Pragma("GCC unroll 64")

constexpr int kNetwork4[5][2] = {{0, 1}, {2, 3}, {0, 2}, {1, 3}, {1, 2}};
constexpr int kNetwork8[19][2] = {{0, 2}, {1, 3}, {4, 6}, {5, 7}, {0, 4}, {1, 5}, {2, 6},
                                  {3, 7}, {0, 1}, {2, 3}, {4, 5}, {6, 7}, {2, 4}, {3, 5},
                                  {1, 4}, {3, 6}, {1, 2}, {3, 4}, {5, 6}};

// The smaller and the larger in each lane, b where they compare equal or
// one is NaN (as the vector units' own min and max).
TL_WIDE_INLINE Lanes4 Min(Lanes4 a, Lanes4 b) { return a < b ? a : b; }
TL_WIDE_INLINE Lanes4 Max(Lanes4 a, Lanes4 b) { return a > b ? a : b; }

TL_WIDE_INLINE void CompareExchange(Lanes4& a, Lanes4& b) {
  const Lanes4 lo = Min(a, b);
  b = Max(a, b);
  a = lo;
}

// A network on each lane: lane l of r[0..] becomes sorted.
template <const auto& kNet, size_t I = 0>
TL_WIDE_INLINE void LaneNetwork(Lanes4* r) {
  if constexpr (I < std::size(kNet)) {
    CompareExchange(r[kNet[I][0]], r[kNet[I][1]]);
    LaneNetwork<kNet, I + 1>(r);
  }
}

TL_WIDE_INLINE Lanes4 Reversed(Lanes4 x) { return ShuffleLanes<3, 2, 1, 0>(x); }

// Merges the ascending runs a[0..R-1] and b[0..R-1] (4R values each) into
// the ascending out[0..2R-1]: a followed by b reversed rises and then falls,
// and the bitonic merger sorts it (compare-exchanges at distances 4R, ...,
// 2, 1, the smaller value to the lower position).
template <int R>
TL_WIDE_INLINE void MergeRuns(const Lanes4* a, const Lanes4* b, Lanes4* out) {
  TL_UNROLL for (int i = 0; i < R; ++i) {
    out[i] = a[i];
    out[2 * R - 1 - i] = Reversed(b[i]);
  }
  TL_UNROLL for (int d = R; d >= 1; d /= 2)  // whole vectors apart
    TL_UNROLL for (int i = 0; i < 2 * R; ++i)
      if ((i & d) == 0) CompareExchange(out[i], out[i + d]);
  TL_UNROLL for (int i = 0; i < 2 * R; ++i) {  // within each vector
    Lanes4 x = out[i];
    Lanes4 y = ShuffleLanes<2, 3, 0, 1>(x);  // distance 2: halves swapped
    x = BlendLanes<0b1100>(Min(x, y), Max(x, y));
    y = ShuffleLanes<1, 0, 3, 2>(x);  // distance 1: neighbours swapped
    out[i] = BlendLanes<0b1010>(Min(x, y), Max(x, y));
  }
}

// Sorts the lanes of r[0..R-1] (R = 4, 8, 16), giving four ascending
// columns; transposing the 4 x 4 blocks makes column l the run r[l],
// r[4 + l], ...; then the runs are merged pairwise into p and q, the
// ascending first and second halves' values.
template <int R>
TL_WIDE_INLINE void SortHalves(Lanes4* r, Lanes4* p, Lanes4* q) {
  if constexpr (R == 4) LaneNetwork<kNetwork4>(r);
  if constexpr (R == 8) LaneNetwork<kNetwork8>(r);
  if constexpr (R == 16) LaneNetwork<kNetwork>(r);
  TL_UNROLL for (int b = 0; b < R; b += 4) Transpose4(r + b);
  Lanes4 run[4][R / 4];
  TL_UNROLL for (int l = 0; l < 4; ++l)
    TL_UNROLL for (int j = 0; j < R / 4; ++j) run[l][j] = r[4 * j + l];
  MergeRuns<R / 4>(run[0], run[1], p);
  MergeRuns<R / 4>(run[2], run[3], q);
}

// The k-th smallest of two ascending lists P and Q of 2R values each.
// Taking i values from P and k + 1 - i from Q gives k + 1 values whose
// largest is at least the k-th smallest, and exactly it for the split that
// takes the k + 1 smallest; so it is the least such largest over all
// splits. With P'[i] = P[i - 1] (-infinity for i = 0) and Q'[i] = Q[k - i]
// (-infinity for k - i = -1), splits that are not possible +infinity, that
// is the minimum over i of max(P'[i], Q'[i]), four splits to a vector.
template <int R>
TL_WIDE_INLINE double KthOfTwo(const Lanes4* p, const Lanes4* q, int k) {
  constexpr int kHalf = 2 * R;  // values in each list
  const Lanes4 inf = Broadcast(kInfinity);
  // pv[i] = P'[i]; qr[2 kHalf - 1 - k + i] = Q'[i].
  alignas(32) double pv[kHalf + 8], qr[3 * kHalf + 4];
  pv[0] = -kInfinity;
  TL_UNROLL for (int i = 0; i < R / 2; ++i) StoreLanes(pv + 1 + 4 * i, p[i]);
  StoreLanes(pv + kHalf + 1, inf);
  TL_UNROLL for (int i = 0; i < kHalf / 4; ++i) StoreLanes(qr + 4 * i, inf);
  TL_UNROLL for (int i = 0; i < R / 2; ++i) StoreLanes(qr + kHalf + 4 * i, Reversed(q[R / 2 - 1 - i]));
  TL_UNROLL for (int i = 2 * kHalf; i < 3 * kHalf + 4; i += 4) StoreLanes(qr + i, inf);
  qr[2 * kHalf] = -kInfinity;
  Lanes4 best = inf;
  TL_UNROLL for (int i = 0; i <= kHalf; i += 4)
    best = Min(best, Max(LoadLanes(pv + i), LoadLanes(qr + 2 * kHalf - 1 - k + i)));
  const Lanes4 halves = Min(best, ShuffleLanes<2, 3, 0, 1>(best));
  return Min(halves, ShuffleLanes<1, 0, 3, 2>(halves))[0];
}

// in[0..n-1] in R vectors: whole vectors loaded as they are, the one
// holding the last n % 4 values in part, +infinity beyond.
template <int R>
TL_WIDE_INLINE void LoadPadded(const double* in, int n, Lanes4* r) {
  const Lanes4 inf = Broadcast(kInfinity);
  const int whole = n / 4;
  TL_UNROLL for (int i = 0; i < R; ++i) {
    if (i < whole)
      r[i] = LoadLanes(in + 4 * i);
    else if (i == whole)
      r[i] = LoadPartLanes(in + 4 * i, n % 4, kInfinity);
    else
      r[i] = inf;
  }
}

template <int R>
TL_WIDE_INLINE double SortedPick(const double* in, int n, int k) {
  Lanes4 r[R], p[R / 2], q[R / 2];
  LoadPadded<R>(in, n, r);
  SortHalves<R>(r, p, q);
  return KthOfTwo<R>(p, q, k);
}

TL_WIDE double WideSelect(const double* in, int n, int k) {
  if (n <= 16) return SortedPick<4>(in, n, k);
  if (n <= 32) return SortedPick<8>(in, n, k);
  return SortedPick<16>(in, n, k);
}

// Both middles from one sort: the two sorted halves merged into all 4R
// values in order.
template <int R>
TL_WIDE_INLINE Middles SortedPair(const double* in, int n, int k) {
  Lanes4 r[R], p[R / 2], q[R / 2], all[R];
  LoadPadded<R>(in, n, r);
  SortHalves<R>(r, p, q);
  MergeRuns<R / 2>(p, q, all);
  alignas(32) double v[4 * R];
  TL_UNROLL for (int i = 0; i < R; ++i) StoreLanes(v + 4 * i, all[i]);
  return {v[k - 1], v[k]};
}

// Four rows in the lanes of 16 vectors (position p of every row in
// vector p), the missing values +infinity and counted out, then each lane
// sorted by the 16-input network.
TL_WIDE FourMiddles WideFourMiddles(const double* const rows[4], int n) {
  const Lanes4 nan = Broadcast(std::numeric_limits<double>::quiet_NaN());
  Lanes4 v[16];
  TL_UNROLL for (int b = 0; b < 16; b += 4) {
    Lanes4* t = v + b;
    for (int r = 0; r < 4; ++r) {
      const double* row = rows[r];
      t[r] = !row || b >= n ? nan : b + 4 <= n ? LoadLanes(row + b) : LoadPartLanes(row + b, n - b, nan[0]);
    }
    Transpose4(t);
  }
  const Lanes4 inf = Broadcast(kInfinity);
  Mask4 count = {0, 0, 0, 0};
  TL_UNROLL for (int p = 0; p < 16; ++p) {
    const Mask4 has = v[p] == v[p];  // a true comparison is -1 in its lane
    count -= has;
    v[p] = has ? v[p] : inf;
  }
  LaneNetwork<kNetwork>(v);
  alignas(32) double sorted[16][4];
  TL_UNROLL for (int p = 0; p < 16; ++p) StoreLanes(sorted[p], v[p]);
  FourMiddles m;
  for (int r = 0; r < 4; ++r) {
    const int c = static_cast<int>(count[r]), k = c / 2;
    m.count[r] = c;
    if (c > 0) m.middles[r] = {sorted[c % 2 ? k : k - 1][r], sorted[k][r]};
  }
  return m;
}

TL_WIDE Middles WideMiddles(const double* in, int n, int k) {
  if (n <= 16) return SortedPair<4>(in, n, k);
  if (n <= 32) return SortedPair<8>(in, n, k);
  return SortedPair<16>(in, n, k);
}

#undef TL_UNROLL

// The bracketing pass four values at a time: first the counts alone (most
// rows end there), then, when the k-th lies between the bounds, the values
// between gathered in order, four lanes moved to the front at a time
// (writing up to 3 values past them). The last n % 4 values are loaded with NaN in
// the lanes past the end: NaN is neither below, above nor between.
TL_WIDE Bracketed WideBracketed(const double* in, int n, int k, double lo, double hi) {
  const Lanes4 low = Broadcast(lo), high = Broadcast(hi);
  const int whole = n & ~3;
  const Lanes4 last = LoadPartLanes(in + whole, n - whole, std::numeric_limits<double>::quiet_NaN());
  Mask4 below4 = {0, 0, 0, 0}, above4 = {0, 0, 0, 0};
  for (int i = 0; i < n; i += 4) {  // a true comparison is -1 in its lane
    const Lanes4 x = i < whole ? LoadLanes(in + i) : last;
    below4 -= x < low;
    above4 -= x > high;
  }
  Tally t;
  t.below = static_cast<int>((below4[0] + below4[1]) + (below4[2] + below4[3]));
  t.above = static_cast<int>((above4[0] + above4[1]) + (above4[2] + above4[3]));
  double between[kMaxSelect + 4];
  if (k >= t.below && k < n - t.above) {
    for (int i = 0; i < n; i += 4) {
      const Lanes4 x = i < whole ? LoadLanes(in + i) : last;
      const int isBetween = MaskBits((x >= low) & (x <= high));
      StoreLanes(between + t.between, CompressLanes(x, isBetween));
      t.between += __builtin_popcount(isBetween);
    }
  }
  return Decide(t, n, k, between, WideSelect);
}


}  // namespace

void SortSixteen(double* v) { Network(v); }

double SelectKthScalar(const double* in, int n, int k) {
  if (n <= 16) return SmallSelect(in, n, k);
  // Two pivots from a sorted sample of 15, two sample ranks either side of
  // where the k-th value should fall. One pass counts the values below and
  // above them and gathers those between, which usually hold the k-th and
  // number at most 16 or a few more.
  double s[16];
  const int step = ((n - 1) << 16) / 14;  // sample positions in 16.16 fixed point
  for (int t = 0; t < 15; ++t) s[t] = in[(t * step) >> 16];
  s[15] = kInfinity;
  Network(s);
  const int r = (k * 14 + (n - 1) / 2) / (n - 1);
  const double lowPivot = s[std::max(r - 2, 0)], highPivot = s[std::min(r + 2, 14)];
  double part[kMaxSelect], below[kMaxSelect], above[kMaxSelect];
  int nl = 0, nb = 0;
  for (int i = 0; i < n; ++i) {
    const double x = in[i];
    part[nb] = x;
    const int isLow = x < lowPivot, isHigh = x > highPivot;
    nl += isLow;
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

double SelectKthWide(const double* in, int n, int k) {
  return HaveWideVectors() ? WideSelect(in, n, k) : SelectKthScalar(in, n, k);
}

double SelectKth(const double* in, int n, int k) { return SelectKthWide(in, n, k); }

Middles SelectMiddlesScalar(const double* in, int n, int k) {
  if (n <= 16) {
    double v[16];
    SmallSort(in, n, v);
    return {v[k - 1], v[k]};
  }
  // The k-th, then the largest value below it when k values lie below it
  // (else the k-th again).
  const double upper = SelectKthScalar(in, n, k);
  int less = 0;
  double largestLess = -kInfinity;
  for (int j = 0; j < n; ++j) {
    const double x = in[j];
    less += x < upper;
    largestLess = (x < upper && x > largestLess) ? x : largestLess;
  }
  return {less >= k ? largestLess : upper, upper};
}

FourMiddles SelectFourMiddlesScalar(const double* const rows[4], int n) {
  FourMiddles m;
  for (int r = 0; r < 4; ++r) {
    if (!rows[r]) continue;
    double values[16];
    int c = 0;
    for (int j = 0; j < n; ++j) {
      values[c] = rows[r][j];
      c += values[c] == values[c];
    }
    m.count[r] = c;
    if (c == 0) continue;
    double sorted[16];
    SmallSort(values, c, sorted);
    const int k = c / 2;
    m.middles[r] = {sorted[c % 2 ? k : k - 1], sorted[k]};
  }
  return m;
}

FourMiddles SelectFourMiddles(const double* const rows[4], int n) {
  return HaveWideVectors() ? WideFourMiddles(rows, n) : SelectFourMiddlesScalar(rows, n);
}

Middles SelectMiddles(const double* in, int n, int k) {
  return HaveWideVectors() ? WideMiddles(in, n, k) : SelectMiddlesScalar(in, n, k);
}

Bracketed SelectKthBracketedScalar(const double* in, int n, int k, double lo, double hi) {
  double between[kMaxSelect];
  Tally t;
  TallyValues(in, n, lo, hi, between, t);
  return Decide(t, n, k, between, SelectKthScalar);
}

Bracketed SelectKthBracketed(const double* in, int n, int k, double lo, double hi) {
  if (HaveWideVectors()) return WideBracketed(in, n, k, lo, hi);
  return SelectKthBracketedScalar(in, n, k, lo, hi);
}

}  // namespace tl
