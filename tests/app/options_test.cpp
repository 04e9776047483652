/*
 * Runs command-line arguments through ParseOptions and checks what comes back: either a filled
 * Options or a message that says what is wrong. Parse puts the program name in front of the
 * arguments, as argv has it, so each test lists only what a user would type. The tests go from the
 * defaults through accepted values, the clock, paper widths and refused input to the journal, and
 * end with the help text. They share no state, since each call parses from the beginning.
 */
#include "app/options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tl {
namespace {

// The vector is taken by value, so inserting the program name leaves the caller's case table
// unchanged. Element 0 has to be that name, because the real arguments of an argv start at index
// 1.
std::variant<Options, std::string> Parse(std::vector<const char*> args) {
  args.insert(args.begin(), "tessaloom");
  return ParseOptions(static_cast<int>(args.size()), args.data());
}

TEST(Options, Defaults) {
  auto r = Parse({});
  ASSERT_TRUE(std::holds_alternative<Options>(r));
  const Options& o = std::get<Options>(r);
  EXPECT_EQ(o.display, std::nullopt);  // auto
  EXPECT_EQ(o.adapter, AdapterKind::kVga);
  EXPECT_EQ(o.printer, "LPT1.PRN");
  EXPECT_EQ(o.snapshots, "");
  EXPECT_FALSE(o.clock);
  EXPECT_FALSE(o.help);
  EXPECT_FALSE(o.version);
  EXPECT_FALSE(o.paper);
}

TEST(Options, ValuesInBothForms) {
  // Each case gives the full expected result, so a field that the arguments do not mention must
  // still hold its default.
  struct Case {
    std::vector<const char*> args;
    DisplayRequest display;
    AdapterKind adapter;
    std::string printer, snapshots;
  };
  constexpr auto kVga = AdapterKind::kVga;
  const Case cases[] = {
      {{"--display=script"}, DisplayKind::kScript, kVga, "LPT1.PRN", ""},
      {{"--display", "terminal"}, DisplayKind::kTerminal, kVga, "LPT1.PRN", ""},
      {{"--display=window", "--display=auto"}, std::nullopt, kVga, "LPT1.PRN", ""},  // the last wins
      {{"--adapter=herc", "--printer", "out/p.prn"}, std::nullopt, AdapterKind::kHerc, "out/p.prn", ""},
      {{"--adapter", "none", "--snapshots=shots"}, std::nullopt, AdapterKind::kNone, "LPT1.PRN", "shots"},
      {{"--display=window", "--display=script"}, DisplayKind::kScript, kVga, "LPT1.PRN", ""},
      {{"--printer=a=b.prn"}, std::nullopt, kVga, "a=b.prn", ""},
  };
  for (const Case& c : cases) {
    auto r = Parse(c.args);
    // The message is streamed only when the assertion fails. By then r holds the string, so
    // std::get does not throw.
    ASSERT_TRUE(std::holds_alternative<Options>(r)) << std::get<std::string>(r);
    const Options& o = std::get<Options>(r);
    EXPECT_EQ(o.display, c.display);
    EXPECT_EQ(o.adapter, c.adapter);
    EXPECT_EQ(o.printer, c.printer);
    EXPECT_EQ(o.snapshots, c.snapshots);
  }
  // The option must agree with ParseAdapter for each name. A refused name would make std::get
  // throw and end the test.
  for (const char* a : {"vga", "ega", "cga", "herc", "att400", "pc3270", "none"})
    EXPECT_EQ(std::get<Options>(Parse({"--adapter", a})).adapter, ParseAdapter(a)) << a;
}

TEST(Options, ClockAndFlags) {
  auto r = Parse({"--clock=1994-02-28T13:05:09", "--help", "--version", "--paper"});
  ASSERT_TRUE(std::holds_alternative<Options>(r));
  const Options& o = std::get<Options>(r);
  ASSERT_TRUE(o.clock);
  EXPECT_EQ(o.clock->year, 1994);
  EXPECT_EQ(o.clock->month, 2);
  EXPECT_EQ(o.clock->day, 28);
  EXPECT_EQ(o.clock->hour, 13);
  EXPECT_EQ(o.clock->minute, 5);
  EXPECT_EQ(o.clock->second, 9);
  EXPECT_TRUE(o.help);
  EXPECT_TRUE(o.version);
  EXPECT_TRUE(o.paper);
  // 2000 is divisible by 400 and so a leap year, which makes 29 February a real date. The value is
  // given here as a separate argument.
  auto leap = Parse({"--clock", "2000-02-29T00:00:00"});
  EXPECT_TRUE(std::holds_alternative<Options>(leap));
}

// Widths are kept in points, 72 to the inch: 3.5in gives 3.5 * 72 = 252, and 89mm gives 89 * 72 /
// 25.4, about 252.28. A bare --paper sets the flag and leaves the width 0.
TEST(Options, PaperWidthsInTheirUnits) {
  struct Case {
    const char* arg;
    double points;
  };
  const Case cases[] = {{"--paper", 0}, {"--paper=3.5in", 252}, {"--paper=89mm", 89 * 72 / 25.4},
                        {"--paper=8.9cm", 89 * 72 / 25.4}, {"--paper=7in", 504}, {"--paper=300pt", 300}};
  for (const Case& c : cases) {
    auto r = Parse({c.arg});
    ASSERT_TRUE(std::holds_alternative<Options>(r)) << c.arg;
    EXPECT_TRUE(std::get<Options>(r).paper) << c.arg;
    EXPECT_NEAR(std::get<Options>(r).paperWidthPt, c.points, 1e-9) << c.arg;
  }
}

TEST(Options, MistakesGiveAMessage) {
  struct Case {
    std::vector<const char*> args;
    const char* mentions;
  };
  // The refused clocks are a day that February lacks, a month and day of one digit, a year before
  // 1980, a blank in place of the T and hour 24. The paper widths 0.5in and 21in lie just outside
  // the range of 1in to 20in, and 3.5 has no unit.
  const Case cases[] = {
      {{"--colour"}, "unknown option '--colour'"},
      {{"--display=tv"}, "--display must be one of auto, window, terminal, script"},
      {{"--adapter=vga2"}, "--adapter must be one of vga, ega, cga, herc, att400, pc3270, none, not 'vga2'"},
      {{"--printer"}, "'--printer' needs a value"},
      {{"--printer="}, "--printer needs a file name"},
      {{"--printer=   "}, "--printer needs a file name"},
      {{"--printer", " \t "}, "--printer needs a file name"},
      {{"--resume=all"}, "--resume takes no value but 'print'"},
      {{"--snapshots="}, "--snapshots needs a folder name"},
      {{"--clock=1994-02-30T00:00:00"}, "--clock must be"},
      {{"--clock=1994-2-3T00:00:00"}, "--clock must be"},
      {{"--clock=1979-12-31T23:59:59"}, "--clock must be"},
      {{"--clock=1994-02-03 10:00:00"}, "--clock must be"},
      {{"--clock=1994-02-03T24:00:00"}, "--clock must be"},
      {{"--help=yes"}, "takes no value"},
      {{"--paper=white"}, "--paper takes a page width from 1in to 20in such as 3.5in, 89mm or 7in, not 'white'"},
      {{"--paper=3.5"}, "--paper takes a page width"},
      {{"--paper=0.5in"}, "--paper takes a page width"},
      {{"--paper=21in"}, "--paper takes a page width"},
      {{"--paper=-3in"}, "--paper takes a page width"},
      {{"--paper=in"}, "--paper takes a page width"},
      {{"data.lst"}, "unexpected argument 'data.lst'"},
      {{"--"}, "unexpected argument '--'"},
  };
  for (const Case& c : cases) {
    auto r = Parse(c.args);
    ASSERT_TRUE(std::holds_alternative<std::string>(r)) << c.args[0];
    const std::string& message = std::get<std::string>(r);
    // Only a part of the message is compared, so a case can name just the words that matter to it.
    EXPECT_NE(message.find(c.mentions), std::string::npos) << message;
    // The caller names the program and adds the hint, once.
    EXPECT_EQ(message.find("tessaloom"), std::string::npos) << message;
    EXPECT_EQ(message.find('\n'), std::string::npos) << message;
  }
}

TEST(Options, JournalAndResume) {
  auto r = Parse({});
  EXPECT_EQ(std::get<Options>(r).journal, ".tessaloom-keys");
  EXPECT_FALSE(std::get<Options>(r).resume);
  r = Parse({"--journal=keys.txt", "--resume"});
  ASSERT_TRUE(std::holds_alternative<Options>(r));
  EXPECT_EQ(std::get<Options>(r).journal, "keys.txt");
  EXPECT_TRUE(std::get<Options>(r).resume);
  EXPECT_FALSE(std::get<Options>(r).resumePrints);
  r = Parse({"--resume=print"});
  ASSERT_TRUE(std::holds_alternative<Options>(r));
  EXPECT_TRUE(std::get<Options>(r).resume && std::get<Options>(r).resumePrints);
  // An empty value is accepted here, unlike for --printer and --snapshots, where it is a mistake.
  r = Parse({"--journal="});  // none kept
  ASSERT_TRUE(std::holds_alternative<Options>(r));
  EXPECT_EQ(std::get<Options>(r).journal, "");
}

TEST(Options, HelpNamesEveryOptionAndTheValuesOfTheChoices) {
  std::string help = HelpText();
  // The line breaks at both ends pin the whole line, so a choice added, dropped or moved in the
  // help fails the test.
  EXPECT_NE(help.find("\n  --display=auto|window|terminal|script\n"), std::string::npos) << help;
  EXPECT_NE(help.find("\n  --adapter=vga|ega|cga|herc|att400|pc3270|none\n"), std::string::npos) << help;
  for (const char* opt : {"--display", "--adapter", "--printer", "--snapshots", "--clock", "--journal", "--resume",
                          "--resume=print", "--paper", "--help", "--version"})
    EXPECT_NE(help.find(opt), std::string::npos) << opt;
}

}  // namespace
}  // namespace tl
