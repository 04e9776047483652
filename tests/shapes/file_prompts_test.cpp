/*
 * Exercises the console side of choosing files: cutting a directory off a path, reading a name and
 * listing matches. The console tests feed typed lines to a TestMachine and compare the exact bytes
 * it displays.
 */
#include "shapes/file_prompts.h"

#include <gtest/gtest.h>

#include "support/test_machine.h"

namespace tl {
namespace {

TEST(StripDirectory, KeepsTheNameAfterTheLastSeparator) {
  struct Case {
    const char* path;
    const char* name;
  } cases[] = {
      {"C:\\DATA\\SET1\\A\\SHAPE.001", "SHAPE.001"},
      {"SHAPE.001", "SHAPE.001"},
      {"", ""},
      {"dir\\", ""},
      {"a/b/c.lst", "c.lst"},
      {"C:SHAPE", "C:SHAPE"},
  };
  for (const Case& c : cases) EXPECT_EQ(StripDirectory(c.path), c.name) << c.path;
}

TEST(PromptFileName, TakesTheWholeLineAndAnEmptyLineEmptiesTheName) {
  test::TestMachine m("  my file.dat  \n\n");
  std::string name = "old";
  PromptFileName(m.ws->pc.console, name);
  EXPECT_EQ(name, "  my file.dat  ");
  // The second read meets the empty line, which replaces the earlier name instead of keeping it as
  // a default.
  PromptFileName(m.ws->pc.console, name);
  EXPECT_EQ(name, "");
  EXPECT_EQ(test::FakeDisplay::Cp437ToUtf8Text(m.display.ConsoleBytes()).substr(0, 23),
            "Enter drive#:filename: ");
}

TEST(ListFiles, SixteenColumnCells) {
  test::TestMachine m;
  std::ofstream("TWELVECHARS.").close();
  std::ofstream("ABCDEFGH.XYZ").close();
  std::ofstream("a-name-longer-than-16").close();
  m.display.ClearOutput();
  ListFiles(m.ws->pc.console, "*.XYZ");
  // The 12 characters are padded with four spaces to fill the cell. The 21-character name below
  // overruns its cell and gets no padding.
  EXPECT_EQ(m.display.ConsoleBytes(), "\nABCDEFGH.XYZ    \n");
  m.display.ClearOutput();
  ListFiles(m.ws->pc.console, "a-*");
  EXPECT_EQ(m.display.ConsoleBytes(), "\na-name-longer-than-16\n");
  m.display.ClearOutput();
  ListFiles(m.ws->pc.console, "*.none");
  EXPECT_EQ(m.display.ConsoleBytes(), "\n\n");
}

}  // namespace
}  // namespace tl
