// The system date and time as the program sees them: the real clock, or a
// fixed moment given on the command line (--clock) so runs are repeatable.
#pragma once
#include <optional>
#include <string_view>

namespace tl {

struct DateTime {
  int year = 1980, month = 1, day = 1;
  int hour = 0, minute = 0, second = 0, hundredths = 0;
};

// Parses YYYY-MM-DDTHH:MM:SS; nullopt when malformed or not a date the DOS
// clock can hold (years 1980 to 2099).
std::optional<DateTime> ParseDateTime(std::string_view text);
// 0 for Sunday .. 6 for Saturday, as DOS reports the day of the week.
int DayOfWeek(const DateTime& d);

class Clock {
 public:
  Clock() = default;
  explicit Clock(DateTime fixed) : fixed_(fixed) {}
  DateTime Now() const;  // the fixed moment, or the local time now

 private:
  std::optional<DateTime> fixed_;
};

}  // namespace tl
