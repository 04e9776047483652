// The fits from R: one pair, all pairs of two samples on worker threads that
// R can interrupt, and the group average. The R functions (R/fit.R) check
// their arguments and bring extreme magnitudes near 1 first; what reaches
// here is checked again, so that nothing can crash the session.
#include "base/exact_arithmetic.h"

#include <Rcpp.h>

#include <limits>
#include <string>
#include <vector>

#include "fitting/least_squares.h"
#include "fitting/residual_report.h"
#include "fitting/robust_fit.h"
#include "fitting/transform.h"
#include "interruptible.h"
#include "multivariate/batch_tables.h"
#include "multivariate/group_stats.h"
#include "r_shapes.h"

namespace {

using tl::PointSet;
using tlr::CheckLandmarks;
using tlr::OnOnePoint;
using tlr::ToMatrix;
using tlr::ToPointSet;
using tlr::ToShapes;

// One comparison as the program makes it: B fitted onto A, the fitted
// points and the residual metrics of the batch table.
struct PairFit {
  // When this is not kNone, FitPair has returned before filling the fields below, so callers test
  // it before they use them.
  tl::FitProblem problem = tl::FitProblem::kNone;
  tl::Transform transform;
  PointSet fitted;
  tl::ResidualMeasurement measurement;
};

// Runs fit, transform and measurement in that order, since the residuals are taken from the fitted
// points. A refusal comes back as a value rather than an R error, and no R object is touched,
// which lets FitAllPairs call this on its worker threads.
PairFit FitPair(const PointSet& a, const PointSet& b, int k, bool robust) {
  PairFit p;
  const tl::FitResult f = robust ? tl::RobustFit(a, b, k) : tl::LeastSquaresFit(a, b, k);
  p.problem = f.problem;
  if (p.problem != tl::FitProblem::kNone) return p;
  p.transform = f.transform;
  tl::ApplyTransform(p.transform, b, k, p.fitted);
  tl::MeasureResiduals(a, p.fitted, k, p.transform, p.measurement);
  return p;
}

// The core's refusal in the words of the R call: `a` and `b` name the two
// shapes (b is the one fitted).
[[noreturn]] void StopFit(tl::FitProblem problem, const std::string& a, const std::string& b) {
  // Rcpp::stop throws, so no case falls through to the next. The fitted shape is named first:
  // StopFit(problem, "A", "B") begins "the fit of B onto A". The default case takes every other
  // value, kNone included, so callers must rule out kNone first.
  switch (problem) {
    case tl::FitProblem::kShape2OnOnePoint:
      Rcpp::stop("the fit of %s onto %s is refused: all landmarks of %s lie on one point", b, a, b);
    case tl::FitProblem::kNotFinite:
      Rcpp::stop("the fit of %s onto %s is refused: their coordinates are too large to fit", b, a);
    default:
      Rcpp::stop("the fit of %s onto %s is refused: fewer than 2 landmarks", b, a);
  }
}

}  // namespace

// [[Rcpp::export(.tl_fit)]]
Rcpp::List FitShapes(Rcpp::NumericMatrix A, Rcpp::NumericMatrix B, bool robust) {
  const int k = A.nrow();
  CheckLandmarks(k);
  // ToPointSet gets a bare pointer and k, so the dimensions must be settled before the matrices
  // are read; a B with fewer rows would be read past its end.
  if (A.ncol() != 2 || B.ncol() != 2 || B.nrow() != k) Rcpp::stop("A and B must both be k x 2");
  const PointSet a = ToPointSet(A.begin(), k), b = ToPointSet(B.begin(), k);
  if (OnOnePoint(a, k)) Rcpp::stop("all landmarks of A lie on one point");
  if (OnOnePoint(b, k)) Rcpp::stop("all landmarks of B lie on one point");
  const PairFit p = FitPair(a, b, k, robust);
  if (p.problem != tl::FitProblem::kNone) StopFit(p.problem, "A", "B");
  const tl::Transform& t = p.transform;
  const tl::ResidualMeasurement& m = p.measurement;
  Rcpp::NumericVector length(k);
  // Landmarks count from 1 in the core and from 0 in the Rcpp vector, so landmark 1 goes to
  // length[0].
  for (int i = 1; i <= k; ++i) length[i - 1] = m.length[i];
  return Rcpp::List::create(
      Rcpp::_["a"] = t.a, Rcpp::_["b"] = t.b, Rcpp::_["tx"] = t.tx, Rcpp::_["ty"] = t.ty,
      Rcpp::_["Bhat"] = ToMatrix(p.fitted, k), Rcpp::_["length"] = length,
      Rcpp::_["av_rel_length"] = m.metrics.avRelLength,
      Rcpp::_["rms_rel_length"] = m.metrics.rmsRelLength, Rcpp::_["size_ratio"] = m.metrics.rho);
}

