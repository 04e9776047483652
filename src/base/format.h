// Number and text formatting of the program's screens, reports and files:
// fixed notation in a field, integers in a field, right-aligned texts, the
// 17-column floating-point form, and rounding of halves away from zero.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace tl {

// A real in fixed notation with `decimals` decimals, right-aligned in `width`
// columns; a number that needs more room is written whole.
std::string Fixed(double x, int width, int decimals);
// Appends Fixed(x, width, decimals) to out without a temporary string.
void AppendFixed(std::string& out, double x, int width, int decimals);
// An integer right-aligned in `width` columns (0: no padding).
std::string Int(long long v, int width = 0);
// A text right-aligned in `width` columns; a longer text is written whole.
std::string RightAlign(std::string_view s, int width);
// Floating-point notation in 17 columns: " 1.0000000000E+00".
std::string Floating(double x);
// Rounds halves away from zero (2.5 -> 3, -2.5 -> -3).
double RoundHalfAway(double x);
// RoundHalfAway clamped into the 16-bit signed range.
int16_t RoundToInt16(double x);

}  // namespace tl
