// The pieces of the block-wise comparisons (R/blocks.R): the k nearest
// shapes of one block of rows x columns, the merge of two lists of nearest
// shapes, and a checksum of the inputs that a folder of blocks is made for.
// A block is computed wholly here, on the threads it is given; what goes
// back to R is one block's worth, never the whole matrix.
#include "base/exact_arithmetic.h"
#include <Rcpp.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "fitting/least_squares.h"
#include "fitting/residual_report.h"
#include "fitting/robust_fit.h"
#include "fitting/transform.h"
#include "interruptible.h"
#include "multivariate/procrustes_distances.h"
#include "r_shapes.h"

namespace {

using tl::PointSet;

// What a block ranks its pairs by; the numbers are R's (R/blocks.R).
enum class Metric { kFull = 1, kAvRelLength = 2, kRmsRelLength = 3 };

// The residual metric of B fitted onto A, as tl_batch gives it; NaN when
// the fit is refused.
double MetricOf(const tl::FitResult& f, const PointSet& a, const PointSet& b, int k, Metric metric) {
  PointSet fitted;
  tl::ApplyTransform(f.transform, b, k, fitted);
  tl::ResidualMeasurement m;
  tl::MeasureResiduals(a, fitted, k, f.transform, m);
  return metric == Metric::kAvRelLength ? m.metrics.avRelLength : m.metrics.rmsRelLength;
}
double FitMetric(const PointSet& a, const PointSet& b, int k, bool robust, Metric metric) {
  const tl::FitResult f = robust ? tl::RobustFit(a, b, k) : tl::LeastSquaresFit(a, b, k);
  if (f.problem != tl::FitProblem::kNone) return std::numeric_limits<double>::quiet_NaN();
  return MetricOf(f, a, b, k, metric);
}

// The largest magnitude of the coordinates of a shape's landmarks 1..k.
double Extent(const PointSet& p, int k) {
  double e = 0;
  for (int i = 1; i <= k; ++i) e = std::max({e, std::fabs(p.X[i]), std::fabs(p.Y[i])});
  return e;
}

// The resistant fit's rms length of B fitted onto A when it can be below
// `bound`; +infinity, without the resistant fit, when it cannot. The
// least-squares fit leaves the least sum of squared residuals of all
// similarity fits, so no resistant fit has a smaller rms length; what
// rounding can take from that (a few hundred units in the last place of
// the largest coordinate the fit carries) lies far within the margin of
// 2^-20 of a bound on that coordinate (from the shapes' extents), so a
// pair is passed over only where its resistant rms length is at least
// `bound`. NaN when the fit is refused.
double RobustRmsBelow(const PointSet& a, double extentA, const PointSet& b, double extentB, int k,
                      double bound) {
  const tl::FitResult lsq = tl::LeastSquaresFit(a, b, k);
  if (lsq.problem != tl::FitProblem::kNone) return std::numeric_limits<double>::quiet_NaN();
  PointSet fitted;
  tl::ApplyTransform(lsq.transform, b, k, fitted);
  if (bound < std::numeric_limits<double>::infinity()) {
    tl::ResidualMeasurement m;
    tl::MeasureResiduals(a, fitted, k, lsq.transform, m);
    const tl::Transform& t = lsq.transform;
    const double carried = (std::fabs(t.a) + std::fabs(t.b)) * extentB + std::max(std::fabs(t.tx), std::fabs(t.ty));
    if (m.metrics.rmsRelLength >= bound + std::ldexp(std::max(extentA, carried), -20))
      return std::numeric_limits<double>::infinity();
  }
  return MetricOf(tl::RobustFitFrom(lsq, a, fitted, k), a, b, k, Metric::kRmsRelLength);
}

// The `nearest` best of one column, best first; a tie keeps the candidate
// offered first (the lower index, as the rows are offered in order).
struct Best {
  int size = 0;
  int* index;
  double* distance;

  // The distance a candidate must be below to be kept.
  double Bound(int nearest) const {
    return size == nearest ? distance[size - 1] : std::numeric_limits<double>::infinity();
  }

  void Offer(int i, double d, int nearest) {
    if (size == nearest && !(d < distance[size - 1])) return;
    int at = size < nearest ? size++ : size - 1;
    while (at > 0 && d < distance[at - 1]) {
      distance[at] = distance[at - 1];
      index[at] = index[at - 1];
      --at;
    }
    distance[at] = d;
    index[at] = i;
  }
};

}  // namespace

