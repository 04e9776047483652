// A shape's point list: up to 60 points as parallel X and Y arrays indexed
// from 1 (index 0 is unused). The count of valid points is kept apart.
#pragma once
#include <array>

namespace tl {

constexpr int kMaxPoints = 60;

struct PointSet {
  std::array<double, kMaxPoints + 1> X{};
  std::array<double, kMaxPoints + 1> Y{};
};

// Whether the two hold the same bits everywhere (the signs of zeros
// included, index 0 and the entries beyond any count too).
bool SameBits(const PointSet& a, const PointSet& b);

}  // namespace tl
