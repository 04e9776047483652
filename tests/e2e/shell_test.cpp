// The program shell run whole: start-up, the main loop's keys, the main menu
// and the ends of a run (normal, run-time error, end of input).
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "e2e/harness.h"

namespace tl::e2e {
namespace {

// Position of `needle` in `hay` at or after `from`; fails the test when absent.
size_t Expect(const std::string& hay, const std::string& needle, size_t from = 0) {
  // A match resumes the next search just past its end, so a chain of calls checks order and never
  // counts the same text twice: "1: " found at 40 gives 43. A miss is a non-fatal failure and
  // returns `from` unchanged, so the later links of the chain are still tried from the last good
  // place.
  size_t pos = hay.find(needle, from);
  EXPECT_NE(pos, std::string::npos) << "missing after " << from << ": " << needle << "\n" << hay;
  return pos == std::string::npos ? from : pos + needle.size();
}

TEST(Shell, ShapeInputAndMenuInOrder) {
  Sandbox box;
  // The third pair is split over two lines, "0" and "10", and still counts as one coordinate: N
  // becomes 3 and the next line, M, is read as a menu key.
  RunResult r = box.RunMain("A\nshape1\nK\n3\n0 0\n10 0\n0\n10\nM\nZ\n");
  ASSERT_FALSE(r.timedOut);
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  size_t at = Expect(r.out, "MAIN MENU");  // the menu drawn by Initialize
  at = Expect(r.out, "N=  0", at);
  at = Expect(r.out, "MAIN OPTION: ", at);
  at = Expect(r.out, "new shape-1 ", at);
  at = Expect(r.out, "Enter drive#:filename: ", at);
  at = Expect(r.out, "Input from textfile (.txt) or keyboard? <T/K/exit>: ", at);
  at = Expect(r.out, "# of coordinates, n= ", at);
  at = Expect(r.out, "1: ", at);
  at = Expect(r.out, "2: ", at);
  at = Expect(r.out, "3: ", at);
  at = Expect(r.out, "MAIN OPTION: ", at);
  // Searching on from the prompt that read M leaves out the start-up menu, so the name and count
  // below must come from the redrawn one.
  at = Expect(r.out, "MAIN MENU", at);
  at = Expect(r.out, "1:shape1", at);
  at = Expect(r.out, "Search Image = <*.*>   N=  3  E'=  0  E²=  0   dRot=0.10", at);
  at = Expect(r.out, "MAIN OPTION: ", at);
  EXPECT_EQ(r.out.find("MAIN OPTION: ", at), std::string::npos) << "the run went on after Z";
  EXPECT_EQ(r.err, "");
}

TEST(Shell, MenuAfterInitialize) {
  Sandbox box;
  RunResult r = box.RunMain("Z\n");
  EXPECT_EQ(r.status, 0);
  // Each piece is searched from the start of the output, so this checks the wording and spacing of
  // the rows but not their order. A piece that ends in \n also fixes where its row ends.
  for (const char* piece : {
           "Tessaloom from Brevant_Works!    MAIN MENU   \n",
           "A/B: new 1/2    ║ D/E: new 1/2 accents  ║ C)enter 1           ▒▒▒▒▒▓STATUS▓▒▒▒▒\n",
           "i: dir search-image ▒ r=  1.000\n",
           "I)nitialize         ▒ CX=    20.0\n",
           "R)atio/Mag/dRot     ▒ CY=    20.0\n",
           "S)tats menu     ║ U: Set print default. ║ c: toggle h-plot    ▒ RY=    20.0\n",
           "r)obust/Lsq toggle  ▒ mag= 12.00\n",
           "Z: EXIT program ║ 7,8,9: Rot 1,2,1&2    ╚═════════════════════▒ Fc=B Bc=G\n",
           "                ║ m,n,o,p: modify XY,UV,XA,UA                 ▒ 1:dum-1\n",
           "Search Image = <*.*>   N=  0  E'=  0  E²=  0   dRot=0.10\n",
       })
    Expect(r.out, piece);
  Expect(r.out, "* no type yet * ║" + std::string(45, ' ') + "▒ 2:dum-2\n");
}

TEST(Shell, FitModeBoxKeepsSixteenColumns) {
  Sandbox box;
  RunResult r = box.RunMain("r\nM\nr\nM\nr\nM\nZ\n");
  EXPECT_EQ(r.status, 0);
  std::string rest = "║" + std::string(45, ' ') + "▒ 2:dum-2\n";
  // The first match is the menu drawn before any r. Each label is padded to 16 columns, for
  // example "* Least Sq *" (12) with 4 blanks, so the bar after it stays in place.
  size_t at = Expect(r.out, "* no type yet * " + rest);
  at = Expect(r.out, "* Least Sq *    " + rest, at);
  at = Expect(r.out, "* Robust fit *  " + rest, at);
  // The third r goes back to least squares: the toggle switches between the two fits and does not
  // return to "no type yet".
  Expect(r.out, "* Least Sq *    " + rest, at);
}

TEST(Shell, LongNameIsNotCut) {
  Sandbox box;
  std::string name(120, 'n');
  // Answering "exit" skips the coordinates but keeps the name given before it.
  RunResult r = box.RunMain("A\n" + name + "\nexit\nM\nZ\n");
  EXPECT_EQ(r.status, 0);
  Expect(r.out, "▒ 1:" + name + "\n");
}

TEST(Shell, KeysAreCaseSensitiveAndOnlyTheFirstCharacterCounts) {
  Sandbox box;
  // "a" does nothing, an empty line does nothing, "Zebra" ends the run.
  RunResult r = box.RunMain("a\n\nZebra\nA\n");
  EXPECT_EQ(r.status, 0);
  // One prompt each for "a", the empty line and "Zebra"; the A after them stays unread.
  EXPECT_EQ(Count(r.out, "MAIN OPTION: "), 3u);
  EXPECT_EQ(r.out.find("new shape-1"), std::string::npos);
}

TEST(Shell, ZAtTheShapeInputPromptEndsTheRun) {
  Sandbox box;
  RunResult r = box.RunMain("B\nfile2\nZ\nM\n");
  EXPECT_EQ(r.status, 0);
  // Only the prompt that read B: Z was given where T, K or exit is asked for, and it ended the run
  // instead of returning to the menu.
  EXPECT_EQ(Count(r.out, "MAIN OPTION: "), 1u);
  // The menus of Initialize and of leaving the stats menu; M never ran.
  EXPECT_EQ(Count(r.out, "MAIN MENU"), 2u);
}

TEST(Shell, TextFileAnswerAndExitAnswerLeaveTheCountAtZero) {
  Sandbox box;
  RunResult r = box.RunMain("A\ns\nK\n2\n1 1\n2 2\nM\nD\nT\nM\nA\ns\n\nM\nZ\n");
  EXPECT_EQ(r.status, 0);
  size_t at = Expect(r.out, "N=  2  E'=  0");
  at = Expect(r.out, "not implemented yet!", at);
  // The text is the same as in the first menu, so the search has to start after the notice. The
  // count is still 2 here; it drops to 0 once A is answered with an empty line.
  at = Expect(r.out, "N=  2  E'=  0", at);
  Expect(r.out, "N=  0  E'=  0", at);
}

TEST(Shell, CountOutsideTheRoomOfAShapeIsAskedAgain) {
  Sandbox box;
  // 61 and -1 are each refused with the message and a new prompt, then 1 is taken: three prompts,
  // two messages.
  RunResult r = box.RunMain("A\ns\nK\n61\n-1\n1\n5 6\nM\nZ\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(Count(r.out, "# of coordinates, n= "), 3u);
  EXPECT_EQ(Count(r.out, "n must lie between 0 and 60"), 2u);
  Expect(r.out, "N=  1");
}

TEST(Shell, BadNumberEndsWithRuntimeError106) {
  Sandbox box;
  RunResult r = box.RunMain("A\ns\nK\nx\n3\n");
  ASSERT_FALSE(r.timedOut);
  EXPECT_EQ(r.status, 106);
  EXPECT_TRUE(std::regex_search(r.out, std::regex("Runtime error 106 at [0-9A-F]{4}:[0-9A-F]{4}\\.\n$")))
      << r.out;
  // Starting at the count prompt passes over the menu prompt that read A, so a match here would
  // mean the run had continued after the error.
  EXPECT_EQ(r.out.find("MAIN OPTION: ", r.out.find("n= ")), std::string::npos);
}

TEST(Shell, NumberOutsideSixteenBitsIsABadNumber) {
  Sandbox box;
  // Unlike 61, which is read and then asked for again, 70000 does not fit 16 bits, signed or
  // unsigned, so reading it already fails with 106.
  RunResult r = box.RunMain("A\ns\nK\n70000\n");
  EXPECT_EQ(r.status, 106);
}

TEST(Shell, EndOfInputEndsWithCode100) {
  Sandbox box;
  // Input runs out before any key, at the file name and in the middle of the coordinates; the code
  // is the same.
  for (const char* script : {"", "A\n", "A\ns\nK\n2\n1 1\n"}) {
    RunResult r = box.RunMain(script);
    ASSERT_FALSE(r.timedOut) << script;
    EXPECT_EQ(r.status, 100) << script;
    EXPECT_NE(r.out.find("Runtime error 100 at "), std::string::npos) << script;
  }
}

TEST(Shell, InitializeKeepsTheCoordinates) {
  Sandbox box;
  // I sets the counts to 0; the editor still shows point 2 when asked.
  RunResult r = box.RunMain("A\ns\nK\n2\n1.5 2.5\n3.5 4.5\nM\nI\nm\n2\n7 8\n99\nM\nZ\n");
  EXPECT_EQ(r.status, 0);
  size_t at = Expect(r.out, "N=  2");
  at = Expect(r.out, "N=  0  E'=  0", at);  // the menu of I
  at = Expect(r.out, " current X-Y:      3.50     4.50\n", at);
  at = Expect(r.out, "new X-Y pair: ", at);
  Expect(r.out, "1:dum-1", at);
}

TEST(Shell, PrinterKeysSendNothing) {
  Sandbox box;
  RunResult r = box.RunMain("P\nQ\nZ\n");
  EXPECT_EQ(r.status, 0);
  // The printer file is made even when nothing is printed, so its presence and its emptiness are
  // checked separately.
  EXPECT_TRUE(box.Exists("LPT1.PRN"));
  EXPECT_EQ(box.ReadFile("LPT1.PRN"), "");
}

TEST(Shell, PrinterThatCannotBeOpenedEndsTheStartUp) {
  Sandbox box;
  RunResult r = box.RunMain("Z\n", {"--printer=no/such/dir/LPT1"});
  EXPECT_EQ(r.status, 3);
  // Anchored at both ends, the pattern asks for the message to be the whole output, with no menu
  // before it.
  EXPECT_TRUE(std::regex_search(r.out, std::regex("^Runtime error 3 at [0-9A-F]{4}:[0-9A-F]{4}\\.\n$")))
      << r.out;
}

TEST(Shell, CtrlBreakWhileWaitingForACommandHalts) {
  Sandbox box;
  // The second prompt waits on input that never comes; SIGINT is Ctrl-Break.
  // Before a text file has been named the halt ends the run quietly.
  RunResult r = box.RunAndInterrupt("Z\nM\n", "MAIN OPTION: M\n", {}, std::chrono::seconds(10));
  ASSERT_FALSE(r.timedOut);
  EXPECT_EQ(r.status, 255) << r.out;
  EXPECT_EQ(r.out.find("Runtime error"), std::string::npos);
}

TEST(Shell, HelpAndVersion) {
  Sandbox box;
  RunResult help = box.RunMain("", {"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("--display"), std::string::npos);
  EXPECT_NE(help.out.find("manual page"), std::string::npos);  // where the keys are described
  RunResult version = box.RunMain("", {"--version"});
  EXPECT_EQ(version.status, 0);
  // rfind with position 0 can match only at the start, so this is a prefix test.
  EXPECT_EQ(version.out.rfind("tessaloom ", 0), 0u);
  // A mistake is told once, with one hint.
  for (const char* arg : {"--no-such-option", "--display=tv", "--resume=yes"}) {
    // An unknown option, a bad value and a value given to --resume all end with status 2.
    RunResult bad = box.RunMain("", {arg});
    EXPECT_EQ(bad.status, 2) << arg;
    EXPECT_EQ(Count(bad.err, "tessaloom:"), 1u) << bad.err;
    EXPECT_EQ(Count(bad.err, "Try 'tessaloom --help'"), 1u) << bad.err;
  }
  // --resume needs a journal, which script mode never keeps.
  RunResult resume = box.RunMain("", {"--resume"});
  EXPECT_EQ(resume.status, 2);
  EXPECT_NE(resume.err.find("--resume needs a journal"), std::string::npos) << resume.err;
  // All runs of this test share one sandbox, so this covers the earlier ones too.
  EXPECT_FALSE(box.Exists(".tessaloom-keys"));
}

}  // namespace
}  // namespace tl::e2e
