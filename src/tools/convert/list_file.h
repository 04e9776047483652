// A list file (.LST) read for export, by the program's rules
// (shapes/list_file_format.h), with what the program would stumble on
// reported by line.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "imported_shape.h"

namespace tl {

struct ListEntry {
  int line = 0;
  std::string name;  // the name as the program reads it, blanks around it trimmed, as the disk spells it
};

struct ListContents {
  std::vector<ListEntry> entries;
  std::vector<LineNote> problems;
};

// The names of a list and its problems: no count, a count that is not a
// number, fewer names than the count or more than a batch takes (the
// program's notice), empty names.
ListContents ReadListFile(std::string_view text);

}  // namespace tl
