/*
 * Converts the decoded list into entries and problems, numbering the names' lines onward from the
 * count line.
 */
#include "list_file.h"

#include "base/cp437.h"
#include "shapes/list_file_format.h"
#include "text_lines.h"

namespace tl {

ListContents ReadListFile(std::string_view text) {
  ListContents out;
  const ListFileContents list = DecodeListFile(text);
  if (list.countLine == 0) {
    out.problems.push_back({1, "empty list: it must begin with the count of names"});
    return out;
  }
  if (list.countMalformed) {
    out.problems.push_back({list.countLine, "the list must begin with the count of names"});
    return out;
  }
  int line = list.countLine;
  for (const std::string& read : list.names) {
    std::string_view name = TrimBlanks(read);
    if (name.empty()) out.problems.push_back({++line, "empty name"});
    else out.entries.push_back({++line, DiskName(name)});
  }
  if (std::string notice = ListFileNotice(list); !notice.empty()) out.problems.push_back({line + 1, notice});
  return out;
}

}  // namespace tl
