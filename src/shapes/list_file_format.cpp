/*
 * Reads and writes a list file: a count on the first used line, then one name per line.
 * DecodeListFile converts the raw bytes and hands them to ParseListFile, whose result
 * ListFileNotice compares with the declared count to word a message for the user. FormatListFile
 * produces the same layout.
 */
#include "base/exact_arithmetic.h"
#include "shapes/list_file_format.h"

#include <algorithm>

#include "base/cp437.h"

namespace tl {

namespace {

constexpr long kSaturatedCount = 1000000;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsLineEnd(char c) { return c == '\n' || c == '\r'; }

// The token of the count: optional sign and digits only.
bool ParseCount(std::string_view token, long& value) {
  if (token.empty()) return false;
  size_t i = (token[0] == '+' || token[0] == '-') ? 1 : 0;
  // A sign alone is not a number.
  if (i == token.size()) return false;
  for (size_t k = i; k < token.size(); ++k)
    if (token[k] < '0' || token[k] > '9') return false;
  // Large counts only need to be known as large: saturate (messages quote
  // the count as written).
  long v = 0;
  // Capping at every digit keeps v * 10 + 9 at 10000009 or less, so a count of any length cannot
  // overflow.
  for (size_t k = i; k < token.size(); ++k) v = std::min<long>(v * 10 + (token[k] - '0'), kSaturatedCount);
  value = token[0] == '-' ? -v : v;
  return true;
}

}  // namespace

ListFileContents ParseListFile(std::string_view text) {
  ListFileContents out;
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);  // a UTF-8 byte-order mark
  // Ctrl-Z marks the end of a DOS text file; what follows it is ignored.
  if (size_t eof = text.find('\x1a'); eof != std::string_view::npos) text = text.substr(0, eof);

  size_t pos = 0;
  while (pos < text.size() && (IsBlank(text[pos]) || IsLineEnd(text[pos]))) ++pos;
  size_t start = pos;
  while (pos < text.size() && !IsBlank(text[pos]) && !IsLineEnd(text[pos])) ++pos;
  std::string_view token = text.substr(start, pos - start);
  if (token.empty()) return out;  // an empty file: no names
  out.countLine = 1 + static_cast<int>(std::count(text.begin(), text.begin() + start, '\n'));
  out.countText = token.substr(0, 40);
  if (!ParseCount(token, out.declared)) {
    out.countMalformed = true;
    return out;
  }
  // The rest of the count's line is ignored.
  while (pos < text.size() && text[pos] != '\n') ++pos;
  if (pos < text.size()) ++pos;

  // A negative count reads no names, and the upper limit bounds the memory reserved however large
  // the count.
  long wanted = std::clamp<long>(out.declared, 0, kMaxListFiles);
  out.names.reserve(static_cast<size_t>(wanted));
  while (static_cast<long>(out.names.size()) < wanted && pos < text.size()) {
    size_t end = text.find('\n', pos);
    size_t next = end == std::string_view::npos ? text.size() : end + 1;
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // An empty line is kept as an empty name and uses up one of the wanted places; longer names
    // are cut, not refused.
    out.names.emplace_back(line.substr(0, std::min(line.size(), kListNameLength)));
    pos = next;
  }
  return out;
}

ListFileContents DecodeListFile(std::string_view bytes) {
  // The mark is removed here, while its three bytes are still as the file has them.
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
  return ParseListFile(DecodeUtf8Input(bytes));
}

std::string ListFileNotice(const ListFileContents& list) {
  if (!list.refusal.empty()) return list.refusal;
  long read = static_cast<long>(list.names.size());
  long declared = list.declared;
  if (declared <= read) return {};
  std::string s = "The list names " +
                  (declared >= kSaturatedCount ? list.countText : std::to_string(declared)) + " files";
  // Below the limit, 10 declared and 7 read gives "but holds 7"; when the limit itself stopped the
  // reading, the other wording is used.
  if (read < std::min<long>(declared, kMaxListFiles))
    s += " but holds " + std::to_string(read) + "; the " + std::to_string(read) + " are read.";
  else
    s += "; only the first " + std::to_string(read) + " are read.";
  return s;
}

std::string FormatListFile(const std::vector<std::string>& names) {
  // The count comes from the vector itself, so it agrees with the lines below as long as no name
  // contains a line end.
  std::string out = std::to_string(names.size()) + "\n";
  for (const auto& n : names) out.append(n).push_back('\n');
  return out;
}

}  // namespace tl
