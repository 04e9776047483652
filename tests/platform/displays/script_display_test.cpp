#include "platform/displays/script_display.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/console/break_signal.h"
#include "platform/script_io.h"

namespace tl {
namespace {

using testing::ScriptIo;

std::vector<int> Keys(ScriptDisplay& d) {
  std::vector<int> keys;
  for (int k; (k = d.ReadKey()) != Display::kEndOfInput;) keys.push_back(k);
  return keys;
}

TEST(ScriptDisplay, KeyReads) {
  struct Case {
    std::string input;
    std::vector<int> keys;
  };
  const Case cases[] = {
      {"ab", {'a', 'b'}},
      {std::string("\0H", 2), {0, 72}},           // an extended key
      {std::string("\0\n\0\r", 4), {0, 10, 0, 13}},  // a scan code is taken as it is
      {"a\r\nb", {'a', 13, 'b'}},                 // CR LF is one Enter
      {"\n\r\r", {13, 13, 13}},
      {"\n\n", {13, 13}},
      {std::string("\0", 1), {0}},
  };
  for (const Case& c : cases) {
    ScriptIo io(c.input);
    EXPECT_EQ(Keys(io.Display()), c.keys);
  }
}

TEST(ScriptDisplay, LineReads) {
  ScriptIo io("one\r\ntwo\rthree\n\nlast");
  ScriptDisplay& d = io.Display();
  EXPECT_EQ(d.ReadLine(), "one");
  EXPECT_EQ(d.ReadLine(), "two");  // a lone CR ends the line
  EXPECT_EQ(d.ReadLine(), "three");
  EXPECT_EQ(d.ReadLine(), "");
  EXPECT_EQ(d.ReadLine(), "last");  // no line end before the end of input
  EXPECT_EQ(d.ReadLine(), std::nullopt);
  EXPECT_EQ(d.ReadKey(), Display::kEndOfInput);
}

TEST(ScriptDisplay, KeysAndLinesShareTheStream) {
  ScriptIo io("a\r\nname\rx\n");
  ScriptDisplay& d = io.Display();
  EXPECT_EQ(d.ReadKey(), 'a');
  EXPECT_EQ(d.ReadKey(), 13);
  EXPECT_EQ(d.ReadLine(), "name");
  EXPECT_EQ(d.ReadKey(), 'x');  // the CR ended the line; no LF follows it
  EXPECT_EQ(d.ReadKey(), 13);
}

TEST(ScriptDisplay, OutputIsUtf8WithLineEndsAsNewlines) {
  ScriptIo io("");
  ScriptDisplay& d = io.Display();
  d.ConsoleOutput("\xBA\xB1 x\xFD\r\n");
  d.ConsoleOutput("A\r");
  d.ConsoleOutput("\nB\r");
  d.BeforeWait();  // a CR at a wait is held: a LF may follow
  d.ConsoleOutput("C\b\a\x01\n");
  d.StandardOutput("report\r\n");
  d.ConsoleOutput("end\r");
  EXPECT_EQ(io.Output(), "║▒ x²\nA\nB\rC\b\a☺\nreport\nend\r");
}

TEST(ScriptDisplay, BreakEndsAWaitingRead) {
  ScriptIo io("");
  RequestBreak();
  EXPECT_EQ(io.Display().ReadKey(), Display::kBreak);
  EXPECT_EQ(io.Display().ReadLine(), std::nullopt);
  EXPECT_TRUE(TakeBreak());
  EXPECT_EQ(io.Display().ReadKey(), Display::kEndOfInput);
}

}  // namespace
}  // namespace tl
