// The number-entry line of the range and group prompts, as a pure state:
// the digits typed so far, the numbers accepted and their text.
#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace tl {

struct NumberEntry {
  int wanted = 2;                      // 2 or 3
  std::array<uint16_t, 3> numbers{};   // accepted numbers, in order
  int entered = 0;
  std::string digits;                  // the number being typed (at most 5 digits)
  std::string enteredNumbers;          // accepted numbers, each followed by a blank

  enum class Result { kIgnored, kEcho, kRefused };
  // A plain key: a digit is added (a sixth is dropped); a blank or Enter
  // closes a typed number. A number above 65535 is refused: its digits are
  // rubbed out and kRefused returned. Digits, blanks and Enter are echoed.
  Result PlainKey(int code);
  void RubOut();  // Left arrow: every number of this entry is discarded
  bool Done() const { return entered >= wanted; }
};

}  // namespace tl
