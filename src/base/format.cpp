#include "base/exact_arithmetic.h"
#include "base/format.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace tl {
namespace {

constexpr uint64_t kPow10[] = {1,      10,      100,      1000,      10000,
                               100000, 1000000, 10000000, 100000000, 1000000000};

// "00" .. "99": digits are written two at a time.
constexpr auto kTwoDigits = [] {
  std::array<char, 200> t{};
  for (int k = 0; k < 100; ++k) {
    t[2 * k] = static_cast<char>('0' + k / 10);
    t[2 * k + 1] = static_cast<char>('0' + k % 10);
  }
  return t;
}();

// The digits of q with `decimals` of them after the point, two at a time,
// written backwards ending at `end`; returns the first. Instantiated for 32
// bits too: most numbers of a table fit them, and their divisions by 100
// are cheaper.
template <typename Unsigned>
char* FixedDigits(Unsigned q, int decimals, char* end) {
  char* p = end;
  int left = decimals;  // the decimals, then the whole part
  for (; left >= 2; left -= 2) {
    const Unsigned next = q / 100;
    p -= 2;
    std::memcpy(p, &kTwoDigits[2 * (q - next * 100)], 2);
    q = next;
  }
  if (left) {
    const Unsigned next = q / 10;
    *--p = static_cast<char>('0' + (q - next * 10));
    q = next;
  }
  if (decimals > 0) *--p = '.';
  while (q >= 100) {
    const Unsigned next = q / 100;
    p -= 2;
    std::memcpy(p, &kTwoDigits[2 * (q - next * 100)], 2);
    q = next;
  }
  if (q >= 10) {
    p -= 2;
    std::memcpy(p, &kTwoDigits[2 * q], 2);
  } else {
    *--p = static_cast<char>('0' + q);
  }
  return p;
}

constexpr double kPow10Double[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000, 1000000000};

// |x| * 10^decimals rounded to the nearest integer, ties to even, for a
// finite x with |x| < 1e9 and at most nine decimals, as printf rounds the
// exact value. The result < 10^18.
//
// Most products are below 2^52: there the product y in doubles is rounded
// to an integer q in doubles (adding and taking away 2^52 rounds to
// nearest, ties to even). y is within half a unit of its last place (at
// most 1/4) of the exact product, and y - q is exact and a multiple of that
// unit, so unless y - q is a half exactly, the exact product is nearer q
// than a half. A half is settled by the exact error of y (a fused multiply
// and add gives it): above or below the tie, or on it, where q is even
// already.
//
// Else x is m * 2^-s exactly (m the 53-bit significand), so x * 10^d is the
// exact 128-bit product m * 10^d shifted right by s: its quotient and the
// remainder against a half give the rounding.
uint64_t ScaledRounded(double x, int decimals) {
  const double ax = std::fabs(x), y = ax * kPow10Double[decimals];
  constexpr double kTwo52 = 4503599627370496.0;
  if (y < kTwo52) {
    const double q = (y + kTwo52) - kTwo52, below = y - q;
    if (below != 0.5 && below != -0.5) [[likely]]
      return static_cast<uint64_t>(q);
    const double error = std::fma(ax, kPow10Double[decimals], -y);  // the exact product less y
    return static_cast<uint64_t>(q) + (below > 0 ? error > 0 : -static_cast<uint64_t>(error < 0));
  }
  const uint64_t bits = std::bit_cast<uint64_t>(ax);
  const int biased = static_cast<int>(bits >> 52);  // y >= 2^52: x is normal
  const uint64_t m = (bits & ((uint64_t{1} << 52) - 1)) | (uint64_t{1} << 52);
  const int shift = 1075 - biased;  // x = m * 2^-shift; 23 .. 30 here
  // The product keeps one bit below the point (the half) and whether any
  // bit below that is set.
  const unsigned __int128 p = static_cast<unsigned __int128>(m) * kPow10[decimals];
  const int below = shift - 1;
  const uint64_t halves = static_cast<uint64_t>(p >> below);
  const bool rest = (p << (128 - below)) != 0;
  const uint64_t q = halves >> 1;
  return q + ((halves & 1) && (rest || (q & 1)));
}

// Four decimals and at most four whole digits, the numbers of the batch
// outputs: the digit pairs of the two halves are made independently, and
// the whole part is written in four columns at once, its leading zeros as
// blanks (kFixedBeforeBlanks), with no branch on how many digits it has.
char* FixedFourDecimals(uint32_t q, char* end) {
  const uint32_t whole = q / 10000, fraction = q - whole * 10000;
  const uint32_t wholeHigh = whole / 100, fractionHigh = fraction / 100;
  const uint32_t wholeLow = whole - wholeHigh * 100, fractionLow = fraction - fractionHigh * 100;
  const int digits = 1 + (whole >= 10) + (whole >= 100) + (whole >= 1000);
  char* const point = end - 5;
  char* const wholeField = point - 4;
  std::memcpy(wholeField, &kTwoDigits[2 * wholeHigh], 2);
  std::memcpy(wholeField + 2, &kTwoDigits[2 * wholeLow], 2);
  for (int k = 0; k < 4 - 1; ++k) wholeField[k] = k < 4 - digits ? ' ' : wholeField[k];
  *point = '.';
  std::memcpy(end - 4, &kTwoDigits[2 * fractionHigh], 2);
  std::memcpy(end - 2, &kTwoDigits[2 * fractionLow], 2);
  return point - digits;
}

// Fixed notation of a finite x with |x| < 1e9 and at most nine decimals,
// written backwards ending at `end`; returns its first character.
char* FixedSmall(double x, int decimals, char* end) {
  const uint64_t q = ScaledRounded(x, decimals);
  char* p = decimals == 4 && q < 100000000 ? FixedFourDecimals(static_cast<uint32_t>(q), end)
            : q <= UINT32_MAX              ? FixedDigits(static_cast<uint32_t>(q), decimals, end)
                                           : FixedDigits(q, decimals, end);
  if (std::signbit(x)) *--p = '-';  // printf keeps the sign of a zero and of what rounds to one
  return p;
}

}  // namespace

