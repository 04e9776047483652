// Fixed notation must come out exactly as printf's "%*.*f" writes it, digit
// for digit and blank for blank: the reports are compared byte for byte with
// recorded ones. So must the rounding of plot coordinates, against
// std::round and a clamp.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <vector>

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

TEST(FixedNotation, AgreesWithPrintfAroundDecimalTiesBelowOneBillion) {
  // The integer rounding covers |x| < 1e9 with up to nine decimals: the
  // doubles next to every decimal half-way point k.5 / 10^d (and the point
  // itself where it is exact), across magnitudes, and both ends of the range.
  std::mt19937_64 rng(777);
  std::string mine;
  auto check = [&](double x, int decimals) {
    for (double v : {x, -x}) {
      mine.clear();
      AppendFixed(mine, v, 12, decimals);
      ASSERT_EQ(mine, Printf(v, 12, decimals)) << std::hexfloat << v << " decimals " << decimals;
    }
  };
  for (int k = 0; k < 200000; ++k) {
    const int decimals = k % 10;
    const double scale = std::pow(10.0, decimals);
    const double magnitude = std::pow(10.0, static_cast<int>(rng() % 10));  // 1 .. 1e9
    const double whole = std::floor(std::ldexp(static_cast<double>(rng() >> 11), -53) * magnitude * scale);
    const double tie = (whole + 0.5) / scale;
    if (!(tie < 1e9)) continue;
    check(tie, decimals);
    check(std::nextafter(tie, 0.0), decimals);
    check(std::nextafter(tie, 1e10), decimals);
  }
  for (double x : {999999999.99999994, 999999999.5, 1e9, std::nextafter(1e9, 0.0), 5e-324, 2.2250738585072014e-308,
                   0.0049999999999999992, 0.005, 0.0050000000000000001})
    for (int decimals = 0; decimals <= 10; ++decimals) check(x, decimals);
}

TEST(RoundToInt16, AgreesWithRoundingAndClampingOnHalvesExtremesAndRandomValues) {
  auto reference = [](double x) -> int16_t {
    if (!std::isfinite(x)) return 0;
    return static_cast<int16_t>(std::clamp(std::round(x), -32768.0, 32767.0));
  };
  std::vector<double> cases = {0.0, -0.0, 0.5, -0.5, 1.5, -1.5, 2.5, 0.49999999999999994, -0.49999999999999994,
                               32766.5, 32767.5, -32768.5, -32767.5, 1e300, -1e300, 2147483647.5, -2147483648.5,
                               2147483648.0, -2147483648.0, 4503599627370497.0, std::numeric_limits<double>::denorm_min(),
                               std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                               -std::numeric_limits<double>::infinity()};
  std::mt19937_64 rng(99);
  std::uniform_real_distribution<double> wide(-70000, 70000);
  for (int k = 0; k < 200000; ++k) {
    cases.push_back(wide(rng));
    cases.push_back(std::ldexp(static_cast<double>(static_cast<int64_t>(rng() % 400001) - 200000), -(k % 4)));
    cases.push_back(std::bit_cast<double>(rng()));
  }
  for (double x : cases) ASSERT_EQ(RoundToInt16(x), reference(x)) << std::hexfloat << x;
}

TEST(FixedNotation, NonFiniteValuesPrintAsZero) {
  EXPECT_EQ(Fixed(std::numeric_limits<double>::quiet_NaN(), 8, 3), "   0.000");
  EXPECT_EQ(Fixed(-std::numeric_limits<double>::infinity(), 6, 1), "   0.0");
}

}  // namespace
}  // namespace tl
