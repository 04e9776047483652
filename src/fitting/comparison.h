// One comparison as a value: shape-2 fitted onto shape-1 by the fit mode,
// the fit measured, and the listing its residual report prints. A pure
// function of shape-1, shape-2's landmarks, the fit mode, the command key
// and the two names; a batch run makes its comparisons ahead with it
// (workspace/fits_ahead.h) and the shape-2 fit of the Workspace takes them.
#pragma once
#include <string>
#include <string_view>

#include "fitting/least_squares.h"
#include "fitting/residual_report.h"

namespace tl {

struct Comparison {
  FitResult fit;            // by the fit mode; problem set when refused
  PointSet fitted;          // shape-2's landmarks under the fit taken (1..count), if kept
  // Whether `fitted` is kept; if not, they are made again from shape-2
  // when the fit is taken (the same values, from the same expression).
  bool fittedKept = true;
  ResidualMetrics metrics;  // of the fitted shape (of the unfitted one when refused)
  std::string listing;      // what the residual report writes on the listing channel
};

// What a comparison reads besides the shapes: the fit mode, the key whose
// listing the residual report prints, and the names the listing shows.
struct ComparisonInputs {
  bool robust = false;
  char commandKey = 0;
  std::string_view name1, name2;
};

// The own sums of shape-1 and of one shape-2 (of their counts) for a
// least-squares fit, when they are at hand.
struct FitOwnSums {
  const OwnSums* xy = nullptr;
  const OwnSums* uv = nullptr;
};

// uv[1..n] fitted onto xy by repeated medians (robust) or least squares:
// the Transform reset, the fit taken unless refused, the fitted points from
// the Transform that stands, the residual report. Into `out`, whose
// buffers are reused.
void CompareInto(const PointSet& xy, const PointSet& uv, int n, const ComparisonInputs& in, Comparison& out,
                 FitOwnSums sums = {});
inline Comparison Compare(const PointSet& xy, const PointSet& uv, int n, const ComparisonInputs& in) {
  Comparison out;
  CompareInto(xy, uv, n, in, out);
  return out;
}

// The listing a key prints: J the full listing (the coordinates alone while
// the Transform counts as no fit made), j a row of the batch table, any
// other key none.
ResidualListing ResidualListingFor(char commandKey, const Transform& t);

}  // namespace tl
