#include "base/format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace tl {

void AppendFixed(std::string& out, double x, int width, int decimals) {
  char buf[400];
  if (!std::isfinite(x)) x = 0.0;  // never print NaN or infinities
  if (width >= 0 && width < 64 && decimals >= 0 && decimals <= 40) {
    // The shortest exact decimal rounded as printf rounds it (to nearest,
    // ties to even), at a fraction of printf's cost: batch tables print
    // three numbers per comparison.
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

int16_t RoundToInt16(double x) {
  if (!std::isfinite(x)) return 0;
  double r = std::round(x);
  return static_cast<int16_t>(std::clamp(r, -32768.0, 32767.0));
}

}  // namespace tl
