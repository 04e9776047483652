// The R entry points of whole samples: the superimpositions, the shape
// distances of all pairs and the check for digitizing errors, on the
// program's arithmetic (multivariate/gpa.h and its neighbours), their loops
// run by RunInPieces so that Ctrl-C is answered. The R functions
// (R/gpa.R, R/distances.R, R/outliers.R) check the arguments first.
#include "base/exact_arithmetic.h"
#include <Rcpp.h>

#include <stdexcept>
#include <string>

#include "interruptible.h"
#include "multivariate/gpa.h"
#include "multivariate/landmark_outliers.h"
#include "multivariate/procrustes_distances.h"

namespace {

// The view borrows X's memory instead of copying it, so X has to outlive the returned view.
// Whatever fails a check ends in Rcpp::stop, so a caller that gets a view back has whole shapes
// that passed SampleProblem.
tl::SampleView View(const Rcpp::NumericVector& X, int k) {
  tl::SampleView s;
  s.data = X.begin();
  s.k = k;
  // The test on k keeps a zero from dividing; the check below then stops at k < 2 before its own
  // remainder by 2 * k. With k = 3, 24 values give n = 4; 25 also give 4 here, but leave a
  // remainder of 1 and are turned away.
  s.n = k > 0 ? static_cast<int>(X.size() / (2 * k)) : 0;
  if (k < 2 || X.size() % (2 * k) != 0) Rcpp::stop("X does not hold whole k x 2 shapes");
  const std::string problem = tl::SampleProblem(s);
  if (!problem.empty()) Rcpp::stop("X: %s", problem);
  return s;
}

// Captures `threads` by value, because the returned function is called after this one has ended.
tl::ForPieces Pieces(int threads) {
  return [threads](int count, const tl::PieceBody& body) { RunInPieces(count, threads, body); };
}

// Leaves the output pointers unset; Superimpose fills them in once R's arrays exist.
tl::GpaOptions Options(double tol, int maxIter, int threads) {
  tl::GpaOptions o;
  o.tol = tol;
  o.maxIter = maxIter;
  o.pieces = Pieces(threads);
  return o;
}

Rcpp::NumericVector Vector(const std::vector<double>& v) { return Rcpp::NumericVector(v.begin(), v.end()); }

// The superimposition's results as R objects: the fits and residuals
// written by the core straight into R's arrays, with the names of X.
struct RGpa {
  tl::GpaResult result;
  Rcpp::NumericVector rotated;
  Rcpp::NumericMatrix residuals;
};

// Takes `o` by value, so the pointers set below stay in this call's copy.
RGpa Superimpose(const tl::SampleView& s, bool robust, tl::GpaOptions o, SEXP landmarks, SEXP specimens) {
  RGpa g;
  // The cast comes first so that the whole product is computed in the wide type: 200000 specimens
  // of 6000 landmarks need 2.4 billion values, more than an int holds.
  g.rotated = Rcpp::NumericVector(static_cast<R_xlen_t>(s.n) * 2 * s.k);
  // Column-major: with k = 3, the second specimen's x values start at offset 6 and its y values at
  // 9.
  g.rotated.attr("dim") = Rcpp::IntegerVector::create(s.k, 2, s.n);
  g.rotated.attr("dimnames") = Rcpp::List::create(landmarks, Rcpp::CharacterVector::create("x", "y"), specimens);
  g.residuals = Rcpp::NumericMatrix(s.k, s.n);
  g.residuals.attr("dimnames") = Rcpp::List::create(landmarks, specimens);
  o.rotatedOut = g.rotated.begin();
  o.residualsOut = g.residuals.begin();
  // An interrupt thrown by RunInPieces is no std::runtime_error, so it passes this handler and
  // isn't reported as a fault of X.
  try {
    g.result = tl::SuperimposeSample(s, robust ? tl::GpaMethod::kResistant : tl::GpaMethod::kLeastSquares, o);
  } catch (const std::runtime_error& e) {
    Rcpp::stop("X: %s", e.what());
  }
  return g;
}

Rcpp::List GpaList(const RGpa& g, SEXP landmarks, SEXP specimens) {
  const tl::GpaResult& r = g.result;
  // Copies 2 * k values column by column: all x first, then all y.
  Rcpp::NumericMatrix mean(r.k, 2, r.mean.begin());
  mean.attr("dimnames") = Rcpp::List::create(landmarks, Rcpp::CharacterVector::create("x", "y"));
  Rcpp::NumericVector rho = Vector(r.rho), size = Vector(r.size);
  // NULL can stand inside a dimnames list, so `landmarks` goes in untested above; names are set
  // just when there are some.
  if (!Rf_isNull(specimens)) rho.attr("names") = specimens, size.attr("names") = specimens;
  return Rcpp::List::create(Rcpp::_["rotated"] = g.rotated, Rcpp::_["mshape"] = mean, Rcpp::_["rho"] = rho,
                            Rcpp::_["size"] = size, Rcpp::_["residuals"] = g.residuals,
                            Rcpp::_["iterations"] = r.iterations, Rcpp::_["converged"] = r.converged);
}

}  // namespace

