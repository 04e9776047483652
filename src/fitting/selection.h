// The k-th smallest of a few dozen reals, fast: the median steps of the
// robust fit select 120 middle values per fit, so this avoids the
// unpredictable branches of a textbook quickselect.
#pragma once

namespace tl {

constexpr int kMaxSelect = 64;

// The k-th smallest (0-based, 0 <= k < n <= 64) of in[0..n-1]; in unchanged.
// The values must not be NaN. Equal values may come from any position, so
// only the sign of a zero result can differ from another method's.
// Uses the processor's 256-bit vector unit when it has one (SelectKthWide),
// SelectKthScalar otherwise; both give the same value.
double SelectKth(const double* in, int n, int k);
double SelectKthScalar(const double* in, int n, int k);

// The wide build where it is chosen (HaveWideVectors, base/vector_unit.h),
// else SelectKthScalar.
double SelectKthWide(const double* in, int n, int k);

// The (k-1)-th and the k-th smallest (0-based, 1 <= k < n <= 64) of
// in[0..n-1], in unchanged: the two middle values of an even count with
// k = n / 2. The values must not be NaN; as for SelectKth, only the sign of
// a zero can differ from another method's.
struct Middles {
  double lower = 0, upper = 0;
};
Middles SelectMiddles(const double* in, int n, int k);
Middles SelectMiddlesScalar(const double* in, int n, int k);

// The middles of four rows at once, rows of up to kFourMiddlesMax values:
// rows[r][0..n-1], NaN where the row has no value, a null row having none.
// For each row, the count c of its values and its (c/2 - 1)-th and
// (c/2)-th smallest (both the (c/2)-th when c is odd; unset when c is 0),
// values as SelectMiddles gives them. The wide build sorts the four rows
// in the lanes of one vector unit's network.
constexpr int kFourMiddlesMax = 16;
struct FourMiddles {
  int count[4] = {0, 0, 0, 0};
  Middles middles[4];
};
FourMiddles SelectFourMiddles(const double* const rows[4], int n);
FourMiddles SelectFourMiddlesScalar(const double* const rows[4], int n);

// Where the k-th smallest of in[0..n-1] lies against the bounds lo <= hi:
// below lo (side -1), above hi (+1) or between them (0, and then `value`
// is the k-th smallest). One counting pass decides the side; the selection
// is made only among the values between the bounds.
struct Bracketed {
  int side = 0;
  double value = 0;
};
Bracketed SelectKthBracketed(const double* in, int n, int k, double lo, double hi);
Bracketed SelectKthBracketedScalar(const double* in, int n, int k, double lo, double hi);

// Sorts v[0..15] ascending with a fixed network of 60 compare-exchanges.
void SortSixteen(double* v);

}  // namespace tl
