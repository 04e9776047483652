/*
 * Turns a strict 19-character timestamp into a checked DateTime, computes weekdays, and reads the
 * current moment. A Clock built with a fixed DateTime returns it unchanged at each call, so time
 * stands still; otherwise the system's local time is split into fields.
 */
#include "platform/machine/clock.h"

#include <ctime>

namespace tl {
namespace {

// Does no bounds check: the caller ensures at + n fits in s. *out is written only on success.
bool Digits(std::string_view s, size_t at, size_t n, int* out) {
  int v = 0;
  for (size_t i = at; i < at + n; ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    v = v * 10 + (s[i] - '0');
  }
  *out = v;
  return true;
}

int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  // month must be 1 to 12, so ParseDateTime tests the month before calling this.
  return month == 2 && leap ? 29 : kDays[month - 1];
}

}  // namespace

std::optional<DateTime> ParseDateTime(std::string_view t) {
  // YYYY-MM-DDTHH:MM:SS
  if (t.size() != 19 || t[4] != '-' || t[7] != '-' || (t[10] != 'T' && t[10] != 't') || t[13] != ':' ||
      t[16] != ':')
    return std::nullopt;
  DateTime d;
  if (!Digits(t, 0, 4, &d.year) || !Digits(t, 5, 2, &d.month) || !Digits(t, 8, 2, &d.day) ||
      !Digits(t, 11, 2, &d.hour) || !Digits(t, 14, 2, &d.minute) || !Digits(t, 17, 2, &d.second))
    return std::nullopt;
  // The DOS clock holds the years 1980 to 2099.
  if (d.year < 1980 || d.year > 2099 || d.month < 1 || d.month > 12 || d.day < 1 ||
      d.day > DaysInMonth(d.year, d.month) || d.hour > 23 || d.minute > 59 || d.second > 59)
    return std::nullopt;
  return d;
}

int DayOfWeek(const DateTime& d) {
  // Zeller-like count (Sakamoto): 0 is Sunday.
  static constexpr int kT[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
  // January and February count with the previous year, so a leap day counts only from March:
  // 2000-01-01 gives 1999 + 499 - 19 + 4 + 0 + 1 = 2484, and 2484 % 7 = 6, Saturday.
  int y = d.year - (d.month < 3 ? 1 : 0);
  return (y + y / 4 - y / 100 + y / 400 + kT[d.month - 1] + d.day) % 7;
}

DateTime Clock::Now() const {
  if (fixed_) return *fixed_;
  timespec ts;
  clock_gettime(CLOCK_REALTIME, &ts);
  tm local;
  localtime_r(&ts.tv_sec, &local);
  DateTime d;
  d.year = local.tm_year + 1900;
  d.month = local.tm_mon + 1;
  d.day = local.tm_mday;
  d.hour = local.tm_hour;
  d.minute = local.tm_min;
  d.second = local.tm_sec;
  // Truncates nanoseconds to 0..99: 987654321 becomes 98.
  d.hundredths = static_cast<int>(ts.tv_nsec / 10000000);
  return d;
}

}  // namespace tl
