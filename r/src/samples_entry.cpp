// The R entry points of whole samples: the superimpositions, the shape
// distances of all pairs and the check for digitizing errors, on the
// program's arithmetic (multivariate/gpa.h and its neighbours), their loops
// run by RunInPieces so that Ctrl-C is answered. The R functions
// (R/gpa.R, R/distances.R, R/outliers.R) check the arguments first.
#include <Rcpp.h>

#include <stdexcept>
#include <string>

#include "interruptible.h"
#include "multivariate/gpa.h"
#include "multivariate/landmark_outliers.h"
#include "multivariate/procrustes_distances.h"

namespace {

tl::SampleView View(const Rcpp::NumericVector& X, int k) {
  tl::SampleView s;
  s.data = X.begin();
  s.k = k;
  s.n = k > 0 ? static_cast<int>(X.size() / (2 * k)) : 0;
  if (k < 2 || X.size() % (2 * k) != 0) Rcpp::stop("X does not hold whole k x 2 shapes");
  const std::string problem = tl::SampleProblem(s);
  if (!problem.empty()) Rcpp::stop("X: %s", problem);
  return s;
}

tl::ForPieces Pieces(int threads) {
  return [threads](int count, const tl::PieceBody& body) { RunInPieces(count, threads, body); };
}

tl::GpaOptions Options(double tol, int maxIter, int threads) {
  tl::GpaOptions o;
  o.tol = tol;
  o.maxIter = maxIter;
  o.pieces = Pieces(threads);
  return o;
}

Rcpp::NumericVector Vector(const std::vector<double>& v) { return Rcpp::NumericVector(v.begin(), v.end()); }

tl::GpaResult Superimpose(const tl::SampleView& s, bool robust, const tl::GpaOptions& o) {
  try {
    return tl::SuperimposeSample(s, robust ? tl::GpaMethod::kResistant : tl::GpaMethod::kLeastSquares, o);
  } catch (const std::runtime_error& e) {
    Rcpp::stop("X: %s", e.what());
  }
}

Rcpp::List GpaList(const tl::GpaResult& r) {
  Rcpp::NumericVector rotated = Vector(r.rotated);
  rotated.attr("dim") = Rcpp::IntegerVector::create(r.k, 2, r.n);
  Rcpp::NumericMatrix mean(r.k, 2, r.mean.begin());
  Rcpp::NumericMatrix residuals(r.k, r.n, r.residuals.begin());
  return Rcpp::List::create(Rcpp::_["rotated"] = rotated, Rcpp::_["mshape"] = mean,
                            Rcpp::_["rho"] = Vector(r.rho), Rcpp::_["size"] = Vector(r.size),
                            Rcpp::_["residuals"] = residuals, Rcpp::_["iterations"] = r.iterations,
                            Rcpp::_["converged"] = r.converged);
}

}  // namespace

// [[Rcpp::export(.tl_gpa)]]
Rcpp::List SampleGpa(Rcpp::NumericVector X, int k, bool robust, double tol, int max_iter, int threads) {
  const tl::SampleView s = View(X, k);
  return GpaList(Superimpose(s, robust, Options(tol, max_iter, threads)));
}

// [[Rcpp::export(.tl_distances)]]
Rcpp::NumericVector SampleDistances(Rcpp::NumericVector X, int k, int type, int threads) {
  const tl::SampleView s = View(X, k);
  const auto t = type == 0 ? tl::DistanceType::kFull : type == 1 ? tl::DistanceType::kPartial
                                                                 : tl::DistanceType::kRiemannian;
  return Vector(tl::ProcrustesDistances(s, t, Pieces(threads)));
}

// [[Rcpp::export(.tl_outliers)]]
Rcpp::List SampleOutliers(Rcpp::NumericVector X, int k, bool robust, double cutoff, double tol,
                          int max_iter, int threads) {
  const tl::SampleView s = View(X, k);
  const tl::GpaResult g = Superimpose(s, robust, Options(tol, max_iter, threads));
  const tl::OutlierReport r = tl::FindLandmarkOutliers(
      s, g, robust ? tl::GpaMethod::kResistant : tl::GpaMethod::kLeastSquares, cutoff);
  const size_t f = r.flags.size();
  Rcpp::IntegerVector specimen(f), landmark(f), swapped(f);
  Rcpp::NumericVector residual(f), score(f);
  for (size_t i = 0; i < f; ++i) {
    specimen[i] = r.flags[i].specimen + 1;
    landmark[i] = r.flags[i].landmark + 1;
    residual[i] = r.flags[i].residual;
    score[i] = r.flags[i].score;
    swapped[i] = r.flags[i].swappedWith < 0 ? NA_INTEGER : r.flags[i].swappedWith + 1;
  }
  Rcpp::NumericVector median(r.spread.size()), scale(r.spread.size());
  for (size_t j = 0; j < r.spread.size(); ++j) median[j] = r.spread[j].median, scale[j] = r.spread[j].scale;
  return Rcpp::List::create(Rcpp::_["gpa"] = GpaList(g), Rcpp::_["specimen"] = specimen,
                            Rcpp::_["landmark"] = landmark, Rcpp::_["residual"] = residual,
                            Rcpp::_["score"] = score, Rcpp::_["swapped_with"] = swapped,
                            Rcpp::_["median"] = median, Rcpp::_["scale"] = scale);
}
