// The R entry points over the program's arithmetic: R's k x 2 matrices and
// k x 2 x n arrays turned into PointSets, the fits, the batch of all pairs on
// all processors, the shape-file and list-file codecs, the group
// statistics, and the program's own reader and writer of files. The R functions (R/tessaloom.R) check their arguments first;
// what reaches here is checked again, so that nothing can crash the session.
#include <Rcpp.h>

#include <cerrno>
#include <limits>
#include <span>
#include <string>
#include <vector>

#include "base/cp437.h"
#include "fitting/least_squares.h"
#include "fitting/residual_report.h"
#include "fitting/robust_fit.h"
#include "fitting/transform.h"
#include "multivariate/batch_tables.h"
#include "multivariate/group_stats.h"
#include "platform/file_writer.h"
#include "platform/worker_pool.h"
#include "shapes/list_file_format.h"
#include "shapes/shape_codec.h"

namespace {

using tl::PointSet;

// Landmarks `k` of a column-major block: x in p[0..k-1], y in p[k..2k-1].
PointSet ToPointSet(const double* p, int k) {
  PointSet s;
  for (int i = 1; i <= k; ++i) {
    s.X[i] = p[i - 1];
    s.Y[i] = p[k + i - 1];
  }
  return s;
}

Rcpp::NumericMatrix ToMatrix(const PointSet& s, int k) {
  Rcpp::NumericMatrix m(k, 2);
  for (int i = 1; i <= k; ++i) {
    m(i - 1, 0) = s.X[i];
    m(i - 1, 1) = s.Y[i];
  }
  m.attr("dimnames") = Rcpp::List::create(R_NilValue, Rcpp::CharacterVector::create("x", "y"));
  return m;
}

void CheckLandmarks(int k) {
  if (k < 2 || k > tl::kMaxPoints)
    Rcpp::stop("a shape needs 2 to %d landmarks, not %d", tl::kMaxPoints, k);
}

bool OnOnePoint(const PointSet& s, int k) {
  for (int i = 2; i <= k; ++i)
    if (s.X[i] != s.X[1] || s.Y[i] != s.Y[1]) return false;
  return true;
}

// The shapes of a k x 2 x n array; `what` names the array in messages.
std::vector<PointSet> ToShapes(const Rcpp::NumericVector& a, int k, const char* what) {
  CheckLandmarks(k);
  const R_xlen_t block = 2 * static_cast<R_xlen_t>(k);
  if (a.size() % block != 0) Rcpp::stop("%s does not hold whole k x 2 shapes", what);
  std::vector<PointSet> shapes(a.size() / block);
  for (size_t j = 0; j < shapes.size(); ++j) {
    shapes[j] = ToPointSet(a.begin() + j * block, k);
    if (OnOnePoint(shapes[j], k))
      Rcpp::stop("%s: all landmarks of specimen %d lie on one point", what, static_cast<int>(j + 1));
  }
  return shapes;
}

// One comparison as the program makes it: B fitted onto A, the fitted
// points and the residual metrics of the batch table.
struct PairFit {
  tl::FitProblem problem = tl::FitProblem::kNone;
  tl::Transform transform;
  PointSet fitted;
  tl::ResidualMetrics metrics;
};

PairFit FitPair(const PointSet& a, const PointSet& b, int k, bool robust) {
  PairFit p;
  const tl::FitResult f = robust ? tl::RobustFit(a, b, k) : tl::LeastSquaresFit(a, b, k);
  p.problem = f.problem;
  if (p.problem != tl::FitProblem::kNone) return p;
  p.transform = f.transform;
  tl::ApplyTransform(p.transform, b, k, p.fitted);
  tl::ResidualMeasurement m;
  tl::MeasureResiduals(a, p.fitted, k, p.transform, m);
  p.metrics = m.metrics;
  return p;
}

[[noreturn]] void StopFit(tl::FitProblem problem, const std::string& pair) {
  std::string why = tl::FitProblemMessage(problem);
  if (why.rfind("Fit refused: ", 0) == 0) why.erase(0, 13);
  Rcpp::stop("the fit of %s is refused: %s", pair, why);
}

}  // namespace

