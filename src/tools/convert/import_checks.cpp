/*
 * Checks one specimen in place, scaling its coordinates on request and collecting refusals and
 * warnings instead of throwing. Counts and negative coordinates are examined first, then the scale
 * is applied, then the range is tested on the scaled values. A refusal makes the importer skip the
 * specimen, while a warning lets it through.
 */
#include "base/exact_arithmetic.h"
#include "import_checks.h"

#include <cmath>
#include <string>

#include "base/real48.h"
#include "shapes/point_set.h"
#include "text_lines.h"

namespace tl {
namespace {


// Falls back to the specimen's first line when landmarkLines is shorter than the landmarks.
int LineOf(const Specimen& s, size_t i) {
  return i < s.landmarkLines.size() ? s.landmarkLines[i] : s.line;
}

void ApplyScale(Specimen& s) {
  if (!s.hasScale) {
    s.warnings.push_back({s.line, "no SCALE= line; coordinates left unscaled"});
    return;
  }
  if (s.scale.empty()) {
    s.warnings.push_back({s.scaleLine, "SCALE= is empty; coordinates left unscaled"});
    return;
  }
  auto factor = ParseReal(s.scale);
  if (!factor || *factor <= 0) {
    s.refusals.push_back({s.scaleLine, "SCALE=" + s.scale + " is not a positive number"});
    return;
  }
  // Accents share the landmarks' coordinate system, so both take the same factor.
  for (auto* points : {&s.landmarks, &s.accents})
    for (Point2& p : *points) {
      p.x *= *factor;
      p.y *= *factor;
    }
}

}  // namespace

void PrepareSpecimen(Specimen& s, const ImportOptions& options) {
  if (s.landmarks.size() > kMaxPoints)
    s.refusals.push_back({s.line, std::to_string(s.landmarks.size()) + " landmarks; a shape file holds at most " +
                                      std::to_string(kMaxPoints)});
  if (s.accents.size() > kMaxPoints)
    s.refusals.push_back({s.line, std::to_string(s.accents.size()) +
                                      " curve points (accent points); a shape file holds at most " +
                                      std::to_string(kMaxPoints)});
  if (options.missingNegative) {
    size_t missing = 0, first = 0;
    // first keeps the index of the first missing landmark while missing counts them all: with
    // landmarks 3 and 5 negative, the message names 3 and adds "and 1 more".
    for (size_t i = 0; i < s.landmarks.size(); ++i)
      if (s.landmarks[i].x < 0 || s.landmarks[i].y < 0)
        if (missing++ == 0) first = i;
    if (missing > 0)
      s.refusals.push_back({LineOf(s, first), "landmark " + std::to_string(first + 1) +
                                                  " is missing (negative coordinate)" +
                                                  (missing > 1 ? ", and " + std::to_string(missing - 1) + " more" : "")});
  }
  if (options.applyScale) ApplyScale(s);
  // Runs after scaling because the factor can push a coordinate out of range; the first such
  // landmark is enough to refuse.
  for (size_t i = 0; i < s.landmarks.size(); ++i)
    if (!WithinReal48Range(s.landmarks[i].x) || !WithinReal48Range(s.landmarks[i].y)) {
      s.refusals.push_back({LineOf(s, i), "landmark " + std::to_string(i + 1) + " is beyond the range of a shape file"});
      break;
    }
  for (const Point2& p : s.accents)
    if (!WithinReal48Range(p.x) || !WithinReal48Range(p.y)) {
      s.refusals.push_back({s.line, "a curve point is beyond the range of a shape file"});
      break;
    }
  if (s.landmarks.empty() && s.refusals.empty()) s.warnings.push_back({s.line, "no landmarks"});
}

}  // namespace tl
