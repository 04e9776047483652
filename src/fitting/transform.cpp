#include "fitting/transform.h"

#include <algorithm>

namespace tl {

void ApplyTransform(const Transform& t, const PointSet& in, int count, PointSet& out) {
  count = std::clamp(count, 0, kMaxPoints);
  for (int i = 1; i <= count; ++i) {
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
