// The fit a comparison is made by, and the text the screens and captions
// show for it.
#pragma once
#include <string_view>

namespace tl {

enum class FitType {
  kNone,          // before the first fit
  kLeastSquares,
  kRobust,        // repeated medians
};

constexpr std::string_view FitTypeText(FitType t) {
  switch (t) {
    case FitType::kLeastSquares: return "Least Sq";
    case FitType::kRobust: return "Robust fit";
    case FitType::kNone: break;
  }
  return "no type yet";
}

}  // namespace tl
