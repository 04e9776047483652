// The processor's 256-bit vector unit. Some hot loops (the fits, the
// mapping of plotted points) have a second build for it (AVX2), chosen at
// run time: each lane computes the same expression as the scalar loop (the
// build contracts no multiply and add), so both give the same bits and the
// choice changes no result.
#pragma once

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define TL_WIDE_VECTORS 1
#define TL_WIDE [[gnu::target("avx2")]]
// For the small steps of those loops, inlined into them.
#define TL_WIDE_INLINE [[gnu::target("avx2"), gnu::always_inline]] inline
#endif

namespace tl {

// Whether this processor runs the 256-bit builds.
bool HaveWideVectors();

}  // namespace tl
