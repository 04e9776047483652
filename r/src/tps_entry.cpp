// TPS files read by the converter's own reader and checks: the same rules
// and the same messages as tessaloom-convert, each with its line.
#include <Rcpp.h>

#include <string>
#include <string_view>

#include "tools/convert/import_checks.h"
#include "tools/convert/tps_reader.h"

namespace {

// Element i of both vectors belongs to one note; no notes give two empty vectors, not NULL.
Rcpp::List Notes(const std::vector<tl::LineNote>& notes) {
  Rcpp::IntegerVector line(notes.size());
  Rcpp::CharacterVector text(notes.size());
  for (size_t i = 0; i < notes.size(); ++i) {
    line[i] = notes[i].line;
    text[i] = notes[i].text;
  }
  return Rcpp::List::create(Rcpp::_["line"] = line, Rcpp::_["text"] = text);
}

// One row per point, x then y. No points still give a matrix of 0 rows and 2 columns.
Rcpp::NumericMatrix Points(const std::vector<tl::Point2>& points) {
  Rcpp::NumericMatrix m(points.size(), 2);
  for (size_t i = 0; i < points.size(); ++i) {
    m(i, 0) = points[i].x;
    m(i, 1) = points[i].y;
  }
  return m;
}

}  // namespace

// [[Rcpp::export(.tl_read_tps)]]
Rcpp::List ReadTpsText(Rcpp::RawVector text, bool applyScale, bool missingNegative) {
  // The view carries its length, so the raw bytes need no terminating zero and aren't copied to
  // make it.
  tl::LandmarkInput in =
      tl::ReadTps(std::string_view(reinterpret_cast<const char*>(text.begin()), text.size()));
  // Filled by position: both are bools, so a swapped order would still compile.
  const tl::ImportOptions options{applyScale, missingNegative};
  Rcpp::List specimens(in.specimens.size());
  for (size_t i = 0; i < in.specimens.size(); ++i) {
    tl::Specimen& s = in.specimens[i];
    // Runs on the specimen in place and before the list is built, so that its changes reach R.
    tl::PrepareSpecimen(s, options);
    // A specimen with refusals is still returned; they travel with it as data and raise no R error
    // here.
    specimens[i] = Rcpp::List::create(
        Rcpp::_["label"] = tl::SpecimenLabel(s), Rcpp::_["id"] = s.id, Rcpp::_["image"] = s.image,
        Rcpp::_["line"] = s.line, Rcpp::_["landmarks"] = Points(s.landmarks),
        Rcpp::_["accents"] = Points(s.accents), Rcpp::_["refusals"] = Notes(s.refusals),
        Rcpp::_["warnings"] = Notes(s.warnings));
  }
  return Rcpp::List::create(Rcpp::_["specimens"] = specimens,
                            Rcpp::_["problems"] = Notes(in.problems),
                            Rcpp::_["warnings"] = Notes(in.warnings));
}