// [[Rcpp::export(.tl_batch)]]
Rcpp::List FitAllPairs(Rcpp::NumericVector X, Rcpp::NumericVector Y, int k, bool robust,
                       int threads) {
  const std::vector<PointSet> xs = ToShapes(X, k, "X"), ys = ToShapes(Y, k, "Y");
  const size_t n = xs.size(), m = ys.size();
  if (n == 0 || m == 0) Rcpp::stop("X and Y must hold at least one specimen each");
  // The product is formed in double because the pair index is an int: 50000 x 50000 gives 2.5e9,
  // above 2147483647, and is refused before the narrowing below.
  if (static_cast<double>(n) * m > std::numeric_limits<int>::max())
    Rcpp::stop("too many pairs for one call (%.0f)", static_cast<double>(n) * m);
  const int pairs = static_cast<int>(n * m);
  Rcpp::NumericMatrix av(n, m), rms(n, m), ratio(n, m);
  // One slot per pair, here and in the three matrices. A worker writes only the slots of its own
  // range, so the writes need no lock.
  std::vector<tl::FitProblem> problem(pairs, tl::FitProblem::kNone);
  // The bare pointers are taken here, on R's thread, so that the workers write plain doubles.
  double* avp = av.begin();
  double* rmsp = rms.begin();
  double* ratiop = ratio.begin();
  // Pair p is Y[, , p / n] fitted onto X[, , p % n]: column-major, as R
  // stores the matrices. No R object is touched on the workers.
  RunInPieces(pairs, threads, [&](int begin, int end) {
    for (int p = begin; p < end; ++p) {
      // With n = 3, pair 7 is xs[1] and ys[2], which is row 1, column 2 of the matrices, counted
      // from 0.
      const PairFit f = FitPair(xs[p % n], ys[p / n], k, robust);
      // A refusal is only recorded here, because an R error must not be raised on a worker thread.
      // The metrics stored beside it do not reach R, as the loop after the run stops the call.
      problem[p] = f.problem;
      avp[p] = f.measurement.metrics.avRelLength;
      rmsp[p] = f.measurement.metrics.rmsRelLength;
      ratiop[p] = f.measurement.metrics.rho;
    }
  });
  // Back on R's thread, the refused pair with the lowest index is reported, whichever worker met
  // it first. With n = 3, pair 7 is named as X specimen 2 and Y specimen 3.
  for (int p = 0; p < pairs; ++p)
    if (problem[p] != tl::FitProblem::kNone)
      StopFit(problem[p], "X specimen " + std::to_string(p % n + 1),
              "Y specimen " + std::to_string(p / n + 1));
  return Rcpp::List::create(Rcpp::_["av_rel_length"] = av, Rcpp::_["rms_rel_length"] = rms,
                            Rcpp::_["size_ratio"] = ratio);
}

// [[Rcpp::export(.tl_group_average)]]
Rcpp::List GroupAverage(Rcpp::NumericVector X, Rcpp::NumericMatrix reference, bool robust) {
  const int k = reference.nrow();
  CheckLandmarks(k);
  if (reference.ncol() != 2) Rcpp::stop("reference must be k x 2");
  const PointSet ref = ToPointSet(reference.begin(), k);
  if (OnOnePoint(ref, k)) Rcpp::stop("all landmarks of reference lie on one point");
  const std::vector<PointSet> xs = ToShapes(X, k, "X");
  if (xs.size() < 2) Rcpp::stop("an average needs at least two specimens");
  // The largest 16-bit unsigned value, 65535, is itself still accepted.
  if (xs.size() > std::numeric_limits<uint16_t>::max())
    Rcpp::stop("an average takes at most %d specimens", std::numeric_limits<uint16_t>::max());
  tl::BatchSums sums;
  for (size_t j = 0; j < xs.size(); ++j) {
    // Every specimen is fitted onto the same fixed reference, not onto a running mean, so one pass
    // is enough. The loop runs on R's thread, so a refusal can stop the call at once.
    const PairFit f = FitPair(ref, xs[j], k, robust);
    if (f.problem != tl::FitProblem::kNone)
      StopFit(f.problem, "the reference", "X specimen " + std::to_string(j + 1));
    const tl::ResidualMetrics& m = f.measurement.metrics;
    tl::AccumulateShape(sums, f.fitted, k, ref, m.avRelLength, m.rmsRelLength, m.rho);
  }
  // The sums must hold all specimens before the statistics are drawn from them.
  const tl::BatchStatistics stats = tl::FinishStatistics(sums, k, ref);
  // PointSet serves here as a carrier of x and y pairs for ToMatrix; the covariance is one number
  // per landmark and goes into a plain vector.
  PointSet mean, variance;
  Rcpp::NumericVector covariance(k);
  for (int i = 1; i <= k; ++i) {
    const tl::LandmarkStats& l = stats.landmarks[i];
    mean.X[i] = l.mx;
    mean.Y[i] = l.my;
    variance.X[i] = l.vx;
    variance.Y[i] = l.vy;
    covariance[i - 1] = l.c;
  }
  // Both vectors below take these names by position, so their values must keep this order.
  const Rcpp::CharacterVector metricNames = {"av_rel_length", "rms_rel_length", "size_ratio"};
  Rcpp::NumericVector metricMean = {stats.av.mean, stats.rms.mean, stats.rho.mean};
  Rcpp::NumericVector metricSd = {stats.av.deviation, stats.rms.deviation, stats.rho.deviation};
  metricMean.names() = metricNames;
  metricSd.names() = metricNames;
  return Rcpp::List::create(Rcpp::_["mean"] = ToMatrix(mean, k),
                            Rcpp::_["var"] = ToMatrix(variance, k), Rcpp::_["cov"] = covariance,
                            Rcpp::_["n"] = static_cast<int>(xs.size()),
                            Rcpp::_["metrics_mean"] = metricMean, Rcpp::_["metrics_sd"] = metricSd);
}