// [[Rcpp::export(.tl_fit)]]
Rcpp::List FitShapes(Rcpp::NumericMatrix A, Rcpp::NumericMatrix B, bool robust) {
  const int k = A.nrow();
  CheckLandmarks(k);
  if (A.ncol() != 2 || B.ncol() != 2 || B.nrow() != k) Rcpp::stop("A and B must both be k x 2");
  const PointSet a = ToPointSet(A.begin(), k), b = ToPointSet(B.begin(), k);
  if (OnOnePoint(a, k)) Rcpp::stop("all landmarks of A lie on one point");
  if (OnOnePoint(b, k)) Rcpp::stop("all landmarks of B lie on one point");
  const PairFit p = FitPair(a, b, k, robust);
  if (p.problem != tl::FitProblem::kNone) StopFit(p.problem, "B onto A");
  const tl::Transform& t = p.transform;
  return Rcpp::List::create(
      Rcpp::_["a"] = t.a, Rcpp::_["b"] = t.b, Rcpp::_["tx"] = t.tx, Rcpp::_["ty"] = t.ty,
      Rcpp::_["Bhat"] = ToMatrix(p.fitted, k), Rcpp::_["av_rel_length"] = p.metrics.avRelLength,
      Rcpp::_["rms_rel_length"] = p.metrics.rmsRelLength, Rcpp::_["rho"] = p.metrics.rho);
}

// [[Rcpp::export(.tl_batch)]]
Rcpp::List FitAllPairs(Rcpp::NumericVector X, Rcpp::NumericVector Y, int k, bool robust) {
  const std::vector<PointSet> xs = ToShapes(X, k, "X"), ys = ToShapes(Y, k, "Y");
  const size_t n = xs.size(), m = ys.size();
  if (n == 0 || m == 0) Rcpp::stop("X and Y must hold at least one specimen each");
  if (static_cast<double>(n) * m > std::numeric_limits<int>::max())
    Rcpp::stop("too many pairs for one call (%.0f)", static_cast<double>(n) * m);
  const int pairs = static_cast<int>(n * m);
  Rcpp::NumericMatrix av(n, m), rms(n, m), rho(n, m);
  std::vector<tl::FitProblem> problem(pairs, tl::FitProblem::kNone);
  double* avp = av.begin();
  double* rmsp = rms.begin();
  double* rhop = rho.begin();
  // Pair p is Y[, , p / n] fitted onto X[, , p % n]: column-major, as R
  // stores the matrices. No R object is touched on the workers.
  tl::WorkerPool& pool = tl::WorkerPool::Shared();
  pool.For(pairs, robust ? 8 : 256, pool.Threads(), [&](int begin, int end) {
    for (int p = begin; p < end; ++p) {
      const PairFit f = FitPair(xs[p % n], ys[p / n], k, robust);
      problem[p] = f.problem;
      avp[p] = f.metrics.avRelLength;
      rmsp[p] = f.metrics.rmsRelLength;
      rhop[p] = f.metrics.rho;
    }
  });
  for (int p = 0; p < pairs; ++p)
    if (problem[p] != tl::FitProblem::kNone)
      StopFit(problem[p], "Y specimen " + std::to_string(p / n + 1) + " onto X specimen " +
                              std::to_string(p % n + 1));
  return Rcpp::List::create(Rcpp::_["av_rel_length"] = av, Rcpp::_["rms_rel_length"] = rms,
                            Rcpp::_["rho"] = rho);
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
  if (xs.size() > std::numeric_limits<uint16_t>::max())
    Rcpp::stop("an average takes at most %d specimens", std::numeric_limits<uint16_t>::max());
  tl::BatchSums sums;
  for (size_t j = 0; j < xs.size(); ++j) {
    const PairFit f = FitPair(ref, xs[j], k, robust);
    if (f.problem != tl::FitProblem::kNone)
      StopFit(f.problem, "X specimen " + std::to_string(j + 1) + " onto the reference");
    tl::AccumulateShape(sums, f.fitted, k, ref, f.metrics.avRelLength, f.metrics.rmsRelLength,
                        f.metrics.rho);
  }
  const tl::BatchStatistics stats = tl::FinishStatistics(sums, k, ref);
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
  const Rcpp::CharacterVector metricNames = {"av_rel_length", "rms_rel_length", "rho"};
  Rcpp::NumericVector metricMean = {stats.av.mean, stats.rms.mean, stats.rho.mean};
  Rcpp::NumericVector metricSd = {stats.av.deviation, stats.rms.deviation, stats.rho.deviation};
  metricMean.names() = metricNames;
  metricSd.names() = metricNames;
  return Rcpp::List::create(Rcpp::_["mean"] = ToMatrix(mean, k),
                            Rcpp::_["var"] = ToMatrix(variance, k), Rcpp::_["cov"] = covariance,
                            Rcpp::_["n"] = static_cast<int>(xs.size()),
                            Rcpp::_["metrics_mean"] = metricMean, Rcpp::_["metrics_sd"] = metricSd);
}

