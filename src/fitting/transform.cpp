#include "base/exact_arithmetic.h"
#include "fitting/transform.h"

#include <algorithm>

#include <immintrin.h>  // SSE2, which every x86-64 processor has; AVX2 where it is found

#include "base/vector_unit.h"

namespace tl {

namespace {

// Two landmarks at a time in the lanes of a vector, each lane the same
// expression (no fused multiply-add) as one landmark alone: the same
// values to the last bit. Returns the first landmark left.
int ApplyTransformPairs(const Transform& t, const PointSet& in, int i, int count, PointSet& out) {
  const __m128d a = _mm_set1_pd(t.a), b = _mm_set1_pd(t.b);
  const __m128d tx = _mm_set1_pd(t.tx), ty = _mm_set1_pd(t.ty);
  for (; i + 1 <= count; i += 2) {
    const __m128d u = _mm_loadu_pd(&in.X[i]), v = _mm_loadu_pd(&in.Y[i]);
    _mm_storeu_pd(&out.X[i], _mm_add_pd(_mm_sub_pd(_mm_mul_pd(a, u), _mm_mul_pd(b, v)), tx));
    _mm_storeu_pd(&out.Y[i], _mm_add_pd(_mm_add_pd(_mm_mul_pd(b, u), _mm_mul_pd(a, v)), ty));
  }
  return i;
}

#ifdef TL_WIDE_VECTORS
// Four at a time, the same expression in each lane.
TL_WIDE int ApplyTransformFours(const Transform& t, const PointSet& in, int i, int count, PointSet& out) {
  const __m256d a = _mm256_set1_pd(t.a), b = _mm256_set1_pd(t.b);
  const __m256d tx = _mm256_set1_pd(t.tx), ty = _mm256_set1_pd(t.ty);
  for (; i + 3 <= count; i += 4) {
    const __m256d u = _mm256_loadu_pd(&in.X[i]), v = _mm256_loadu_pd(&in.Y[i]);
    _mm256_storeu_pd(&out.X[i], _mm256_add_pd(_mm256_sub_pd(_mm256_mul_pd(a, u), _mm256_mul_pd(b, v)), tx));
    _mm256_storeu_pd(&out.Y[i], _mm256_add_pd(_mm256_add_pd(_mm256_mul_pd(b, u), _mm256_mul_pd(a, v)), ty));
  }
  return i;
}
#endif

}  // namespace

void ApplyTransform(const Transform& t, const PointSet& in, int count, PointSet& out) {
  count = std::clamp(count, 0, kMaxPoints);
  int i = 1;
#ifdef TL_WIDE_VECTORS
  if (HaveWideVectors()) i = ApplyTransformFours(t, in, i, count, out);
#endif
  i = ApplyTransformPairs(t, in, i, count, out);
  for (; i <= count; ++i) {
    const double u = in.X[i], v = in.Y[i];
    out.X[i] = (t.a * u - t.b * v) + t.tx;
    out.Y[i] = (t.b * u + t.a * v) + t.ty;
  }
}

Transform ComposeTransform(const Transform& t, double c, double s, double mx, double my) {
  Transform r;
  r.tx = (c * t.tx - s * t.ty) + mx;
  r.ty = (s * t.tx + c * t.ty) + my;
  r.a = c * t.a - s * t.b;
  r.b = c * t.b + s * t.a;
  return r;
}

double SumOf(const std::array<double, kMaxPoints + 1>& A, int n) {
  n = std::clamp(n, 0, kMaxPoints);
  double sum = 0;
  for (int i = 1; i <= n; ++i) sum += A[i];
  return sum;
}

double DotProduct(const std::array<double, kMaxPoints + 1>& A,
                  const std::array<double, kMaxPoints + 1>& B, int n) {
  n = std::clamp(n, 0, kMaxPoints);
  double sum = 0;
  for (int i = 1; i <= n; ++i) sum += A[i] * B[i];
  return sum;
}

}  // namespace tl
