/*
 * Compares two point sets as raw memory. SameBits takes the 32-byte vector route when the build
 * has it and HaveWideVectors() agrees, and memcmp otherwise; both give the same answer.
 */
#include "shapes/point_set.h"

#include <cstdint>
#include <cstring>

#include "base/vector_unit.h"

#ifdef TL_WIDE_VECTORS
#include <immintrin.h>
#endif

namespace tl {

// Two arrays of 61 doubles are 976 bytes, or 61 pieces. The last loop of SameBitsWide steps by 16
// and would read past the end if a remainder were left.
static_assert(sizeof(PointSet) % 16 == 0, "a point set is whole 16-byte pieces");

namespace {

#ifdef TL_WIDE_VECTORS
// The differences of all the bytes gathered in one register: no early exit,
// so no branch on the data.
TL_WIDE bool SameBitsWide(const PointSet& a, const PointSet& b) {
  const char* p = reinterpret_cast<const char*>(&a);
  const char* q = reinterpret_cast<const char*>(&b);
  __m256i differ = _mm256_setzero_si256();
  size_t i = 0;
  for (; i + 32 <= sizeof(PointSet); i += 32) {
    const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i));
    const __m256i y = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(q + i));
    differ = _mm256_or_si256(differ, _mm256_xor_si256(x, y));
  }
  // The 32-byte steps cover 960 of the 976 bytes; folding the register's halves together lets one
  // 16-byte step finish.
  __m128i rest = _mm_or_si128(_mm256_castsi256_si128(differ), _mm256_extracti128_si256(differ, 1));
  for (; i < sizeof(PointSet); i += 16) {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q + i));
    rest = _mm_or_si128(rest, _mm_xor_si128(x, y));
  }
  return _mm_testz_si128(rest, rest);
}
#endif

}  // namespace

bool SameBits(const PointSet& a, const PointSet& b) {
#ifdef TL_WIDE_VECTORS
  if (HaveWideVectors()) return SameBitsWide(a, b);
#endif
  return std::memcmp(&a, &b, sizeof(PointSet)) == 0;
}

}  // namespace tl