// [[Rcpp::export(.tl_gpa)]]
Rcpp::List SampleGpa(Rcpp::NumericVector X, int k, bool robust, double tol, int max_iter, int threads,
                     SEXP landmarks, SEXP specimens) {
  const tl::SampleView s = View(X, k);
  return GpaList(Superimpose(s, robust, Options(tol, max_iter, threads), landmarks, specimens), landmarks,
                 specimens);
}

// [[Rcpp::export(.tl_distances)]]
Rcpp::NumericVector SampleDistances(Rcpp::NumericVector X, int k, int type, int threads) {
  const tl::SampleView s = View(X, k);
  // Any type other than 0 or 1 selects the Riemannian distance.
  const auto t = type == 0 ? tl::DistanceType::kFull : type == 1 ? tl::DistanceType::kPartial
                                                                 : tl::DistanceType::kRiemannian;
  return Vector(tl::ProcrustesDistances(s, t, Pieces(threads)));
}

// [[Rcpp::export(.tl_outliers)]]
Rcpp::List SampleOutliers(Rcpp::NumericVector X, int k, bool robust, double cutoff, double tol,
                          int max_iter, int threads, SEXP landmarks, SEXP specimens) {
  const tl::SampleView s = View(X, k);
  const RGpa g = Superimpose(s, robust, Options(tol, max_iter, threads), landmarks, specimens);
  // Needs the finished superimposition: it gets the result and the residuals just written into g,
  // with the method chosen by the same flag.
  const tl::OutlierReport r =
      tl::FindLandmarkOutliers(s, g.result, robust ? tl::GpaMethod::kResistant : tl::GpaMethod::kLeastSquares,
                               cutoff, g.residuals.begin());
  const size_t f = r.flags.size();
  // Parallel vectors: element i of each describes flag i. Without flags they have length zero.
  Rcpp::IntegerVector specimen(f), landmark(f), swapped(f);
  Rcpp::NumericVector residual(f), score(f);
  for (size_t i = 0; i < f; ++i) {
    // The core counts from 0 and R from 1.
    specimen[i] = r.flags[i].specimen + 1;
    landmark[i] = r.flags[i].landmark + 1;
    residual[i] = r.flags[i].residual;
    score[i] = r.flags[i].score;
    // Negative means no swap partner. The test comes before the shift, which would turn -1 into 0;
    // a partner 3 becomes 4.
    swapped[i] = r.flags[i].swappedWith < 0 ? NA_INTEGER : r.flags[i].swappedWith + 1;
  }
  Rcpp::NumericVector median(r.spread.size()), scale(r.spread.size());
  for (size_t j = 0; j < r.spread.size(); ++j) median[j] = r.spread[j].median, scale[j] = r.spread[j].scale;
  return Rcpp::List::create(Rcpp::_["gpa"] = GpaList(g, landmarks, specimens), Rcpp::_["specimen"] = specimen,
                            Rcpp::_["landmark"] = landmark, Rcpp::_["residual"] = residual,
                            Rcpp::_["score"] = score, Rcpp::_["swapped_with"] = swapped,
                            Rcpp::_["median"] = median, Rcpp::_["scale"] = scale);
}
