#include "platform/console/console.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "base/real48.h"
#include "platform/files/errors.h"
#include "platform/script_io.h"

namespace tl {
namespace {

using testing::ScriptIo;

// A display that hands out queued keys (no whole lines) and records tones.
class KeyDisplay : public Display {
 public:
  explicit KeyDisplay(std::vector<int> keys) : keys_(keys.begin(), keys.end()) {}
  int ReadKey() override {
    // An empty queue reports the end of input on every further call, so a test that reads too far
    // fails instead of waiting.
    if (keys_.empty()) return kEndOfInput;
    int k = keys_.front();
    keys_.pop_front();
    return k;
  }
  void ConsoleOutput(std::string_view t) override { out += t; }
  void BeforeWait() override { ++waits; }
  void Tone(int hz, int ms) override { tones.emplace_back(hz, ms); }
  void StandardOutput(std::string_view t) override { stdoutText += t; }

  std::deque<int> keys_;
  std::string out, stdoutText;
  int waits = 0;
  std::vector<std::pair<int, int>> tones;
};

// Runs f and returns the code of the RunError or Halt it throws, or 0 if it returns normally.
// Other exceptions pass through and fail the test.
uint16_t FailureCode(const std::function<void()>& f) {
  try {
    f();
  } catch (const RunError& e) {
    return e.code;
  } catch (const Halt& h) {
    return h.code;
  }
  return 0;
}

// Reading 12 stops at the tab and -5 stops before the blank, so ReadLine gets the rest with its
// leading blank. After 3.25, SkipRestOfLine drops "  x", and ReadLine starts on the following
// line.
TEST(Console, NumbersAreTokensAcrossLinesAndLeaveTheRestOfTheLine) {
  ScriptIo io("  12\t-5 rest of it\n\n\n   7\n3.25  x\nnext\n");
  Console con(io.Display());
  EXPECT_EQ(con.ReadInteger(), 12);
  EXPECT_EQ(con.ReadInteger(), -5);
  EXPECT_EQ(con.ReadLine(), " rest of it");
  EXPECT_EQ(con.ReadInteger(), 7);  // blank lines are skipped
  EXPECT_EQ(con.ReadReal(), 3.25);
  con.SkipRestOfLine();
  EXPECT_EQ(con.ReadLine(), "next");
}

// A number does not consume the end of its line. ReadLine after 5 therefore returns the empty
// rest, not "line"; ReadIntegerLine is the form that moves past it.
TEST(Console, ANumberReadAtTheEndOfALineLeavesAnEmptyRest) {
  ScriptIo io("5\nline\n6 junk\n7\n");
  Console con(io.Display());
  EXPECT_EQ(con.ReadInteger(), 5);
  EXPECT_EQ(con.ReadLine(), "");  // the rest of the line of 5
  EXPECT_EQ(con.ReadLine(), "line");
  EXPECT_EQ(con.ReadIntegerLine(), 6);  // the rest is discarded
  EXPECT_EQ(con.ReadIntegerLine(), 7);
}

// ReadReal crosses line ends when it needs a token, so the same calls accept both layouts.
// SkipRestOfLine in between drops only the empty rest after 2.5.
TEST(Console, TwoCoordinatesOnOneLineOrOnTwo) {
  ScriptIo io("1.5 2.5\n3.5\n4.5\n");
  Console con(io.Display());
  double a = con.ReadReal(), b = con.ReadReal();
  con.SkipRestOfLine();
  double c = con.ReadReal(), d = con.ReadReal();
  EXPECT_EQ(a, 1.5);
  EXPECT_EQ(b, 2.5);
  EXPECT_EQ(c, 3.5);
  EXPECT_EQ(d, 4.5);
}

TEST(Console, AcceptedNumbers) {
  // The two ends of the signed 16-bit range are accepted; one step beyond either is refused in the
  // next test.
  const std::pair<const char*, int> ints[] = {
      {"32767", 32767}, {"-32768", -32768}, {"+7", 7}, {"007", 7}, {"-0", 0}};
  for (auto [text, want] : ints) {
    ScriptIo io(std::string(text) + "\n");
    Console con(io.Display());
    EXPECT_EQ(con.ReadInteger(), want) << text;
  }
  // Expected values go through RoundToReal48 where the decimal has no exact short binary form. A
  // value too small for the format, such as 1e-50, reads as 0 and is no error.
  const std::pair<const char*, double> reals[] = {
      {".5", 0.5}, {"5.", 5.0}, {"-1.5E-3", RoundToReal48(-1.5e-3)}, {"+2e+2", 200.0},
      {"17", 17.0}, {"0.1", RoundToReal48(0.1)}, {"1.7e38", RoundToReal48(1.7e38)},
      {"1e-50", 0.0}};
  for (auto [text, want] : reals) {
    ScriptIo io(std::string(text) + "\n");
    Console con(io.Display());
    EXPECT_EQ(con.ReadReal(), want) << text;
  }
  ScriptIo io("0.1\n");
  Console con(io.Display());
  EXPECT_NE(con.ReadReal(), 0.1);  // rounded to what a shape file holds
}

TEST(Console, MalformedNumbersFailWith106) {
  const char* ints[] = {"abc", "12x", "32768", "-32769", "+", "-", "1.5", "1e3", "$10",
                        "99999999999999999999", "1,5"};
  for (const char* text : ints) {
    ScriptIo io(std::string(text) + "\n");
    Console con(io.Display());
    // Out-of-range values give the same code as malformed text, so callers have one failure to
    // handle.
    EXPECT_EQ(FailureCode([&] { con.ReadInteger(); }), kBadNumber) << text;
  }
  const char* reals[] = {"1e", ".", "-", "inf", "nan", "0x10", "1.2.3", "1e39", "-1.8e38",
                         "1,5", "e5", "1e+", "--1"};
  for (const char* text : reals) {
    ScriptIo io(std::string(text) + "\n");
    Console con(io.Display());
    EXPECT_EQ(FailureCode([&] { con.ReadReal(); }), kBadNumber) << text;
  }
}

TEST(Console, EndOfInputFailsWith100AtEveryRead) {
  // The lambdas capture nothing, which lets them convert to plain function pointers. In the third
  // case the search for a token skips blank lines until the input ends.
  const std::pair<const char*, void (*)(Console&)> cases[] = {
      {"", [](Console& c) { c.ReadLine(); }},
      {"", [](Console& c) { c.ReadKey(); }},
      {"  \n\t\n", [](Console& c) { c.ReadInteger(); }},
      {"1.5", [](Console& c) { c.ReadReal(); c.ReadReal(); }},  // a last line without LF still counts
      {"x\n", [](Console& c) { c.ReadLine(); c.ReadLine(); }},
  };
  for (auto [input, read] : cases) {
    ScriptIo io(input);
    Console con(io.Display());
    EXPECT_EQ(FailureCode([&] { read(con); }), kReadPastEnd) << '"' << input << '"';
  }
}

TEST(Console, AFailedReadNamesItsCaller) {
  ScriptIo io("x\n");
  Console con(io.Display());
  int line = 0;
  try {
    // The expected line is that of the ReadInteger call, so the call must stay directly below this
    // statement; anything put between them breaks the check.
    line = __LINE__ + 1;
    con.ReadInteger();
    FAIL();
  } catch (const RunError& e) {
    EXPECT_EQ(e.code, kBadNumber);
    // The error carries the file and line of the code that called the Console, not of the Console
    // itself.
    EXPECT_EQ(e.where.segment, SourceFileId(__FILE__));
    EXPECT_EQ(e.where.offset, line);
  }
}

TEST(Console, ScriptLinesAreEchoedAsTyped) {
  ScriptIo io("abc def\n12 3\n");
  Console con(io.Display());
  con.Write("Name: ");
  EXPECT_EQ(con.ReadLine(3), "abc");  // kept: 3 characters; shown: all
  con.Write("N= ");
  EXPECT_EQ(con.ReadInteger(), 12);
  EXPECT_EQ(con.ReadInteger(), 3);  // from the same line: no second echo
  con.WriteLine("done");
  // The echo supplies the line ends after "def" and "3", which is why "N= " and "done" start on
  // fresh lines.
  EXPECT_EQ(io.Output(), "Name: abc def\nN= 12 3\ndone\n");
  // The screen shows the same.
  std::string row;
  for (int c = 1; c <= 13; ++c) row.push_back(static_cast<char>(con.Screen().At(c, 1).ch));
  EXPECT_EQ(row, "Name: abc def");
  EXPECT_EQ(con.Screen().CursorRow(), 4);
}

TEST(Console, LinesAreEditedKeyByKeyOnOtherDisplays) {
  // a b DEL c, an extended key (ignored), BS, d, Enter; then "7" Enter.
  KeyDisplay d({'a', 'b', 127, 'c', 0, 72, 8, 'd', 13, '7', 13});
  Console con(d);
  con.Write(">");
  // DEL takes back b and BS takes back c, while the pair 0, 72 leaves no trace, so a and d remain.
  EXPECT_EQ(con.ReadLine(), "ad");
  EXPECT_EQ(con.ReadInteger(), 7);
  EXPECT_EQ(con.Screen().At(1, 1).ch, '>');
  EXPECT_EQ(con.Screen().At(2, 1).ch, 'a');
  // d stands in the column that b and then c held: erasing moves the cursor back as well as
  // shortening the line.
  EXPECT_EQ(con.Screen().At(3, 1).ch, 'd');
  EXPECT_EQ(con.Screen().At(4, 1).ch, ' ');
  EXPECT_EQ(con.Screen().At(1, 2).ch, '7');
  EXPECT_EQ(con.Screen().CursorRow(), 3);
  // The queue holds 11 keys, counting both halves of the extended key and the two Enters.
  EXPECT_GE(d.waits, 11);  // before every key
}

TEST(Console, KeysAndBreak) {
  // An extended key takes two calls: first 0, then its scan code. kBreak is not returned as a key
  // but ends the read with kCtrlBreak.
  KeyDisplay d({0, 59, 'x', Display::kBreak});
  Console con(d);
  EXPECT_EQ(con.ReadKey(), 0);
  EXPECT_EQ(con.ReadKey(), 59);
  EXPECT_EQ(con.ReadKey(), 'x');
  EXPECT_EQ(FailureCode([&] { con.ReadKey(); }), kCtrlBreak);

  KeyDisplay quiet({'y'});
  Console con2(quiet);
  // The request is static and belongs to no particular Console; the next one to do output or input
  // takes it. Here that is con2's Write, and no queued key is lost.
  Console::RequestBreak();  // as the SIGINT handler does
  EXPECT_EQ(FailureCode([&] { con2.Write("text"); }), kCtrlBreak);
  EXPECT_EQ(con2.ReadKey(), 'y');  // the break is taken once
}

// Sound and NoSound only set the current frequency; Delay hands it to the display with the
// duration, 0 Hz meaning silence. Five delays give four tones, since Delay(0) sends nothing.
TEST(Console, ToneLastsFromSoundThroughDelayUntilNoSound) {
  KeyDisplay d({});
  Console con(d);
  con.Delay(20);  // no tone: a silent pause
  con.Sound(440);
  con.Delay(100);
  con.Delay(50);
  con.NoSound();
  con.Delay(30);
  con.Delay(0);
  const std::vector<std::pair<int, int>> want = {{0, 20}, {440, 100}, {440, 50}, {0, 30}};
  EXPECT_EQ(d.tones, want);
}

// Here standard output is a channel apart: the text arrives with its CR and LF unchanged, and
// neither the console output nor the screen sees it.
TEST(Console, StandardOutputGoesToTheDisplaysChannel) {
  KeyDisplay d({});
  Console con(d);
  con.WriteStandardOutput("report\r\n");
  EXPECT_EQ(d.stdoutText, "report\r\n");
  EXPECT_EQ(d.out, "");
  EXPECT_EQ(con.Screen().At(1, 1).ch, ' ');
}

// A display whose standard output is the screen (the terminal's or window's).
class ScreenStdoutDisplay : public KeyDisplay {
 public:
  ScreenStdoutDisplay() : KeyDisplay({}) {}
  bool StandardOutputIsConsole() const override { return true; }
};

// LF alone must also return to column 1, or "cd" would start at column 3. CR LF counts as one line
// end, so three lines leave the cursor on row 4.
TEST(Console, StandardOutputOnTheScreenStartsEachLineAtColumnOne) {
  ScreenStdoutDisplay d;
  Console con(d);
  con.WriteStandardOutput("ab\ncd\r\nef\n");
  EXPECT_EQ(con.Screen().At(1, 1).ch, 'a');
  EXPECT_EQ(con.Screen().At(1, 2).ch, 'c');
  EXPECT_EQ(con.Screen().At(1, 3).ch, 'e');
  EXPECT_EQ(con.Screen().CursorRow(), 4);
  EXPECT_EQ(con.Screen().CursorCol(), 1);
  // The text went by way of the screen, so it must not be sent to the separate channel a second
  // time.
  EXPECT_EQ(d.stdoutText, "");
}

}  // namespace
}  // namespace tl
