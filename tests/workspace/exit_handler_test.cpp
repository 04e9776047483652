/*
 * Checks what is written and which status is returned when a run ends. MakeExitReport decides from
 * three inputs: whether the handler is installed, the code, and an optional error location. A
 * location marks a run-time error, a nonzero code without one a halt, and zero a normal end.
 * FinishRun puts such a report out through the workspace's display and returns the status.
 * Installing the handler moves messages from standard output to the console.
 */
#include "workspace/exit_handler.h"

#include <gtest/gtest.h>

#include "support/test_machine.h"

namespace tl {
namespace {

TEST(ExitReport, HandlerTexts) {
  ExitReport halt = MakeExitReport(true, 255, std::nullopt);
  EXPECT_EQ(halt.consoleLines, (std::vector<std::string>{"", "Program halted!", "Exit code = 255"}));
  EXPECT_EQ(halt.status, 255);
  EXPECT_EQ(halt.standardOutput, "");

  // The framed message shows the address in decimal, unlike the default report, which uses
  // hexadecimal.
  ExitReport err = MakeExitReport(true, 106, Location{4660, 33});
  EXPECT_EQ(err.consoleLines, (std::vector<std::string>{
                                  std::string(48, '-'),
                                  "A small problem has developed.",
                                  "Jot down the following numbers and consult your",
                                  "manual",
                                  "Address = 4660:33",
                                  "Code    = 106",
                                  "",
                                  "Thank you for your support!",
                                  std::string(48, '-'),
                              }));
  // The status is the error's code, so the failure shows beyond the framed message.
  EXPECT_EQ(err.status, 106);
  EXPECT_EQ(err.standardOutput, "");
}

TEST(ExitReport, NormalEndWritesNothing) {
  for (bool installed : {false, true}) {
    ExitReport r = MakeExitReport(installed, 0, std::nullopt);
    EXPECT_TRUE(r.consoleLines.empty());
    EXPECT_EQ(r.standardOutput, "");
    EXPECT_EQ(r.status, 0);
  }
}

// Segment and offset are padded to four upper-case hex digits, so offset 7 reads 0007, while the
// code stays decimal.
TEST(ExitReport, DefaultReportBeforeInstallation) {
  struct Case {
    uint16_t code;
    Location where;
    const char* text;
  } cases[] = {
      {106, {0x1A2B, 0x0033}, "Runtime error 106 at 1A2B:0033.\n"},
      {2, {0, 7}, "Runtime error 2 at 0000:0007.\n"},
      {100, {0xFFFF, 0xFFFF}, "Runtime error 100 at FFFF:FFFF.\n"},
  };
  for (const Case& c : cases) {
    ExitReport r = MakeExitReport(false, c.code, c.where);
    EXPECT_EQ(r.standardOutput, c.text);
    EXPECT_TRUE(r.consoleLines.empty());
    EXPECT_EQ(r.status, c.code);
  }
  // A halt before installation ends quietly with its code.
  ExitReport halt = MakeExitReport(false, 255, std::nullopt);
  EXPECT_EQ(halt.standardOutput, "");
  EXPECT_TRUE(halt.consoleLines.empty());
  EXPECT_EQ(halt.status, 255);
}

// The order matters: the first call has to come before InstallExitHandler to see the default
// report. FinishRun returns the status and does not end the process, so one test can call it
// repeatedly.
TEST(FinishRun, WritesThroughTheWorkspaceConsoleOnceInstalled) {
  test::TestMachine m;
  EXPECT_EQ(FinishRun(m.ws.get(), 2, Location{1, 2}), 2);
  EXPECT_EQ(m.display.StdoutBytes(), "Runtime error 2 at 0001:0002.\n");
  EXPECT_EQ(m.display.ConsoleBytes(), "");

  InstallExitHandler(*m.ws);
  InstallExitHandler(*m.ws);  // a second naming changes nothing
  // Without clearing, output of the earlier call could satisfy or spoil the checks on the next
  // one.
  m.display.ClearOutput();
  EXPECT_EQ(FinishRun(m.ws.get(), 255, std::nullopt), 255);
  EXPECT_NE(m.display.ConsoleText().find("Program halted!"), std::string::npos);
  EXPECT_NE(m.display.ConsoleText().find("Exit code = 255"), std::string::npos);
  m.display.ClearOutput();
  EXPECT_EQ(FinishRun(m.ws.get(), 0, std::nullopt), 0);
  EXPECT_EQ(m.display.ConsoleBytes(), "");
}

}  // namespace
}  // namespace tl
