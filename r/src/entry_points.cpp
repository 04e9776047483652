// The R entry points of the shape-file and list-file codecs (the fits are
// in fit_entry.cpp). The R functions (R/tessaloom.R) check their arguments
// first; what reaches here is checked again, so that nothing can crash the
// session.
#include <Rcpp.h>

#include <string>

#include "batch/list_file_format.h"
#include "r_shapes.h"
#include "shapes/shape_codec.h"

using tlr::ToMatrix;
using tlr::ToPointSet;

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
  const tl::ListFileContents list = tl::ParseListFile(
      std::string_view(reinterpret_cast<const char*>(text.begin()), text.size()));
  return Rcpp::List::create(Rcpp::_["malformed"] = list.countMalformed,
                            Rcpp::_["names"] = list.names,
                            Rcpp::_["notice"] = tl::ListFileNotice(list));
}
