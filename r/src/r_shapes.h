// R's k x 2 matrices and k x 2 x n arrays as the core's PointSets, and back.
#pragma once
#include <Rcpp.h>

#include <vector>

#include "shapes/point_set.h"

namespace tlr {

// Landmarks `k` of a column-major block: x in p[0..k-1], y in p[k..2k-1].
inline tl::PointSet ToPointSet(const double* p, int k) {
  tl::PointSet s;
  for (int i = 1; i <= k; ++i) {
    s.X[i] = p[i - 1];
    s.Y[i] = p[k + i - 1];
  }
  return s;
}

inline Rcpp::NumericMatrix ToMatrix(const tl::PointSet& s, int k) {
  Rcpp::NumericMatrix m(k, 2);
  for (int i = 1; i <= k; ++i) {
    m(i - 1, 0) = s.X[i];
    m(i - 1, 1) = s.Y[i];
  }
  m.attr("dimnames") = Rcpp::List::create(R_NilValue, Rcpp::CharacterVector::create("x", "y"));
  return m;
}

inline void CheckLandmarks(int k) {
  if (k < 2 || k > tl::kMaxPoints)
    Rcpp::stop("a shape needs 2 to %d landmarks, not %d", tl::kMaxPoints, k);
}

inline bool OnOnePoint(const tl::PointSet& s, int k) {
  for (int i = 2; i <= k; ++i)
    if (s.X[i] != s.X[1] || s.Y[i] != s.Y[1]) return false;
  return true;
}

// The shapes of a k x 2 x n array; `what` names the array in messages.
inline std::vector<tl::PointSet> ToShapes(const Rcpp::NumericVector& a, int k, const char* what) {
  CheckLandmarks(k);
  const R_xlen_t block = 2 * static_cast<R_xlen_t>(k);
  if (a.size() % block != 0) Rcpp::stop("%s does not hold whole k x 2 shapes", what);
  std::vector<tl::PointSet> shapes(a.size() / block);
  for (size_t j = 0; j < shapes.size(); ++j) {
    shapes[j] = ToPointSet(a.begin() + j * block, k);
    if (OnOnePoint(shapes[j], k))
      Rcpp::stop("%s: all landmarks of specimen %d lie on one point", what, static_cast<int>(j + 1));
  }
  return shapes;
}

}  // namespace tlr
