/*
 * Turns pairs of name and ID into text lines and back, and derives the file's path from the
 * list's; parsing upper-cases the names so that lookups can ignore case.
 */
#include "ids_file.h"

#include <filesystem>

#include "text_lines.h"

namespace tl {

std::string FormatIdsFile(const std::vector<std::pair<std::string, std::string>>& namesAndIds) {
  std::string out;
  for (const auto& [name, id] : namesAndIds) out += name + "," + id + "\n";
  return out;
}

std::map<std::string, std::string> ParseIdsFile(std::string_view text) {
  std::map<std::string, std::string> ids;
  for (std::string_view line : SplitLines(text)) {
    const size_t comma = line.find(',');
    if (comma == std::string_view::npos || comma + 1 == line.size()) continue;
    // Only the first comma splits, so an ID may hold commas itself; emplace keeps the first ID
    // when a name repeats.
    ids.emplace(UpperAscii(TrimBlanks(line.substr(0, comma))), std::string(line.substr(comma + 1)));
  }
  return ids;
}

std::string IdsPathOf(const std::string& listPath) {
  return std::filesystem::path(listPath).replace_extension(".ids").string();
}

}  // namespace tl
