#include "base/exact_arithmetic.h"
#include "base/real48.h"

#include <bit>
#include <cmath>

namespace tl {

namespace {

constexpr uint64_t kHidden = uint64_t{1} << 39;  // the implicit leading 1
constexpr uint64_t kFractionMask = kHidden - 1;

Real48Bytes Pack(bool negative, int exponent, uint64_t fraction) {
  Real48Bytes b{};
  b[0] = static_cast<uint8_t>(exponent);
  for (int k = 1; k <= 5; ++k) b[k] = static_cast<uint8_t>(fraction >> (8 * (k - 1)));
  if (negative) b[5] |= 0x80;
  return b;
}

Real48Bytes Largest(bool negative) { return Pack(negative, 255, kFractionMask); }

}  // namespace

double DecodeReal48(const Real48Bytes& b) {
  if (b[0] == 0) return 0.0;
  uint64_t f = 0;
  for (int k = 5; k >= 1; --k) f = (f << 8) | b[k];
  f &= kFractionMask;
  // 40 significant bits fit a double's 53, so the value is exact.
  double v = std::ldexp(static_cast<double>(kHidden | f), b[0] - 129 - 39);
  return (b[5] & 0x80) ? -v : v;
}

Real48Bytes EncodeReal48(double x) {
  const uint64_t bits = std::bit_cast<uint64_t>(x);
  const bool negative = (bits >> 63) != 0;
  const int biased = static_cast<int>((bits >> 52) & 0x7ff);
  const uint64_t frac52 = bits & ((uint64_t{1} << 52) - 1);

  if (biased == 0x7ff) return frac52 != 0 ? Real48Bytes{} : Largest(negative);  // NaN : infinity
  // Zero and the subnormal doubles lie far below 2^-128.
  if (biased == 0) return Real48Bytes{};

  // Round the 53-bit significand to 40 bits, ties to even, in integers so the
  // result does not depend on the floating-point rounding mode.
  const uint64_t mant = (uint64_t{1} << 52) | frac52;
  uint64_t q = mant >> 13;
  const uint64_t rest = mant & 0x1fff;
  if (rest > 0x1000 || (rest == 0x1000 && (q & 1))) ++q;
  int exponent = biased - 1023 + 129;
  if (q == (kHidden << 1)) {  // the rounding carried into a new binade
    q >>= 1;
    ++exponent;
  }
  if (exponent < 1) return Real48Bytes{};
  if (exponent > 255) return Largest(negative);
  return Pack(negative, exponent, q & kFractionMask);
}

double RoundToReal48(double x) { return DecodeReal48(EncodeReal48(x)); }

bool WithinReal48Range(double x) {
  static const double kTooLarge = std::ldexp(2.0 - std::ldexp(1.0, -40), 126);
  return std::isfinite(x) && std::fabs(x) < kTooLarge;
}

}  // namespace tl
