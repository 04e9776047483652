// The processor's vector unit and the one choice of the code the kernels
// run. Each kernel (the fits, the residuals, the sums of a batch, the
// mapping of plotted points) has a plain build, one landmark or one
// comparison at a time, and a wide build, four in the lanes of a vector.
// Each lane computes the same expression as the plain code, in the same
// order (no multiply and add is contracted: the build says so, and the x86
// wide build does not enable the fused instructions at all), and division
// and square root are correctly rounded either way, so both builds give the
// same bits and the choice changes no result.
//
// The lanes are GCC's vector extensions (`Lanes4`: four doubles), which
// GCC and clang compile for the unit they target: AVX2 on x86-64 in the
// functions marked TL_WIDE, NEON on aarch64 (where it is always there).
// What the extensions cannot spell, or spell differently in the two
// compilers (shuffles, square roots, blends, partial loads, moving chosen
// lanes to the front), is below, the one place that knows a processor or
// a compiler; the one kernel still written with AVX2's own instructions
// (graphics/mapping.cpp) is behind TL_X86_WIDE.
#pragma once
#include <cstdint>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define TL_X86_WIDE 1
#define TL_WIDE [[gnu::target("avx2")]]
// For the small steps of those loops, inlined into them.
#define TL_WIDE_INLINE [[gnu::target("avx2"), gnu::always_inline]] inline
#elif defined(__aarch64__) && (defined(__GNUC__) || defined(__clang__))
#include <arm_neon.h>
#define TL_WIDE
#define TL_WIDE_INLINE [[gnu::always_inline]] inline
#else
#define TL_WIDE
#define TL_WIDE_INLINE inline
#endif
// A step of a kernel written once for both builds (over double and over
// Lanes4), inlined into each.
#define TL_LANE_STEP [[gnu::always_inline]] inline

namespace tl {

// Four doubles, and four 64-bit masks (what comparing them gives).
using Lanes4 = double __attribute__((vector_size(32)));
using Mask4 = long long __attribute__((vector_size(32)));
// Two doubles.
using Lanes2 = double __attribute__((vector_size(16)));

// Whether the kernels run their wide build: decided once, from the
// processor (x86-64: AVX2; aarch64: always) and the environment
// (TESSALOOM_VECTORS=off forces the plain build everywhere, for tests and
// comparisons).
bool HaveWideVectors();

// The square root of each lane, correctly rounded (as std::sqrt).
TL_WIDE_INLINE Lanes4 SqrtLanes(Lanes4 x) {
#if defined(TL_X86_WIDE)
  return __builtin_ia32_sqrtpd256(x);
#elif defined(__aarch64__) && (defined(__GNUC__) || defined(__clang__))
  Lanes4 r;
  const float64x2_t lo = vsqrtq_f64(float64x2_t{x[0], x[1]}), hi = vsqrtq_f64(float64x2_t{x[2], x[3]});
  r[0] = lo[0], r[1] = lo[1], r[2] = hi[0], r[3] = hi[1];
  return r;
#else
  return Lanes4{__builtin_sqrt(x[0]), __builtin_sqrt(x[1]), __builtin_sqrt(x[2]), __builtin_sqrt(x[3])};
#endif
}

// Lanes i0..i3 of a followed by b (0..3 a's, 4..7 b's).
template <int i0, int i1, int i2, int i3>
TL_WIDE_INLINE Lanes4 ShuffleLanes(Lanes4 a, Lanes4 b) {
#if defined(__clang__)
  return __builtin_shufflevector(a, b, i0, i1, i2, i3);
#else
  return __builtin_shuffle(a, b, Mask4{i0, i1, i2, i3});
#endif
}
// Lanes i0..i3 of a.
template <int i0, int i1, int i2, int i3>
TL_WIDE_INLINE Lanes4 ShuffleLanes(Lanes4 a) {
  return ShuffleLanes<i0, i1, i2, i3>(a, a);
}

// Lane l of b where bit l of kMask is set, else of a.
template <int kMask>
TL_WIDE_INLINE Lanes4 BlendLanes(Lanes4 a, Lanes4 b) {
#if defined(TL_X86_WIDE)
  return __builtin_ia32_blendpd256(a, b, kMask);
#else
  return ShuffleLanes<kMask & 1 ? 4 : 0, kMask & 2 ? 5 : 1, kMask & 4 ? 6 : 2, kMask & 8 ? 7 : 3>(a, b);
#endif
}

// Lanes 0..count-1 (count 0..3) from p, `fill` in the others; nothing past
// them is read.
TL_WIDE_INLINE Lanes4 LoadPartLanes(const double* p, int count, double fill) {
  const Mask4 in = Mask4{0, 1, 2, 3} < count;
#if defined(TL_X86_WIDE)
  const Lanes4 part = __builtin_ia32_maskloadpd256(reinterpret_cast<const Lanes4*>(p), in);
#else
  Lanes4 part = {0, 0, 0, 0};
  for (int l = 0; l < count; ++l) part[l] = p[l];
#endif
  return in ? part : Lanes4{fill, fill, fill, fill};
}

// Bit l set where lane l of m is.
TL_WIDE_INLINE int MaskBits(Mask4 m) {
#if defined(TL_X86_WIDE)
  return __builtin_ia32_movmskpd256(reinterpret_cast<Lanes4>(m));
#else
  return static_cast<int>((m[0] & 1) | (m[1] & 2) | (m[2] & 4) | (m[3] & 8));
#endif
}

// The lanes of x whose bit is set in `bits` (0..15) moved to the front, in
// order; the lanes after them are unspecified.
#if defined(TL_X86_WIDE)
namespace vector_unit_detail {
using Index8 = int __attribute__((vector_size(32)));
using Floats8 = float __attribute__((vector_size(32)));
struct CompressTable {
  alignas(32) int index[16][8];
};
constexpr CompressTable MakeCompressTable() {
  CompressTable t{};
  for (int bits = 0; bits < 16; ++bits) {
    int o = 0;
    for (int d = 0; d < 4; ++d)
      if ((bits >> d) & 1) {
        t.index[bits][2 * o] = 2 * d;
        t.index[bits][2 * o + 1] = 2 * d + 1;
        ++o;
      }
  }
  return t;
}
inline constexpr CompressTable kCompress = MakeCompressTable();
}  // namespace vector_unit_detail
#endif
TL_WIDE_INLINE Lanes4 CompressLanes(Lanes4 x, int bits) {
#if defined(TL_X86_WIDE)
  using namespace vector_unit_detail;
  Index8 index;
  __builtin_memcpy(&index, kCompress.index[bits], sizeof index);
  return reinterpret_cast<Lanes4>(__builtin_ia32_permvarsf256(reinterpret_cast<Floats8>(x), index));
#else
  Lanes4 r = x;
  int o = 0;
  for (int l = 0; l < 4; ++l) {
    r[o] = x[l];
    o += (bits >> l) & 1;
  }
  return r;
#endif
}

// Four doubles from p (any alignment), and back.
TL_WIDE_INLINE Lanes4 LoadLanes(const double* p) {
  Lanes4 r;
  __builtin_memcpy(&r, p, sizeof r);
  return r;
}
TL_WIDE_INLINE void StoreLanes(double* p, Lanes4 v) { __builtin_memcpy(p, &v, sizeof v); }
TL_WIDE_INLINE Lanes4 Broadcast(double x) { return Lanes4{x, x, x, x}; }

}  // namespace tl