// For each shape j of Y, the `nearest` shapes of X that it is nearest to
// (Y[, , j] fitted onto X[, , i] for the residual metrics). Indices are
// 1-based and offset by xOffset; with `self`, the pair of one specimen with
// itself (global indices equal) is left out. Columns with fewer candidates
// than `nearest` are filled with NA. A refused fit stops with the pair.
// [[Rcpp::export(.tl_nearest_block)]]
Rcpp::List NearestBlock(Rcpp::NumericVector X, Rcpp::NumericVector Y, int k, int nearest,
                        bool robust, int metric, int xOffset, int yOffset, bool self,
                        int threads) {
  const R_xlen_t block = 2 * static_cast<R_xlen_t>(k);
  const int n = static_cast<int>(X.size() / block), m = static_cast<int>(Y.size() / block);
  if (k < 2 || k > tl::kMaxPoints || n < 1 || m < 1 || nearest < 1 || metric < 1 || metric > 3)
    Rcpp::stop("a block needs shapes of 2 to %d landmarks and at least one nearest shape",
               tl::kMaxPoints);
  const Metric how = static_cast<Metric>(metric);
  // The full distance is that of tl_distances, from the preshapes; the
  // residual metrics fit the shapes as restored.
  std::vector<PointSet> xs, ys;
  std::vector<double> zx, zy, xExtent, yExtent;  // preshapes; the shapes' extents
  if (how == Metric::kFull) {
    zx = tl::Preshapes({X.begin(), k, n});
    zy = tl::Preshapes({Y.begin(), k, m});
  } else {
    for (int i = 0; i < n; ++i) xs.push_back(tlr::ToPointSet(X.begin() + i * block, k));
    for (int j = 0; j < m; ++j) ys.push_back(tlr::ToPointSet(Y.begin() + j * block, k));
    for (const PointSet& p : xs) xExtent.push_back(Extent(p, k));
    for (const PointSet& p : ys) yExtent.push_back(Extent(p, k));
  }
  Rcpp::IntegerMatrix index(nearest, m);
  Rcpp::NumericMatrix distance(nearest, m);
  std::fill(index.begin(), index.end(), NA_INTEGER);
  std::fill(distance.begin(), distance.end(), NA_REAL);
  int* indexp = index.begin();
  double* distancep = distance.begin();
  std::vector<int> refused(m, -1);
  RunInPieces(m, threads, [&](int begin, int end) {
    for (int j = begin; j < end; ++j) {
      Best best{0, indexp + static_cast<R_xlen_t>(j) * nearest,
                distancep + static_cast<R_xlen_t>(j) * nearest};
      for (int i = 0; i < n; ++i) {
        if (self && xOffset + i == yOffset + j) continue;
        double d;
        if (how == Metric::kFull)
          d = tl::PreshapeDistance(zy.data() + j * block, zx.data() + i * block, k, tl::DistanceType::kFull);
        else if (robust && how == Metric::kRmsRelLength)
          d = RobustRmsBelow(xs[i], xExtent[i], ys[j], yExtent[j], k, best.Bound(nearest));
        else
          d = FitMetric(xs[i], ys[j], k, robust, how);
        if (std::isnan(d)) {
          refused[j] = i;
          break;
        }
        best.Offer(xOffset + i + 1, d, nearest);
      }
    }
  });
  for (int j = 0; j < m; ++j)
    if (refused[j] >= 0)
      Rcpp::stop("the fit of Y specimen %d onto X specimen %d is refused", yOffset + j + 1,
                 xOffset + refused[j] + 1);
  return Rcpp::List::create(Rcpp::_["index"] = index, Rcpp::_["distance"] = distance);
}

// Two lists of nearest shapes for the same columns (each `nearest` x m,
// best first, NA where short) merged into one: the `nearest` best of both,
// a tie of distances in the order of the index.
// [[Rcpp::export(.tl_merge_nearest)]]
Rcpp::List MergeNearest(Rcpp::IntegerMatrix index1, Rcpp::NumericMatrix distance1,
                        Rcpp::IntegerMatrix index2, Rcpp::NumericMatrix distance2) {
  const int nearest = index1.nrow(), m = index1.ncol();
  if (index2.nrow() != nearest || index2.ncol() != m || distance1.nrow() != nearest ||
      distance1.ncol() != m || distance2.nrow() != nearest || distance2.ncol() != m)
    Rcpp::stop("the lists of nearest shapes to merge differ in size");
  Rcpp::IntegerMatrix index(nearest, m);
  Rcpp::NumericMatrix distance(nearest, m);
  for (int j = 0; j < m; ++j) {
    int a = 0, b = 0;
    for (int r = 0; r < nearest; ++r) {
      const bool haveA = a < nearest && index1(a, j) != NA_INTEGER;
      const bool haveB = b < nearest && index2(b, j) != NA_INTEGER;
      bool takeA;
      if (!haveA && !haveB) {
        index(r, j) = NA_INTEGER;
        distance(r, j) = NA_REAL;
        continue;
      }
      if (!haveB) takeA = true;
      else if (!haveA) takeA = false;
      else if (distance1(a, j) != distance2(b, j)) takeA = distance1(a, j) < distance2(b, j);
      else takeA = index1(a, j) < index2(b, j);
      if (takeA) {
        index(r, j) = index1(a, j);
        distance(r, j) = distance1(a, j);
        ++a;
      } else {
        index(r, j) = index2(b, j);
        distance(r, j) = distance2(b, j);
        ++b;
      }
    }
  }
  return Rcpp::List::create(Rcpp::_["index"] = index, Rcpp::_["distance"] = distance);
}

// A 64-bit FNV-1a checksum of the coordinates' bytes and the array's
// extents, as 16 hex digits: what a folder of blocks was computed from.
// [[Rcpp::export(.tl_checksum)]]
std::string Checksum(Rcpp::NumericVector X) {
  uint64_t h = 1469598103934665603ull;
  auto add = [&h](const void* p, size_t bytes) {
    const unsigned char* c = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < bytes; ++i) h = (h ^ c[i]) * 1099511628211ull;
  };
  Rcpp::IntegerVector dim = X.hasAttribute("dim") ? Rcpp::IntegerVector(X.attr("dim"))
                                                   : Rcpp::IntegerVector::create(X.size());
  for (int d : dim) add(&d, sizeof d);
  add(X.begin(), X.size() * sizeof(double));
  char out[17];
  std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(h));
  return out;
}
