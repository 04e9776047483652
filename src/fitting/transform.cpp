/*
 * Carries point sets through a similarity transform, folds one similarity into another, and sums
 * 1-based arrays. ApplyTransform clips the count, takes points in fours when the processor has the
 * vector unit, and finishes the rest singly with the same Carry expression. Index 0 is neither
 * read nor written.
 */
#include "base/exact_arithmetic.h"
#include "fitting/transform.h"

#include <algorithm>

#include "base/vector_unit.h"

namespace tl {

namespace {

// Four landmarks at a time, the same expression in each lane as one
// landmark alone. Returns the first landmark left.
TL_WIDE int ApplyTransformFours(const Transform& t, const PointSet& in, int i, int count, PointSet& out) {
  const Lanes4 a = Broadcast(t.a), b = Broadcast(t.b), tx = Broadcast(t.tx), ty = Broadcast(t.ty);
  // With count 6 and i = 1 this takes points 1..4 and returns 5, leaving 5 and 6 to the caller.
  for (; i + 3 <= count; i += 4) {
    Lanes4 x, y;
    const Lanes4 u = LoadLanes(&in.X[i]), v = LoadLanes(&in.Y[i]);
    Carry(a, b, tx, ty, u, v, x, y);
    StoreLanes(&out.X[i], x);
    StoreLanes(&out.Y[i], y);
  }
  return i;
}

}  // namespace

void ApplyTransform(const Transform& t, const PointSet& in, int count, PointSet& out) {
  count = std::clamp(count, 0, kMaxPoints);
  int i = 1;
  if (HaveWideVectors()) i = ApplyTransformFours(t, in, i, count, out);
  // Carry writes x before it reads u again for y, so in and out need to be different sets.
  for (; i <= count; ++i) Carry(t.a, t.b, t.tx, t.ty, in.X[i], in.Y[i], out.X[i], out.Y[i]);
}

Transform ComposeTransform(const Transform& t, double c, double s, double mx, double my) {
  Transform r;
  r.tx = (c * t.tx - s * t.ty) + mx;
  r.ty = (s * t.tx + c * t.ty) + my;
  // a and b combine as the complex product (a + bi)(c + si).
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
