// The similarity transform that carries shape-2 onto shape-1: a point (u, v)
// goes to (a*u - b*v + tx, b*u + a*v + ty). a and b are the scale times the
// cosine and sine of the rotation angle. Also the two summation routines of
// the least-squares fit.
#pragma once
#include <array>

#include "base/vector_unit.h"
#include "shapes/point_set.h"

namespace tl {

struct Transform {
  double tx = 0, ty = 0, a = 1, b = 0;
};

// Point (u, v) carried by a transform (a, b, tx, ty) to (x, y), in one lane
// (double) or in four (Lanes4): every build of every fit carries points by
// this expression.
template <class L>
TL_LANE_STEP void Carry(const L& a, const L& b, const L& tx, const L& ty, const L& u, const L& v, L& x, L& y) {
  x = (a * u - b * v) + tx;
  y = (b * u + a * v) + ty;
}

// out = t applied to in, over points 1..count (count clipped to 0..60);
// entries beyond count are not written.
void ApplyTransform(const Transform& t, const PointSet& in, int count, PointSet& out);

// The transform that first applies t and then (x, y) -> (c*x - s*y + mx,
// s*x + c*y + my). All four results use the fields of t as given.
Transform ComposeTransform(const Transform& t, double c, double s, double mx, double my);

// A[1] + ... + A[n], added in index order from 0; 0 when n is 0.
double SumOf(const std::array<double, kMaxPoints + 1>& A, int n);
// A[1]*B[1] + ... + A[n]*B[n], added in index order from 0; 0 when n is 0.
double DotProduct(const std::array<double, kMaxPoints + 1>& A,
                  const std::array<double, kMaxPoints + 1>& B, int n);

}  // namespace tl
