// Fixed notation must come out exactly as printf's "%*.*f" writes it, digit
// for digit and blank for blank: reports printed before and after the fast
// formatting are compared byte for byte.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>
#include <string>

#include "base/format.h"

namespace tl {
namespace {

std::string Printf(double x, int width, int decimals) {
  char buf[512];
  std::snprintf(buf, sizeof buf, "%*.*f", width, decimals, x);
  return buf;
}

TEST(FixedNotation, AgreesWithPrintfOnTiesSignsAndMagnitudes) {
  // Exact binary ties of the last decimal (ties go to even), zeros of both
  // signs, values that round to a signed zero or carry into a new digit, and
  // the extremes.
  const double cases[] = {0.0,     -0.0,       0.5,      1.5,        2.5,     -2.5,
                          0.125,   0.375,      -0.625,   1.03125,    0.00005, -0.00005,
                          0.00015, 9.99995,    99.99995, -999.99995, 1e-300,  -1e-300,
                          1e22,    1.7e308,    -1.7e308, 123.45678,  0.45,    2.675,
                          1e15 + 0.5, 4503599627370495.5, std::numeric_limits<double>::denorm_min()};
  for (double x : cases)
    for (int decimals = 0; decimals <= 12; ++decimals)
      for (int width : {0, 1, 5, 10, 18, 30})
        ASSERT_EQ(Fixed(x, width, decimals), Printf(x, width, decimals))
            << x << " width " << width << " decimals " << decimals;
}

TEST(FixedNotation, AgreesWithPrintfOnRandomValues) {
  std::mt19937_64 rng(12345);
  std::uniform_int_distribution<int> exponent(-30, 30);
  std::uniform_real_distribution<double> mantissa(-1, 1);
  std::string mine;
  for (int k = 0; k < 300000; ++k) {
    double x;
    if (k % 3 == 0) {
      x = std::bit_cast<double>(rng());  // any bit pattern
      if (!std::isfinite(x)) continue;
    } else if (k % 3 == 1) {
      x = std::ldexp(mantissa(rng), exponent(rng));
    } else {
      // A multiple of a small power of two near a decimal tie.
      x = std::ldexp(static_cast<double>(static_cast<int64_t>(rng() % 2000001) - 1000000), -(k % 12));
    }
    const int decimals = static_cast<int>(rng() % 7), width = static_cast<int>(rng() % 20);
    mine.clear();
    AppendFixed(mine, x, width, decimals);
    ASSERT_EQ(mine, Printf(x, width, decimals)) << std::hexfloat << x;
  }
}

TEST(FixedNotation, NonFiniteValuesPrintAsZero) {
  EXPECT_EQ(Fixed(std::numeric_limits<double>::quiet_NaN(), 8, 3), "   0.000");
  EXPECT_EQ(Fixed(-std::numeric_limits<double>::infinity(), 6, 1), "   0.0");
}

}  // namespace
}  // namespace tl
