// List files, the list display, the number-entry line and the range dialog.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "batch/list_file_format.h"

namespace tl {

struct Workspace;

// The number-entry line as a pure state: digits typed so far, the numbers
// accepted and their text.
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

// Reads the list file named listName into fnam and listLength (names after
// the last up to 60 become empty). A missing file ends the run with its DOS
// code, a malformed count with 106.
ListFileContents ReadListFile(Workspace& ws);

// The range type entered (4 for the discrimination key e), or nothing when
// the list names no files.
std::optional<int> ChooseListAndRanges(Workspace& ws);
void ShowList(Workspace& ws, int step);
void ReadNumbers(Workspace& ws, std::array<uint16_t, 3>& buffer);
void ShowListHelp(Workspace& ws);
void OpenTextOutput(Workspace& ws, std::string_view ext);

// The name of the text output: the answer cut so that ext always survives
// within 30 characters.
std::string TextOutputName(std::string_view answer, std::string_view ext);

}  // namespace tl
