// What happens to a specimen between reading and writing: its SCALE= is
// applied when asked, and it is refused when a shape file cannot hold it
// (more than 60 landmarks or accents, coordinates beyond the Real48 range,
// or, when negative coordinates mark missing landmarks, such a landmark).
#pragma once
#include "imported_shape.h"

namespace tl {

struct ImportOptions {
  bool applyScale = false;       // multiply coordinates by SCALE=
  bool missingNegative = false;  // a negative coordinate marks a missing landmark
};

// Adds to the specimen's refusals and warnings; scales its coordinates.
void PrepareSpecimen(Specimen& s, const ImportOptions& options);

}  // namespace tl
