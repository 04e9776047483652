#include "list_file.h"

#include "text_lines.h"

namespace tl {

ListContents ReadListFile(std::string_view text) {
  ListContents out;
  const auto lines = SplitLines(text);
  if (lines.empty()) {
    out.problems.push_back({1, "empty list: the first line must hold the count of names"});
    return out;
  }
  auto tokens = SplitBlanks(lines[0]);
  auto count = tokens.empty() ? std::nullopt : ParseInteger(tokens[0]);
  if (!count || *count < 0) {
    out.problems.push_back({1, tokens.empty() ? std::string("the first line must hold the count of names")
                                              : "the first line must hold the count of names, not \"" +
                                                    std::string(tokens[0].substr(0, 40)) + "\""});
    return out;
  }
  for (long i = 1; i <= *count; ++i) {
    if (static_cast<size_t>(i) >= lines.size()) {
      out.problems.push_back({static_cast<int>(i + 1), "the list announces " + std::to_string(*count) +
                                                           " names but ends after " + std::to_string(i - 1)});
      break;
    }
    std::string_view name = TrimBlanks(lines[i].substr(0, 15));
    if (name.empty()) out.problems.push_back({static_cast<int>(i + 1), "empty name"});
    else if (name.find('\0') != std::string_view::npos)
      out.problems.push_back({static_cast<int>(i + 1), "bad name (it holds a NUL byte)"});
    else out.entries.push_back({static_cast<int>(i + 1), std::string(name)});
  }
  return out;
}

std::string FormatListFile(const std::vector<std::string>& names) {
  std::string out = std::to_string(names.size()) + "\n";
  for (const auto& n : names) out += n + "\n";
  return out;
}

}  // namespace tl
