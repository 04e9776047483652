// The 4 x 4 transpose of four 256-bit registers of doubles, for the code
// compiled for AVX2 (the selection's sorting and the robust fit's pair
// tables).
#pragma once
#include "base/vector_unit.h"

#ifdef TL_X86_WIDE
#include <immintrin.h>

namespace tl {

// Afterwards r[l] holds lane l of the four registers before, in register
// order.
TL_WIDE_INLINE void Transpose4(__m256d* r) {
  const __m256d t0 = _mm256_unpacklo_pd(r[0], r[1]), t1 = _mm256_unpackhi_pd(r[0], r[1]);
  const __m256d t2 = _mm256_unpacklo_pd(r[2], r[3]), t3 = _mm256_unpackhi_pd(r[2], r[3]);
  r[0] = _mm256_permute2f128_pd(t0, t2, 0x20);
  r[1] = _mm256_permute2f128_pd(t1, t3, 0x20);
  r[2] = _mm256_permute2f128_pd(t0, t2, 0x31);
  r[3] = _mm256_permute2f128_pd(t1, t3, 0x31);
}

}  // namespace tl
#endif
