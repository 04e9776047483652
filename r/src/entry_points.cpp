// The R entry points of the shape-file and list-file codecs and of the
// program's own reader and writer of files (the fits are in fit_entry.cpp).
// The R functions (R/tessaloom.R) check their arguments first; what reaches
// here is checked again, so that nothing can crash the session.
#include <Rcpp.h>

#include <cerrno>
#include <limits>
#include <span>
#include <string>
#include <vector>

#include "base/cp437.h"
#include "platform/files/file_writer.h"
#include "r_shapes.h"
#include "shapes/list_file_format.h"
#include "shapes/shape_codec.h"

using tlr::ToMatrix;
using tlr::ToPointSet;

// [[Rcpp::export(.tl_decode_shape)]]
Rcpp::List DecodeShape(Rcpp::RawVector bytes) {
  tl::ShapeFileContents c;
  // A refused file is returned as a list holding only "problem", not raised as an error, so the R
  // caller can tell the outcomes apart by that element and word its own message.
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
  // Unlike CheckLandmarks this sets no lower limit: a matrix with 0 rows is stored as a count of
  // 0. The upper limit must hold before ToPointSet fills its slots.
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

// Writes `bytes` to `path` by the program's rules (platform/files/file_writer.h);
// "" or why it was not written.
// [[Rcpp::export(.tl_write_file)]]
std::string WriteFile(std::string path, Rcpp::RawVector bytes) {
  tl::WriteProblem problem;
  if (tl::WriteWholeFile(path, std::span<const uint8_t>(bytes.begin(), bytes.size()), &problem)) return "";
  return problem.reason;
}
