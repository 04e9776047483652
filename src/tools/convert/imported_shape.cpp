/*
 * Picks the first non-empty of ID, image and number, so a label is never empty.
 */
#include "base/exact_arithmetic.h"
#include "imported_shape.h"

namespace tl {

std::string SpecimenLabel(const Specimen& s) {
  if (!s.id.empty()) return s.id;
  if (!s.image.empty()) return std::string("(image ").append(s.image).append(")");
  return std::string("#").append(std::to_string(s.number));
}

}  // namespace tl
