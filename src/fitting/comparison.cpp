/*
 * Runs one comparison as a chain: fit, transform taken, fitted points, residuals, listing, each
 * step reading the result of the one before.
 */
#include "base/exact_arithmetic.h"
#include "fitting/comparison.h"

#include "fitting/robust_fit.h"
#include "fitting/transform.h"

namespace tl {

void CompareInto(const PointSet& xy, const PointSet& uv, int n, const ComparisonInputs& in, Comparison& out,
                 FitOwnSums sums) {
  ResidualMeasurement m;
  if (in.robust)
    out.fit = RobustFit(xy, uv, n);
  else if (sums.xy && sums.uv)
    out.fit = LeastSquaresFit(xy, *sums.xy, uv, *sums.uv, n);
  else
    out.fit = LeastSquaresFit(xy, uv, n);
  // A refused fit is measured under the default Transform, while out.fit keeps the problem.
  const Transform t = out.fit.problem == FitProblem::kNone ? out.fit.transform : Transform{};
  ApplyTransform(t, uv, n, out.fitted);
  out.fittedKept = true;
  MeasureResiduals(xy, out.fitted, n, t, m);
  out.metrics = m.metrics;
  // The listing is only appended to, so a reused `out` would otherwise keep its earlier text.
  out.listing.clear();
  AppendResidualListing(ResidualListingFor(in.commandKey, t), in.name1, in.name2, xy, out.fitted, m, out.listing);
}

ResidualListing ResidualListingFor(char commandKey, const Transform& t) {
  switch (commandKey) {
    // With tx = 2, ty = -2 and b = 0 the sum is 0, so J gives kCoordinates.
    case 'J': return CountsAsFit(t) ? ResidualListing::kFull : ResidualListing::kCoordinates;
    case 'j': return ResidualListing::kTableRow;
    default: return ResidualListing::kNone;
  }
}

}  // namespace tl
