/*
 * Feeds list files as strings to the parser and checks the names, the declared count and the
 * notice shown to the user. The first token gives the count, and the lines after it give one name
 * each, up to that count and to 600. A list that holds too few or declares too many is still read,
 * with a notice; a malformed count yields no names.
 */
#include "shapes/list_file_format.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tl {
namespace {

// The declared count and the number of name lines are separate so that they can disagree.
std::string ListOf(int count, int lines, const std::string& sep = "\n") {
  std::string s = std::to_string(count);
  s += " names follow";
  s += sep;
  for (int i = 1; i <= lines; ++i) {
    s += 'F';
    s += std::to_string(i);
    s += ".SHP";
    s += sep;
  }
  return s;
}

TEST(ListFileFormat, ReadsCountedNamesCutTo15Characters) {
  // The third line is cut after "C:\DATA\" (8) and "LONGNAM" (7), which also removes " extra"; the
  // fifth lies beyond the count of 3.
  ListFileContents l = ParseListFile("3 rest ignored\r\n  A.SHP\r\nC:\\DATA\\LONGNAME12.SHP extra\r\nB\r\nNOT-READ\r\n");
  ASSERT_FALSE(l.countMalformed);
  EXPECT_EQ(l.declared, 3);
  ASSERT_EQ(l.names.size(), 3u);
  EXPECT_EQ(l.names[0], "  A.SHP");            // leading blanks belong to the name
  EXPECT_EQ(l.names[1], "C:\\DATA\\LONGNAM");  // the first 15 characters
  EXPECT_EQ(l.names[2], "B");
  EXPECT_EQ(ListFileNotice(l), "");
}

TEST(ListFileFormat, BlankLinesAreEmptyNames) {
  ListFileContents l = ParseListFile("3\nA\n\nC\n");
  ASSERT_EQ(l.names.size(), 3u);
  EXPECT_EQ(l.names[1], "");
  EXPECT_EQ(l.names[2], "C");
}

TEST(ListFileFormat, CountsAndLimits) {
  struct Case {
    std::string text;
    size_t names;
    std::string notice;
  } cases[] = {
      {ListOf(12, 10), 10, "The list names 12 files but holds 10; the 10 are read."},
      {ListOf(700, 650), 600, "The list names 700 files; only the first 600 are read."},
      {ListOf(700, 450), 450, "The list names 700 files but holds 450; the 450 are read."},
      {ListOf(600, 600), 600, ""},
      {ListOf(0, 3), 0, ""},
      {ListOf(-2, 3), 0, ""},
      {"", 0, ""},
      {"\n\n  2\nA\nB", 2, ""},           // the count is the first token; no final line end
      {"2\nA\n\x1aJUNK\n", 1, "The list names 2 files but holds 1; the 1 are read."},
      // A count beyond any list is quoted as written.
      {"99999999999999999999999\nA\n", 1, "The list names 99999999999999999999999 files but holds 1; the 1 are read."},
  };
  // The names read are the least of the count, the lines present and 600: 700 declared with 650
  // lines gives 600, with 450 lines gives 450. Zero and negative counts read nothing and give no
  // notice.
  for (const Case& c : cases) {
    ListFileContents l = ParseListFile(c.text);
    EXPECT_FALSE(l.countMalformed) << c.text.substr(0, 20);
    EXPECT_EQ(l.names.size(), c.names) << c.text.substr(0, 20);
    EXPECT_EQ(ListFileNotice(l), c.notice) << c.text.substr(0, 20);
  }
}

TEST(ListFileFormat, WrittenListsReadBackAndTheCountLineIsKnown) {
  const std::vector<std::string> names = {"OV01", "", "SUB\\LA01", "  CO01"};
  ListFileContents l = ParseListFile(FormatListFile(names));
  EXPECT_EQ(FormatListFile(names), "4\nOV01\n\nSUB\\LA01\n  CO01\n");
  EXPECT_EQ(l.names, names);
  EXPECT_EQ(l.countLine, 1);
  // The count may follow blank lines, so its line is 3 here; 0 means no count was found.
  EXPECT_EQ(ParseListFile("\r\n\n  2 x\nA\n").countLine, 3);
  EXPECT_EQ(ParseListFile(" \n\t").countLine, 0);
}

TEST(ListFileFormat, DecodesUtf8NamesToPcBytes) {
  // The literal is split because "1" is a hex digit and would otherwise join the escape before it.
  ListFileContents l = DecodeListFile("\xEF\xBB\xBF" "1\n\xC3\xA9T\xC3\xA9\n");
  ASSERT_EQ(l.names.size(), 1u);
  EXPECT_EQ(l.names[0], "\x82T\x82");  // code page 437's e acute
}

TEST(ListFileFormat, MalformedCount) {
  // The whole first token must be an integer, unlike "3 rest", where a blank ends it.
  for (const char* text : {"x3\nA\n", "3x\nA\n", "-\nA\n", "3.0\nA\n"}) {
    EXPECT_TRUE(ParseListFile(text).countMalformed) << text;
    EXPECT_TRUE(ParseListFile(text).names.empty()) << text;
  }
}

}  // namespace
}  // namespace tl