namespace {

// The numbers outside the small range: kept apart, so that the common case
// needs no large buffer.
[[gnu::noinline]] void AppendFixedGeneral(std::string& out, double x, int width, int decimals) {
  char buf[400];
  if (width >= 0 && width < 64 && decimals >= 0 && decimals <= 40) {
    // The shortest exact decimal rounded as printf rounds it (to nearest,
    // ties to even), at a fraction of printf's cost.
    const std::to_chars_result r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed, decimals);
    if (r.ec == std::errc()) {
      const size_t n = static_cast<size_t>(r.ptr - buf);
      if (n < static_cast<size_t>(width)) out.append(static_cast<size_t>(width) - n, ' ');
      out.append(buf, n);
      return;
    }
  }
  int n = std::snprintf(buf, sizeof buf, "%*.*f", width, decimals, x);
  if (n < 0) return;
  out.append(buf, static_cast<size_t>(std::min<int>(n, sizeof buf - 1)));
}

}  // namespace

char* FixedBefore(char* end, double x, int decimals) {
  if (!std::isfinite(x)) x = 0.0;  // never print NaN or infinities
  if (!(decimals >= 0 && decimals <= 9 && std::fabs(x) < 1e9)) return nullptr;
  return FixedSmall(x, decimals, end);
}

void AppendFixed(std::string& out, double x, int width, int decimals) {
  // Batch tables print three numbers per comparison: the exact rounding in
  // integers, without a general conversion. The number is written over a
  // field of blanks as wide as any width taken here, so that the padding is
  // part of one append.
  static constexpr auto kBlanks = [] {
    std::array<char, 64> b{};
    b.fill(' ');
    return b;
  }();
  char field[kBlanks.size()];
  char* const end = field + sizeof field;
  char* first = nullptr;
  if (width >= 0 && width < 64) {
    std::memcpy(field, kBlanks.data(), sizeof field);
    first = FixedBefore(end, x, decimals);
  }
  if (first)
    out.append(std::min(first, end - width), end);
  else
    AppendFixedGeneral(out, std::isfinite(x) ? x : 0.0, width, decimals);
}

std::string Fixed(double x, int width, int decimals) {
  std::string s;
  AppendFixed(s, x, width, decimals);
  return s;
}

std::string Int(long long v, int width) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%*lld", width, v);
  return buf;
}

std::string RightAlign(std::string_view s, int width) {
  std::string out;
  if (static_cast<int>(s.size()) < width) out.assign(width - s.size(), ' ');
  out.append(s);
  return out;
}

std::string Floating(double x) {
  if (!std::isfinite(x)) x = 0.0;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.10E", x);
  std::string s = buf;
  if (x >= 0 && !std::signbit(x)) s.insert(s.begin(), ' ');
  return s;
}

double RoundHalfAway(double x) { return std::round(x); }

}  // namespace tl
