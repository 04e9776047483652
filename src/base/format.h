// Number and text formatting of the program's screens, reports and files:
// fixed notation in a field, integers in a field, right-aligned texts, the
// 17-column floating-point form, and rounding of halves away from zero.
#pragma once
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

namespace tl {

// A real in fixed notation with `decimals` decimals, right-aligned in `width`
// columns; a number that needs more room is written whole.
std::string Fixed(double x, int width, int decimals);
// Appends Fixed(x, width, decimals) to out without a temporary string.
void AppendFixed(std::string& out, double x, int width, int decimals);
// The most characters FixedBefore writes: a sign, ten whole digits, the
// point and nine decimals.
inline constexpr int kFixedBeforeMost = 21;
// Writes the characters of Fixed(x, 0, decimals) backwards to end at `end`
// and returns the first, when they are written in integers: 0 <= decimals
// <= 9 and |x| < 1e9 (or x not finite, written as 0). Else writes nothing
// and returns nullptr. For callers that lay out fields of their own, blank
// before the number: the columns up to kFixedBeforeBlanks before `end` may
// be written with blanks too.
inline constexpr int kFixedBeforeBlanks = 9;
char* FixedBefore(char* end, double x, int decimals);
// An integer right-aligned in `width` columns (0: no padding).
std::string Int(long long v, int width = 0);
// A text right-aligned in `width` columns; a longer text is written whole.
std::string RightAlign(std::string_view s, int width);
// Floating-point notation in 17 columns: " 1.0000000000E+00".
std::string Floating(double x);
// Rounds halves away from zero (2.5 -> 3, -2.5 -> -3).
double RoundHalfAway(double x);
// RoundHalfAway clamped into the 16-bit signed range (NaN: 0). Inline:
// the batch plots map every fitted point through it. Below 2^31 in size,
// x minus its truncation is exact, so comparing it with a half rounds as
// std::round does.
inline int16_t RoundToInt16(double x) {
  if (!(x > -2147483648.0 && x < 2147483648.0)) return !std::isfinite(x) ? 0 : x > 0 ? 32767 : -32768;
  const int64_t whole = static_cast<int64_t>(x);  // towards zero
  const double rest = x - static_cast<double>(whole);
  const int64_t r = whole + (rest >= 0.5) - (rest <= -0.5);
  return static_cast<int16_t>(r < -32768 ? -32768 : r > 32767 ? 32767 : r);
}

}  // namespace tl
