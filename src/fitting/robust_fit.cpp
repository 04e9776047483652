#include "base/exact_arithmetic.h"
#include "fitting/robust_fit.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "base/vector_unit.h"
#include "fitting/selection.h"
#include "fitting/transpose4.h"

namespace tl {

namespace {

// The median by a partial selection sort to the middle, a later value
// replacing the current smallest only when strictly less: the order that
// decides which zero is the median when zeros of both signs are present.
// Works on `v` in place.
double SelectionMedian(double* v, int n) {
  const int m = n / 2 + 1;  // 1-based middle position
  for (int p = 0; p < m; ++p) {
    int best = p;
    for (int q = p + 1; q < n; ++q)
      if (v[q] < v[best]) best = q;
    std::swap(v[p], v[best]);
  }
  return (n % 2 == 0) ? (v[m - 2] + v[m - 1]) / 2 : v[m - 1];
}

// Median of f(row[0..n-1]) for a non-decreasing f, applying f to the middle
// elements only. Equal nonzero doubles are equal to the bit, so any selection
// method finds the same middle values; only a zero in the middle may differ in
// sign from the selection sort's choice when zeros of both signs are present,
// and then the selection sort itself decides. `scratch` holds n values.
template <class F>
double MedianOf(const double* row, int n, double* scratch, F f) {
  if (n <= 0) return 0;
  const int k = n / 2;  // 0-based position of the upper middle
  double lo, hi;
  if (n % 2 == 0) {
    const Middles m = SelectMiddles(row, n, k);
    lo = m.lower;
    hi = m.upper;
  } else {
    lo = hi = SelectKth(row, n, k);
  }
  if (hi == 0 || lo == 0) {
    // Zeros of both signs: which one lands in the middle depends on order.
    bool positive = false, negative = false;
    for (int j = 0; j < n; ++j) {
      if (row[j] == 0) (std::signbit(row[j]) ? negative : positive) = true;
    }
    if (positive && negative) {
      for (int j = 0; j < n; ++j) scratch[j] = f(row[j]);
      return SelectionMedian(scratch, n);
    }
    const double zero = negative ? -0.0 : 0.0;
    if (hi == 0) hi = zero;
    if (lo == 0) lo = zero;
  }
  return (n % 2 == 0) ? (f(lo) + f(hi)) / 2 : f(hi);
}

double Identity(double x) { return x; }
double SquareRoot(double x) { return std::sqrt(x); }
double ArcTangent(double x) { return std::atan(x); }

// The pair quotients of one kind: row i of `table` holds, for every other
// landmark j in increasing order (at position j, or j - 1 beyond i), the
// quotient whose square root is the distance ratio of pair (i, j), or, for
// kAngle, whose arc tangent is its angle; NaN for a pair that gives no value.
// The quotients are symmetric in i and j to the bit (the differences only
// change sign), so each unordered pair is computed once, in a loop free of
// branches. Returns whether some pair gave no value.
enum class PairKind { kRatio, kAngle };

// The quotients of a pair from its differences in shape-1 (dX, dY) and in
// the fitted shape-2 (dU, dV), in one lane or in four.
template <class L>
TL_LANE_STEP void RatioQuotient(const L& dX, const L& dY, const L& dU, const L& dV, L& q) {
  q = (dX * dX + dY * dY) / (dU * dU + dV * dV);
}
template <class L>
TL_LANE_STEP void AngleQuotient(const L& dX, const L& dY, const L& dU, const L& dV, L& q) {
  q = (dU * dY - dV * dX) / (dU * dX + dV * dY);
}
constexpr int kStride = kMaxPoints;

template <PairKind kind>
[[gnu::always_inline]] inline bool PairTableBody(const double* X, const double* Y, const double* F,
                                                 const double* G, int n, double (*table)[kStride]) {
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  constexpr double kLargest = std::numeric_limits<double>::max();
  int invalid = 0;
  for (int i = 0; i < n; ++i) {
    const double xi = X[i], yi = Y[i], fi = F[i], gi = G[i];
    double* row = table[i];
    for (int j = i + 1; j < n; ++j) {
      const double dX = X[j] - xi, dY = Y[j] - yi;
      const double dU = F[j] - fi, dV = G[j] - gi;
      // A pair on one horizontal or vertical line of the fitted shape gives
      // neither a scale nor an angle.
      const bool offAxis = (dU != 0) & (dV != 0);
      bool valid;
      double q;
      if constexpr (kind == PairKind::kRatio) {
        // An underflow of dU^2 + dV^2 gives no finite ratio: left out.
        RatioQuotient(dX, dY, dU, dV, q);
        valid = offAxis & (std::fabs(q) <= kLargest);
      } else {
        // A perpendicular pair has the arc tangent of an infinite quotient,
        // +-pi/2 by the sign of the numerator (the denominator is +0 then);
        // 0/0, where shape-1's points coincide, has no angle.
        AngleQuotient(dX, dY, dU, dV, q);
        valid = offAxis & (q == q);
      }
      row[j - 1] = valid ? q : kNaN;
    }
    // Counted in a loop of its own, where the count does not keep the
    // compiler from vectorizing; then copied to the other half.
    for (int j = i; j < n - 1; ++j) invalid += row[j] != row[j];
    for (int j = i + 1; j < n; ++j) table[j][i] = row[j - 1];
  }
  return invalid > 0;
}

// Whether some pair gave no value, in each table.
struct PairTablesMade {
  bool ratioGaps = false, angleGaps = false;
};

// The quotients of both kinds of the pairs (i, j..j+3), four lanes, by the
// steps of PairTableBody, so each lane has the bits of the scalar loop; NaN
// in the lanes that give no value, and `valid` the lanes that give one.
struct FourPairs {
  Lanes4 q[2];
  Mask4 valid[2];  // by PairKind
};
TL_WIDE_INLINE FourPairs FourQuotients(const double* X, const double* Y, const double* F, const double* G,
                                       int i, int j) {
  const Lanes4 zero = Broadcast(0);
  const Lanes4 nan = Broadcast(std::numeric_limits<double>::quiet_NaN());
  const Lanes4 dX = LoadLanes(X + j) - Broadcast(X[i]), dY = LoadLanes(Y + j) - Broadcast(Y[i]);
  const Lanes4 dU = LoadLanes(F + j) - Broadcast(F[i]), dV = LoadLanes(G + j) - Broadcast(G[i]);
  const Mask4 offAxis = (dU != zero) & (dV != zero);
  FourPairs p;
  Lanes4 ratio, angle;
  RatioQuotient(dX, dY, dU, dV, ratio);
  AngleQuotient(dX, dY, dU, dV, angle);
  // A quotient of sums of squares is +0 or more (or NaN): its magnitude is
  // itself.
  p.valid[0] = offAxis & (ratio <= Broadcast(std::numeric_limits<double>::max()));
  p.valid[1] = offAxis & (angle == angle);
  p.q[0] = p.valid[0] ? ratio : nan;
  p.q[1] = p.valid[1] ? angle : nan;
  return p;
}

// PairTableBody four by four, both kinds in one pass (the differences and
// the axis test serve both): the pairs of landmarks I..I+3 with J..J+3
// (J > I) fill four values of each of those rows of a table, at positions
// J - 1 .. J + 2, and, transposed, four of each row J..J+3, at I..I+3 (the
// quotients being symmetric to the bit); so no value is copied one at a
// time. A block on the diagonal (J = I) holds each of its six pairs twice
// and the pairs of a landmark with itself: those are left out as its rows
// are written. The coordinates are padded with zeros to a multiple of
// four; the pairs with padding fall at positions and rows beyond the
// table's n - 1 and n, which nothing reads, and are not counted among
// those that give no value.
TL_WIDE PairTablesMade PairTablesWide(const double* X, const double* Y, const double* F, const double* G, int n,
                                      double (*ratios)[kStride], double (*angles)[kStride]) {
  static_assert(kMaxPoints % 4 == 0, "the padded rows must fit the table");
  const int n4 = (n + 3) & ~3;
  alignas(32) double x[kMaxPoints], y[kMaxPoints], f[kMaxPoints], g[kMaxPoints];
  for (int i = 0; i < n4; ++i) {
    const bool real = i < n;
    x[i] = real ? X[i] : 0;
    y[i] = real ? Y[i] : 0;
    f[i] = real ? F[i] : 0;
    g[i] = real ? G[i] : 0;
  }
  double (*const table[2])[kStride] = {ratios, angles};
  const Lanes4 lane = {0, 1, 2, 3}, count = Broadcast(n);
  const Mask4 all = {-1, -1, -1, -1};
  Mask4 allValid[2] = {all, all};
  for (int I = 0; I < n4; I += 4) {
    for (int J = I; J < n4; J += 4) {
      FourPairs p[4];
      if (J > I && J + 4 <= n) {  // every pair of the block real and above the diagonal
        for (int r = 0; r < 4; ++r) {
          p[r] = FourQuotients(x, y, f, g, I + r, J);
          for (int t = 0; t < 2; ++t) allValid[t] &= p[r].valid[t];
        }
      } else {  // only the real pairs j < n above the diagonal, j > i, count
        const Lanes4 j = Broadcast(J) + lane;
        const Mask4 real = j < count;
        for (int r = 0; r < 4; ++r) {
          p[r] = FourQuotients(x, y, f, g, I + r, J);
          const Mask4 above = j > Broadcast(I + r);
          const Mask4 counted = I + r < n ? (real & above) : Mask4{0, 0, 0, 0};
          for (int t = 0; t < 2; ++t) allValid[t] &= p[r].valid[t] | ~counted;
        }
      }
      for (int t = 0; t < 2; ++t) {
        if (J == I) {
          alignas(32) double q[4][4];
          for (int r = 0; r < 4; ++r) StoreLanes(q[r], p[r].q[t]);
          for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
              if (c != r) table[t][I + r][I + c - (c > r)] = q[r][c];
          continue;
        }
        Lanes4 v[4];
        for (int r = 0; r < 4; ++r) {
          v[r] = p[r].q[t];
          StoreLanes(&table[t][I + r][J - 1], v[r]);
        }
        Transpose4(v);
        for (int c = 0; c < 4; ++c) StoreLanes(&table[t][J + c][I], v[c]);
      }
    }
  }
  auto some = [](const Mask4& m) { return (m[0] & m[1] & m[2] & m[3]) != -1; };
  return {some(allValid[0]), some(allValid[1])};
}

// Both tables: ratios and angles.
PairTablesMade PairTables(const double* X, const double* Y, const double* F, const double* G,
                          int n, double (*ratios)[kStride], double (*angles)[kStride]) {
  if (HaveWideVectors()) return PairTablesWide(X, Y, F, G, n, ratios, angles);
  return {PairTableBody<PairKind::kRatio>(X, Y, F, G, n, ratios),
          PairTableBody<PairKind::kAngle>(X, Y, F, G, n, angles)};
}

// The median of row i of `table` (n - 1 values), leaving out the NaN
// entries when `compact`; nothing when no value is left.
template <class F>
std::optional<double> RowMedian(const double* v, int n, bool compact, F f) {
  double row[kMaxPoints], scratch[kMaxPoints];
  int count = n - 1;
  if (compact) {
    count = 0;
    for (int j = 0; j < n - 1; ++j) {
      row[count] = v[j];
      count += v[j] == v[j];
    }
    v = row;
  }
  if (count == 0) return std::nullopt;
  return MedianOf(v, count, scratch, f);
}

// Rows of up to kFourMiddlesMax values, four at a time: each row's median is
// f of its middle value, or the mean of f of its two middles, as MedianOf
// gives it; a zero among the middles goes to MedianOf itself, which decides
// the zero's sign from the row.
template <class F>
int RowMediansInFours(double (*table)[kStride], int n, bool compact, F f, double* medians) {
  int rows = 0;
  for (int i = 0; i < n; i += 4) {
    const double* four[4];
    for (int r = 0; r < 4; ++r) four[r] = i + r < n ? table[i + r] : nullptr;
    const FourMiddles m = SelectFourMiddles(four, n - 1);
    for (int r = 0; r < 4 && i + r < n; ++r) {
      const int count = m.count[r];
      const Middles middle = m.middles[r];
      if (count == 0) continue;
      if (middle.lower == 0 || middle.upper == 0)
        medians[rows++] = *RowMedian(table[i + r], n, compact, f);
      else
        medians[rows++] = count % 2 ? f(middle.upper) : (f(middle.lower) + f(middle.upper)) / 2;
    }
  }
  return rows;
}

// The median of each landmark's row of `table`, leaving out the NaN entries;
// landmarks whose row stays empty are skipped. Returns the number of medians.
template <class F>
int RowMedians(double (*table)[kStride], int n, bool compact, F f, double* medians) {
  if (n - 1 <= kFourMiddlesMax) return RowMediansInFours(table, n, compact, f, medians);
  int rows = 0;
  for (int i = 0; i < n; ++i)
    if (const std::optional<double> m = RowMedian(table[i], n, compact, f)) medians[rows++] = *m;
  return rows;
}

// The median of the row medians when every row holds n - 1 values, n - 1
// odd: each row median is then f of the row's middle quotient, and f is
// non-decreasing, so the median of the row medians is the mean of f over
// the two middle quotients among the rows' middle quotients. Most rows are
// far from those two; a counting pass shows that without selecting.
// The bounds are taken from the exact middles of 16 rows spread over the
// table: rows whose middle lies below the lower bound or above the upper
// one are only counted, the others selected (among the few values between
// the bounds, SelectKthBracketed). When the two middle quotients are not
// among those between the bounds, or one is a zero (whose sign the
// selection sort decides), there is no answer here and every row is
// selected as RowMedians does.
template <class F>
std::optional<double> BracketedMedianOfRowMedians(double (*table)[kStride], int n, F f) {
  const int count = n - 1, k = count / 2;
  constexpr int kSample = 16;
  double sample[kSample], sorted[kSample];
  for (int s = 0; s < kSample; ++s) sorted[s] = sample[s] = SelectKth(table[s * n / kSample], count, k);
  SortSixteen(sorted);
  const double lo = sorted[4], hi = sorted[11];
  double between[kMaxPoints];
  int below = 0, nBetween = 0;
  for (int i = 0, s = 0; i < n; ++i) {
    double middle;
    if (s < kSample && i == s * n / kSample) {
      middle = sample[s++];
      if (middle < lo) {
        ++below;
        continue;
      }
      if (middle > hi) continue;
    } else {
      const Bracketed b = SelectKthBracketed(table[i], count, k, lo, hi);
      below += b.side < 0;
      if (b.side != 0) continue;
      middle = b.value;
    }
    between[nBetween++] = middle;
  }
  const int upper = n / 2;  // 0-based position of the upper middle of n rows
  if (below > upper - 1 || upper - below >= nBetween) return std::nullopt;
  const double qLo = SelectKth(between, nBetween, upper - 1 - below);
  const double qHi = SelectKth(between, nBetween, upper - below);
  if (qLo == 0 || qHi == 0) return std::nullopt;
  return (f(qLo) + f(qHi)) / 2;
}

// The median of the row medians of `table` (RowMedians, then MedianOf), or
// nothing when every row is empty.
template <class F>
std::optional<double> MedianOfRowMedians(double (*table)[kStride], int n, bool compact, F f) {
  if (!compact && n % 2 == 0 && n >= 32) {
    if (const std::optional<double> m = BracketedMedianOfRowMedians(table, n, f)) return m;
  }
  double medians[kMaxPoints], scratch[kMaxPoints];
  const int rows = RowMedians(table, n, compact, f, medians);
  if (rows == 0) return std::nullopt;
  return MedianOf(medians, rows, scratch, Identity);
}

}  // namespace

double Median(const double* values, int n) {
  if (n > kMaxPoints) {  // longer than any point list: no fast path needed
    std::vector<double> copy(values, values + n);
    return SelectionMedian(copy.data(), n);
  }
  double scratch[kMaxPoints];
  return MedianOf(values, n, scratch, Identity);
}

RobustCorrection EstimateCorrection(const PointSet& xy, const PointSet& fit, int n) {
  RobustCorrection r;
  n = std::clamp(n, 0, kMaxPoints);
  const double* X = xy.X.data() + 1;
  const double* Y = xy.Y.data() + 1;
  const double* F = fit.X.data() + 1;
  const double* G = fit.Y.data() + 1;

  // Both tables in one pass (about 57 KiB: the first-level cache holds
  // one and the second level both).
  double ratios[kMaxPoints][kStride], angles[kMaxPoints][kStride];
  double scratch[kMaxPoints];
  const PairTablesMade made = PairTables(X, Y, F, G, n, ratios, angles);
  const std::optional<double> ratio = MedianOfRowMedians(ratios, n, made.ratioGaps, SquareRoot);
  if (!ratio) return r;
  const double rho = *ratio;

  const std::optional<double> turn = MedianOfRowMedians(angles, n, made.angleGaps, ArcTangent);
  if (!turn) return r;
  const double angle = *turn;

  const double c = rho * std::cos(angle), s = rho * std::sin(angle);
  double rx[kMaxPoints], ry[kMaxPoints];
  bool finite = std::isfinite(c) && std::isfinite(s);
  for (int i = 0; i < n; ++i) {
    rx[i] = (X[i] - c * F[i]) + s * G[i];
    ry[i] = (Y[i] - s * F[i]) - c * G[i];
    finite = finite && std::isfinite(rx[i]) && std::isfinite(ry[i]);
  }
  if (!finite) return r;  // an overflow: no correction can be trusted
  r.mx = MedianOf(rx, n, scratch, Identity);
  r.my = MedianOf(ry, n, scratch, Identity);
  r.rho = rho;
  r.angle = angle;
  r.c = c;
  r.s = s;
  r.ok = true;
  return r;
}

FitResult RobustFit(const PointSet& xy, const PointSet& uv, int n) {
  FitResult lsq = LeastSquaresFit(xy, uv, n);
  if (lsq.problem != FitProblem::kNone) return lsq;
  PointSet fit;
  ApplyTransform(lsq.transform, uv, n, fit);
  return RobustFitFrom(lsq, xy, fit, n);
}

FitResult RobustFitFrom(const FitResult& lsq, const PointSet& xy, const PointSet& fit, int n) {
  const RobustCorrection k = EstimateCorrection(xy, fit, n);
  if (!k.ok) return lsq;  // rho stays 1
  FitResult r;
  r.transform = ComposeTransform(lsq.transform, k.c, k.s, k.mx, k.my);
  r.rho = k.rho;
  const Transform& t = r.transform;
  if (!std::isfinite(t.tx) || !std::isfinite(t.ty) || !std::isfinite(t.a) || !std::isfinite(t.b))
    return lsq;
  return r;
}

}  // namespace tl
