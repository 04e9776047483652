#include "real48_text.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "base/real48.h"

namespace tl {

std::string Real48Text(double value) {
  const double target = RoundToReal48(value);
  if (target == 0) return "0";
  char buf[64];
  for (int digits = 1; digits <= 17; ++digits) {
    std::snprintf(buf, sizeof buf, "%.*e", digits - 1, target);
    // The text must read back to the value and lie within the range that
    // a reader accepts ("2e+38" rounds to the largest real but is beyond it).
    const double back = std::strtod(buf, nullptr);
    if (RoundToReal48(back) == target && WithinReal48Range(back)) break;
  }
  // buf is "-d.ddde+XX": spell it out without the exponent where that is short.
  std::string s = buf;
  const bool negative = s[0] == '-';
  if (negative) s.erase(0, 1);
  size_t e = s.find('e');
  const int exponent = std::atoi(s.c_str() + e + 1);
  std::string mantissa = s.substr(0, e);
  std::string digits;
  for (char c : mantissa)
    if (c != '.') digits += c;
  std::string out;
  if (exponent < -6 || exponent > 20) {
    out = mantissa + s.substr(e);
  } else if (exponent < 0) {
    out = "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
  } else if (static_cast<size_t>(exponent) + 1 >= digits.size()) {
    out = digits + std::string(exponent + 1 - digits.size(), '0');
  } else {
    out = digits.substr(0, exponent + 1) + "." + digits.substr(exponent + 1);
  }
  return negative ? "-" + out : out;
}

}  // namespace tl
