#include "base/exact_arithmetic.h"
#include "base/vector_unit.h"

namespace tl {

#ifdef TL_WIDE_VECTORS
bool HaveWideVectors() {
  static const bool have = __builtin_cpu_supports("avx2");
  return have;
}
#else
bool HaveWideVectors() { return false; }
#endif

}  // namespace tl
