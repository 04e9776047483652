// Four least-squares comparisons at once: one shape-1 and four shape-2s,
// each shape-2 in one lane of the vector unit (base/vector_unit.h). The
// sums of the fit and of the residual lengths are added in index order, one
// addition after the other; four comparisons side by side add four sums in
// the time of one.
#pragma once
#include <array>
#include <span>

#include "fitting/least_squares.h"
#include "fitting/residual_report.h"

namespace tl {

// What a comparison by least squares yields, but for the fitted landmarks.
struct LeastSquaresComparison {
  FitResult fit;
  ResidualMetrics metrics;
  bool hasLengths = false;  // as ResidualMeasurement::hasLengths
};

// For each k, to the bit what the comparison one at a time gives:
//   fit = LeastSquaresFit(xy, xySums, *uv[k], *uvSums[k], n);
//   t = the fit's transform, or the reset one when the fit is refused;
//   and the metrics (and hasLengths) of MeasureResiduals(xy, fitted, n, t),
//   fitted = ApplyTransform(t, *uv[k], n).
// The shapes go four by four (their count a multiple of 4). False, with
// nothing written, where it does not apply: the plain build chosen
// (HaveWideVectors false), a count not a multiple of 4, n outside 2..60,
// or own sums of another count than n.
bool CompareByLeastSquaresInFours(const PointSet& xy, const OwnSums& xySums,
                                  std::span<const PointSet* const> uv, std::span<const OwnSums* const> uvSums,
                                  int n, std::span<LeastSquaresComparison> out);

}  // namespace tl
