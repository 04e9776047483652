/*
 * Builds 16-bit numbers from single key codes without touching the screen; the caller passes keys
 * until Done and redraws from the text kept here.
 */
#include "batch/dialogs/number_entry.h"

#include "platform/console/keys.h"

namespace tl {

NumberEntry::Result NumberEntry::PlainKey(int code) {
  if (code >= '0' && code <= '9') {
    if (digits.size() < 5) digits += static_cast<char>(code);
    return Result::kEcho;
  }
  if (code != ' ' && code != key::kEnter) return Result::kIgnored;
  // A repeated blank enters no number, so zero must be typed.
  if (digits.empty()) return Result::kEcho;
  unsigned long v = std::stoul(digits);
  if (v > 65535) {  // does not fit a 16-bit list number
    digits.clear();
    return Result::kRefused;
  }
  if (entered < static_cast<int>(numbers.size())) numbers[entered] = static_cast<uint16_t>(v);
  ++entered;
  enteredNumbers += digits;
  enteredNumbers += ' ';
  digits.clear();
  return Result::kEcho;
}

void NumberEntry::RubOut() {
  entered = 0;
  digits.clear();
  enteredNumbers.clear();
}

}  // namespace tl
