// The list file (.LST) as text: line 1 holds the number of names (the rest
// of that line is ignored); each following line holds one shape-file name,
// the first 15 characters of the line (leading blanks included). Read and
// written by these rules alone: the program, the converter and the R
// package. Pure, no I/O.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace tl {

constexpr size_t kListNameLength = 15;
constexpr int kMaxListFiles = 600;  // the names of a list a batch takes

struct ListFileContents {
  bool countMalformed = false;  // the first token is not an integer
  long declared = 0;            // the count the file gives
  int countLine = 0;            // its line (from 1; the names follow it); 0: the file holds no count
  std::string countText;        // the count as written (its first 40 characters), for messages
  // The names read: at most 600, at most the declared count and at most the
  // lines that follow the count. A blank line gives an empty name.
  std::vector<std::string> names;
  // Set when the file was not read at all (not an ordinary file, or too
  // large): the one line that says why; there are no names then.
  std::string refusal;
};

// Reads the text of a list file. The count is the first token (blanks, tabs
// and line ends before it are skipped); lines end with LF or CR LF; a Ctrl-Z
// ends the text, as on DOS; a UTF-8 byte-order mark at the start is skipped.
ListFileContents ParseListFile(std::string_view text);
// Reads a list file's bytes as the disk holds them: UTF-8 text, each name
// given as PC bytes (base/cp437.h: DecodeUtf8Input; DiskName spells it for
// the disk again), a byte-order mark skipped.
ListFileContents DecodeListFile(std::string_view bytes);

// What to tell the user when the list is not read as declared (its
// refusal, more than 600 names, or fewer lines than the count); empty
// otherwise.
std::string ListFileNotice(const ListFileContents& list);

// The text of a list naming `names` in order: the count, then one name a
// line (LF line ends). A name is read back as its first 15 characters.
std::string FormatListFile(const std::vector<std::string>& names);

}  // namespace tl
