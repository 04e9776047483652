#include "base/fit_line.h"

#include <vector>

namespace tl {

size_t CharacterCount(std::string_view utf8) {
  size_t n = 0;
  for (char c : utf8) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return n;
}

std::string FitLine(std::string_view utf8, size_t columns) {
  std::vector<size_t> starts;  // the byte where each character starts
  for (size_t i = 0; i < utf8.size(); ++i)
    if ((static_cast<unsigned char>(utf8[i]) & 0xC0) != 0x80) starts.push_back(i);
  if (starts.size() <= columns) return std::string(utf8);
  constexpr std::string_view kGap = "...";
  if (columns <= kGap.size()) return std::string(kGap.substr(0, columns));
  // A third before the gap, the rest after it: the end holds the names.
  const size_t head = (columns - kGap.size()) / 3;
  const size_t tail = columns - kGap.size() - head;
  std::string out(utf8.substr(0, starts[head]));
  out += kGap;
  out += utf8.substr(starts[starts.size() - tail]);
  return out;
}

}  // namespace tl
