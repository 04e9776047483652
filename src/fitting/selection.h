// The k-th smallest of a few dozen reals, fast: the median steps of the
// robust fit select 120 middle values per fit, so this avoids the
// unpredictable branches of a textbook quickselect.
#pragma once

namespace tl {

constexpr int kMaxSelect = 64;

// The k-th smallest (0-based, 0 <= k < n <= 64) of in[0..n-1]; in unchanged.
// The values must not be NaN. Equal values may come from any position, so
// only the sign of a zero result can differ from another method's.
double SelectKth(const double* in, int n, int k);

// Sorts v[0..15] ascending with a fixed network of 60 compare-exchanges.
void SortSixteen(double* v);

}  // namespace tl
