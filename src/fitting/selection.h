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