// [[Rcpp::export(.tl_decode_shape)]]
Rcpp::List DecodeShape(Rcpp::RawVector bytes) {
  tl::ShapeFileContents c;
  switch (tl::DecodeShapeFile(std::span<const uint8_t>(bytes.begin(), bytes.size()), c)) {
    case tl::ShapeFileProblem::kNone:
      break;
    case tl::ShapeFileProblem::kWrongSize:
      return Rcpp::List::create(Rcpp::_["problem"] =
                                    "it holds " + std::to_string(bytes.size()) +
                                    " bytes, not " + std::to_string(tl::kShapeFileSize));
    case tl::ShapeFileProblem::kCountOutOfRange:
      return Rcpp::List::create(Rcpp::_["problem"] = "a point count is outside 0..60");
  }
  return Rcpp::List::create(Rcpp::_["landmarks"] = ToMatrix(c.first, c.count1),
                            Rcpp::_["accents"] = ToMatrix(c.second, c.count2));
}

// [[Rcpp::export(.tl_encode_shape)]]
Rcpp::RawVector EncodeShape(Rcpp::NumericMatrix landmarks, Rcpp::NumericMatrix accents) {
  const int n = landmarks.nrow(), na = accents.nrow();
  if (n > tl::kMaxPoints || na > tl::kMaxPoints || landmarks.ncol() != 2 || accents.ncol() != 2)
    Rcpp::stop("a shape file holds at most %d landmarks and %d accents, as k x 2 matrices",
               tl::kMaxPoints, tl::kMaxPoints);
  const tl::ShapeFileBytes b = tl::EncodeShapeFile(ToPointSet(landmarks.begin(), n), n,
                                                   ToPointSet(accents.begin(), na), na);
  return Rcpp::RawVector(b.begin(), b.end());
}

// [[Rcpp::export(.tl_parse_list)]]
Rcpp::List ParseList(Rcpp::RawVector text) {
  const tl::ListFileContents list = tl::DecodeListFile(
      std::string_view(reinterpret_cast<const char*>(text.begin()), text.size()));
  std::vector<std::string> names;
  for (const std::string& name : list.names) names.push_back(tl::DiskName(name));
  return Rcpp::List::create(Rcpp::_["malformed"] = list.countMalformed,
                            Rcpp::_["names"] = names,
                            Rcpp::_["notice"] = tl::ListFileNotice(list));
}

// The file at `path`, read as the program reads it: a FIFO or device is
// refused without waiting on it, and a pair of files that a run left half in
// place is completed or undone first. `most`: how many bytes at most.
// [[Rcpp::export(.tl_read_file)]]
Rcpp::List ReadFile(std::string path, double most) {
  const tl::PendingFiles pending = tl::SettlePendingFiles(path);
  std::string bytes;
  tl::WriteProblem problem;
  const size_t limit = most >= 1e15 ? std::numeric_limits<size_t>::max() : static_cast<size_t>(most);
  if (!tl::ReadOrdinaryFile(path, limit, &bytes, &problem))
    return Rcpp::List::create(Rcpp::_["problem"] = problem.reason, Rcpp::_["folder"] = problem.err == EISDIR);
  Rcpp::RawVector raw(bytes.begin(), bytes.end());
  return Rcpp::List::create(Rcpp::_["bytes"] = raw,
                            Rcpp::_["left_as_is"] = pending == tl::PendingFiles::kLeftAsIs);
}

// Writes `bytes` to `path` by the program's rules (platform/file_writer.h);
// "" or why it was not written.
// [[Rcpp::export(.tl_write_file)]]
std::string WriteFile(std::string path, Rcpp::RawVector bytes) {
  tl::WriteProblem problem;
  if (tl::WriteWholeFile(path, std::span<const uint8_t>(bytes.begin(), bytes.size()), &problem)) return "";
  return problem.reason;
}
