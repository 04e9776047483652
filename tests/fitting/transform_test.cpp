/*
 * Checks moving point lists by a turn, scale and shift, chaining two such moves, and summing
 * lists. Lists count from 1 to 60, so slot 0 holds a value that a loop starting too early would
 * disturb or pick up. Comparisons are exact except for chained moves, where the two routes round
 * differently.
 */
#include "fitting/transform.h"

#include <gtest/gtest.h>

namespace tl {
namespace {

TEST(Transform, ApplyWritesOnlyTheCountedPoints) {
  PointSet in, out;
  for (int i = 1; i <= 60; ++i) {
    in.X[i] = i;
    in.Y[i] = -i;
    // 777 marks slots the call must leave alone; no input here maps to it.
    out.X[i] = out.Y[i] = 777;
  }
  Transform t{.tx = 1, .ty = 2, .a = 3, .b = 0.5};
  ApplyTransform(t, in, 4, out);
  for (int i = 1; i <= 4; ++i) {
    // x' = a*x - b*y + tx and y' = b*x + a*y + ty, so point 2, (2, -2), goes to 6 + 1 + 1 = 8 and
    // 1 - 6 + 2 = -3.
    EXPECT_EQ(out.X[i], 3.0 * i + 0.5 * i + 1);
    EXPECT_EQ(out.Y[i], 0.5 * i - 3.0 * i + 2);
  }
  EXPECT_EQ(out.X[5], 777);
  EXPECT_EQ(out.Y[60], 777);
  EXPECT_EQ(out.X[0], 0);  // index 0 is never touched

  PointSet untouched = out;
  ApplyTransform(t, in, 0, out);
  EXPECT_EQ(out.X, untouched.X);
  ApplyTransform(t, in, 1000, out);  // clipped to the room of a point list
  EXPECT_EQ(out.X[60], 3.0 * 60 + 0.5 * 60 + 1);
}

TEST(Transform, IdentityCopiesAndPositiveBTurnsCounterClockwise) {
  PointSet in, out;
  in.X[1] = 0.1;
  in.Y[1] = -7.3;
  in.X[2] = 1e-300;
  in.Y[2] = 5e200;
  ApplyTransform(Transform{}, in, 2, out);
  EXPECT_EQ(out.X, in.X);
  EXPECT_EQ(out.Y, in.Y);

  in.X[1] = 1;
  in.Y[1] = 0;
  ApplyTransform(Transform{.tx = 0, .ty = 0, .a = 0, .b = 1}, in, 1, out);
  EXPECT_EQ(out.X[1], 0);
  EXPECT_EQ(out.Y[1], 1);
}

TEST(Transform, ComposeAppliesTheFirstThenTheSecond) {
  const Transform t{.tx = 2.5, .ty = -1, .a = 0.8, .b = 0.6};
  const Transform same = ComposeTransform(t, 1, 0, 0, 0);
  EXPECT_EQ(same.tx, t.tx);
  EXPECT_EQ(same.ty, t.ty);
  EXPECT_EQ(same.a, t.a);
  EXPECT_EQ(same.b, t.b);

  const double c = 1.5, s = -0.25, mx = 4, my = 7;
  // The last four arguments act as a, b, tx and ty of the second transform, as the two-step route
  // below spells out.
  const Transform both = ComposeTransform(t, c, s, mx, my);
  PointSet p, once, twice, direct;
  p.X[1] = 3;
  p.Y[1] = -2;
  p.X[2] = -0.5;
  p.Y[2] = 11;
  ApplyTransform(t, p, 2, once);
  ApplyTransform(Transform{.tx = mx, .ty = my, .a = c, .b = s}, once, 2, twice);
  ApplyTransform(both, p, 2, direct);
  for (int i = 1; i <= 2; ++i) {
    EXPECT_NEAR(direct.X[i], twice.X[i], 1e-12);
    EXPECT_NEAR(direct.Y[i], twice.Y[i], 1e-12);
  }
}

TEST(Transform, SumsRunOverOneToN) {
  std::array<double, 61> A{}, B{};
  A[0] = B[0] = 1000;  // index 0 is not part of the list
  for (int i = 1; i <= 60; ++i) {
    A[i] = i;
    B[i] = 2;
  }
  EXPECT_EQ(SumOf(A, 0), 0);
  EXPECT_EQ(DotProduct(A, B, 0), 0);
  EXPECT_EQ(SumOf(A, 3), 6);
  EXPECT_EQ(DotProduct(A, B, 3), 12);
  EXPECT_EQ(SumOf(A, 60), 1830);
  // Added in index order: 1e16 + 1 + 1 loses both ones, 1 + 1 + 1e16 does not.
  A[1] = 1e16;
  A[2] = A[3] = 1;
  // Doubles near 1e16 are 2 apart, so 1e16 + 1 rounds back to 1e16 while 1e16 + 2 is exact.
  EXPECT_EQ(SumOf(A, 3), 1e16);
  A[1] = A[2] = 1;
  A[3] = 1e16;
  EXPECT_EQ(SumOf(A, 3), 1e16 + 2);
}

}  // namespace
}  // namespace tl
