/*
 * Decides once per process whether the kernels run wide: the environment can only turn it off,
 * otherwise the processor decides.
 */
#include "base/exact_arithmetic.h"
#include "base/vector_unit.h"

#include <cstdlib>
#include <cstring>

namespace tl {

namespace {

bool ProcessorHasWideUnit() {
#if defined(TL_X86_WIDE)
  return __builtin_cpu_supports("avx2");
#elif defined(__aarch64__)
  return true;
#else
  return false;
#endif
}

bool Decide() {
  const char* setting = std::getenv("TESSALOOM_VECTORS");
  if (setting && std::strcmp(setting, "off") == 0) return false;
  return ProcessorHasWideUnit();
}

}  // namespace

bool HaveWideVectors() {
  // Initialised on the first call, so later changes to the environment have no effect.
  static const bool wide = Decide();
  return wide;
}

}  // namespace tl
