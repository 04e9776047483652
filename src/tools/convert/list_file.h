// The list file (.LST): line 1 the count n, then one shape-file name per
// line, of which the first 15 characters are the name.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "imported_shape.h"

namespace tl {

struct ListEntry {
  int line = 0;
  std::string name;  // the first 15 characters, blanks and CR trimmed
};

struct ListContents {
  std::vector<ListEntry> entries;
  std::vector<LineNote> problems;
};

// Reads a list as the program does, reporting what it would stumble on: a
// count that is not a number, fewer names than the count, empty names.
ListContents ReadListFile(std::string_view text);

// The text of a list naming `names` in order (LF line ends).
std::string FormatListFile(const std::vector<std::string>& names);

}  // namespace tl
