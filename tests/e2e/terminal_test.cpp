// The terminal display in a real terminal: tmux runs the program, send-keys
// types into it and capture-pane reads the screen.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "support/list_help_text.h"

namespace {

namespace fs = std::filesystem;

std::string Shell(const std::string& command) {
  std::string out;
  FILE* p = popen(command.c_str(), "r");
  if (!p) return out;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  pclose(p);
  return out;
}

class Terminal : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::system("command -v tmux >/dev/null 2>&1") != 0) GTEST_SKIP() << "tmux is not installed";
    dir_ = fs::temp_directory_path() / ("tl-term-" + std::to_string(getpid()));
    fs::create_directories(dir_);
    session_ = "tl" + std::to_string(getpid());
  }
  // Starts the program in the terminal display of a new tmux session (the
  // last one has ended).
  // Its standard error goes to the file "err" (with `which`, "err" +
  // `which`), its status to "status" (+ `which`); `which` names a second
  // session beside the first (Keys and Screen take it too).
  void Start(const std::string& args = "", int width = 100, int height = 30, const std::string& which = "") {
    std::error_code ec;
    fs::remove(dir_ / ("status" + which), ec);
    std::string cmd = "cd " + dir_.string() + " && TERM=xterm-256color " TESSALOOM_BIN
                      " --display=terminal " + args + " 2>err" + which + "; echo $? > status" + which;
    // A server whose last session has just ended may still be shutting
    // down and refuse the new session: then it is asked again.
    const std::string start = "tmux -L " + session_ + " new-session -d -x " + std::to_string(width) + " -y " +
                              std::to_string(height) + " -s " + session_ + which + " '" + cmd + "'";
    for (int attempt = 0; attempt < 20 && std::system(start.c_str()) != 0; ++attempt)
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  void CopyDemo(std::initializer_list<const char*> names = {}) {
    const fs::path demo = fs::path(TESSALOOM_SOURCE_DIR) / "examples" / "demo";
    for (const auto& e : fs::directory_iterator(demo)) {
      const std::string n = e.path().filename().string();
      bool wanted = names.size() == 0 && n != "LPT1.PRN";
      for (const char* w : names) wanted = wanted || n == w;
      if (wanted) fs::copy_file(e.path(), dir_ / n);
    }
  }
  // A journal whose replay sets up the discrimination of the demo's three
  // groups (its last line, the one that ended that session, is left out).
  void WriteDiscriminationJournal() {
    std::ofstream(dir_ / ".tessaloom-keys", std::ios::binary)
        << "e\nDEMOAVG\n1 3\n1 60\n3\n1 20 61\n21 40 62\n41 60 63\nleft out\n";
  }
  std::string Read(const std::string& name) {
    std::ifstream in(dir_ / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  std::string Journal() { return Read(".tessaloom-keys"); }
  void TearDown() override {
    if (session_.empty()) return;
    std::system(("tmux -L " + session_ + " kill-server 2>/dev/null").c_str());
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  void Keys(const std::string& keys, const std::string& which = "") {
    std::system(("tmux -L " + session_ + " send-keys -t " + session_ + which + " " + keys).c_str());
  }
  void Tmux(const std::string& command) {
    std::system(("tmux -L " + session_ + " " + command + " -t " + session_).c_str());
  }
  std::string Screen(bool escapes = false, const std::string& which = "") {
    return Shell("tmux -L " + session_ + " capture-pane -p " + (escapes ? "-e " : "") + "-t " + session_ + which);
  }
  // Waits until the screen shows `text` (at most 10 seconds).
  bool WaitFor(const std::string& text, const std::string& which = "") {
    for (int i = 0; i < 200; ++i) {
      if (Screen(false, which).find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }
  // The exit status written by the shell after the program ended.
  int Status(const std::string& which = "") {
    for (int i = 0; i < 200; ++i) {
      std::ifstream in(dir_ / ("status" + which));
      int s;
      if (in >> s) return s;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return -1;
  }

  fs::path dir_;
  std::string session_;
};

TEST_F(Terminal, MenuInColourLinesEditedAndCtrlCHalts) {
  Start();
  ASSERT_TRUE(WaitFor("STATS OPTION:")) << Screen();
  Keys("Z Enter");
  ASSERT_TRUE(WaitFor("MAIN OPTION:")) << Screen();
  std::string plain = Screen();
  EXPECT_NE(plain.find("Tessaloom from Brevant_Works!"), std::string::npos) << plain;
  EXPECT_NE(plain.find("\u2551 D/E: new 1/2 accents"), std::string::npos) << plain;  // the double bar
  EXPECT_NE(plain.find("\u2593STATUS\u2593"), std::string::npos) << plain;
  // The banner's colours: white on blue, then light grey on red.
  std::string coloured = Screen(true);
  EXPECT_NE(coloured.find("44m"), std::string::npos) << coloured;
  EXPECT_NE(coloured.find("41m"), std::string::npos) << coloured;

  // A typed line echoes, and Backspace corrects it: "shapx" becomes "shape".
  Keys("A Enter");
  ASSERT_TRUE(WaitFor("Enter drive#:filename:")) << Screen();
  Keys("s h a p x");
  ASSERT_TRUE(WaitFor("filename: shapx")) << Screen();
  Keys("BSpace e Enter");
  ASSERT_TRUE(WaitFor("<T/K/exit>:")) << Screen();
  Keys("K Enter");
  ASSERT_TRUE(WaitFor("n=")) << Screen();
  Keys("0 Enter V Enter");
  ASSERT_TRUE(WaitFor("N= 0  NN= 0")) << Screen();
  EXPECT_TRUE(fs::exists(dir_ / "shape"));
  EXPECT_FALSE(fs::exists(dir_ / "shapx"));

  Keys("C-c");
  EXPECT_EQ(Status(), 255);
}

// A typo that ends the run costs only itself: the next session, resumed,
// is back at the prompt before it with the same shapes and fit.
TEST_F(Terminal, AResumedSessionIsBackBeforeTheMistake) {
  CopyDemo({"OV01", "LA01"});
  Start();
  ASSERT_TRUE(WaitFor("STATS OPTION:")) << Screen();
  Keys("Z Enter X Enter O V 0 1 Enter Y Enter L A 0 1 Enter");
  ASSERT_TRUE(WaitFor("filename: LA01")) << Screen();
  Keys("S Enter L Enter Z Enter");  // a least-squares fit in the stats menu
  ASSERT_TRUE(WaitFor("* Least Sq *")) << Screen();
  Keys("X Enter G O R F 1 Enter");
  ASSERT_EQ(Status(), 2);
  EXPECT_NE(Journal().find("X\nGORF1\n"), std::string::npos) << Journal();

  Start("--resume");
  ASSERT_TRUE(WaitFor("the keyboard is yours")) << Screen();
  std::string screen = Screen();
  EXPECT_NE(screen.find("MAIN OPTION: X\nEnter drive#:filename:\n"), std::string::npos) << screen;
  EXPECT_EQ(screen.find("GORF1"), std::string::npos) << screen;
  Keys("O V 0 1 Enter");
  ASSERT_TRUE(WaitFor("MAIN OPTION:")) << Screen();
  screen = Screen();
  EXPECT_NE(screen.find("1:OV01"), std::string::npos) << screen;
  EXPECT_NE(screen.find("2:LA01"), std::string::npos) << screen;
  EXPECT_NE(screen.find("* Least Sq *"), std::string::npos) << screen;
  Keys("Z Enter");
  EXPECT_EQ(Status(), 0);
  // The new journal holds the replayed keys and those typed after them.
  EXPECT_EQ(Journal().rfind("Z\nX\nOV01\nY\nLA01\nS\nL\nZ\nX\nOV01\nZ\n", 0), 0u) << Journal();
}

// A typo after a printed listing: standard error says how to go on, and the
// resumed session does not print the listing again unless asked to.
TEST_F(Terminal, AResumedSessionPrintsNothingTwiceUnlessAsked) {
  CopyDemo({"OV01", "LA01"});
  Start();
  ASSERT_TRUE(WaitFor("STATS OPTION:")) << Screen();
  Keys("Z Enter X Enter O V 0 1 Enter Y Enter L A 0 1 Enter");
  ASSERT_TRUE(WaitFor("filename: LA01")) << Screen();
  Keys("S Enter L Enter J Enter Z Enter X Enter G O R F 1 Enter");
  ASSERT_EQ(Status(), 2);
  EXPECT_NE(Read("err").find("GORF1: "), std::string::npos) << Read("err");
  EXPECT_NE(Read("err").find("tessaloom --resume\n"), std::string::npos) << Read("err");
  const std::string printed = Read("LPT1.PRN");
  ASSERT_FALSE(printed.empty());

  Start("--resume");
  ASSERT_TRUE(WaitFor("no printing); the keyboard is yours")) << Screen();
  Keys("O V 0 1 Enter Z Enter");  // the name meant, then the end
  EXPECT_EQ(Status(), 0);
  EXPECT_EQ(Read("LPT1.PRN"), printed);
  EXPECT_EQ(Read("err"), "");  // a run that ends well suggests nothing

  Start("--resume=print");  // the same keys once more, printing
  ASSERT_TRUE(WaitFor("the keyboard is yours")) << Screen();
  Keys("Z Enter");
  EXPECT_EQ(Status(), 0);
  EXPECT_EQ(Read("LPT1.PRN"), printed + printed);
}

// Two sessions in one folder: the second keeps no journal, and --resume
// does not replay the journal the first is still writing.
TEST_F(Terminal, ASecondSessionInTheFolderKeepsNoJournalAndCannotResumeTheFirst) {
  Start();
  ASSERT_TRUE(WaitFor("STATS OPTION:")) << Screen();
  Keys("Z Enter");
  ASSERT_TRUE(WaitFor("MAIN OPTION:")) << Screen();
  Start("", 100, 30, "b");
  ASSERT_TRUE(WaitFor("in use by another session", "b")) << Screen(false, "b");
  Keys("Z Enter M Enter", "b");
  ASSERT_TRUE(WaitFor("MAIN OPTION: M", "b")) << Screen(false, "b");
  Keys("Z Enter", "b");
  EXPECT_EQ(Status("b"), 0);
  Start("--resume", 100, 30, "c");
  EXPECT_EQ(Status("c"), 1);
  EXPECT_NE(Read("errc").find(".tessaloom-keys: in use by another session"), std::string::npos) << Read("errc");
  Keys("Z Enter");
  EXPECT_EQ(Status(), 0);
  EXPECT_EQ(Journal(), "Z\nZ\n");  // the first session's keys alone
}

// A failure in a prompt's two-line window, once a text output is named (the
// exit handler's frame): the whole frame stays in sight.
TEST_F(Terminal, TheWholeErrorFrameShowsWhateverWindowThePromptSet) {
  CopyDemo({"OV01", "OV02", "OV03"});
  std::ofstream(dir_ / "L.LST") << "3\nOV01\nOV02\nOV03\n";
  Start();
  // The last screen stays to be read.
  std::system(("tmux -L " + session_ + " set-window-option -t " + session_ + " remain-on-exit on").c_str());
  ASSERT_TRUE(WaitFor("STATS OPTION:")) << Screen();
  Keys("b Enter L Enter 1 Enter 1 Space 3 Enter o u t Enter");
  ASSERT_TRUE(WaitFor("out.txt stored")) << Screen();
  Keys("N Enter L Enter");
  ASSERT_TRUE(WaitFor("Range types")) << Screen();
  Keys("x Enter");  // not a number: 106
  ASSERT_EQ(Status(), 106);
  const std::string screen = Screen();
  const std::string rule(48, '-');
  const size_t top = screen.find(rule + "\nA small problem has developed.\n");
  ASSERT_NE(top, std::string::npos) << screen;
  EXPECT_NE(screen.find("\nCode    = 106\n\nThank you for your support!\n" + rule + "\n", top), std::string::npos)
      << screen;
}

// A journal that is no ordinary writable file of its own is left as it is,
// and the session goes on without one (a pipe does not hold the start up).
TEST_F(Terminal, AJournalThatIsNotALogOfItsOwnIsLeftAlone) {
  CopyDemo({"OV02"});
  fs::permissions(dir_ / "OV02", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  std::ofstream(dir_ / "LPT1.PRN") << "printed before\n";
  ASSERT_EQ(mkfifo((dir_ / "keys").c_str(), 0644), 0);
  const std::string shape = Read("OV02");
  for (const char* journal : {"OV02", "LPT1.PRN", "keys"}) {
    SCOPED_TRACE(journal);
    Start(std::string("--journal=") + journal);
    ASSERT_TRUE(WaitFor("keys not journaled")) << Screen();
    Keys("Z Enter Z Enter");
    EXPECT_EQ(Status(), 0);
  }
  EXPECT_EQ(Read("OV02"), shape);
  EXPECT_EQ(Read("LPT1.PRN"), "printed before\n");
  EXPECT_TRUE(fs::is_fifo(dir_ / "keys"));
}

// Text the program writes to standard output, on the screen: each line of
// the discrimination's report (Alt-B) starts at column 1.
TEST_F(Terminal, TheReportOnStandardOutputStartsEachLineAtColumnOne) {
  CopyDemo();
  WriteDiscriminationJournal();
  Start("--resume");
  ASSERT_TRUE(WaitFor("the keyboard is yours")) << Screen();
  Keys("M-b");
  ASSERT_TRUE(WaitFor("CO01.avg     0.00     0.00   100.00")) << Screen();
  const std::string screen = Screen();
  for (const char* row : {"\nOV01.avg   100.00     0.00     0.00\n", "\nLA01.avg     0.00   100.00     0.00\n",
                          "\nTest Nam   ======   ======   ======\n", "\n \\   Beg:     OV01     LA01     CO01\n"})
    EXPECT_NE(screen.find(row), std::string::npos) << row << "\n" << screen;
  Keys("C-c");
  EXPECT_EQ(Status(), 255);
}

// Standard output redirected to a full disk: the failed write ends the run
// as any failed console write does (disk full, 101), not silently.
TEST_F(Terminal, AFailedWriteToRedirectedStandardOutputEndsTheRun) {
  CopyDemo();
  WriteDiscriminationJournal();
  Start("--resume > /dev/full");
  ASSERT_TRUE(WaitFor("the keyboard is yours")) << Screen();
  Keys("M-b");  // the report goes to standard output, written out at the wait
  Keys("Z Enter");
  EXPECT_EQ(Status(), 101);
}

// Names typed in UTF-8 are names on the disk: é.svd restores, and a shape
// stored under ñame is that file; each store says so on the status line.
TEST_F(Terminal, NamesOutsideAsciiAndTheNoticesOfStores) {
  CopyDemo({"OV01"});
  fs::rename(dir_ / "OV01", dir_ / "\u00e9.svd");
  Start();
  ASSERT_TRUE(WaitFor("STATS OPTION:")) << Screen();
  Keys("Z Enter X Enter");
  Keys("-l \u00e9.svd");
  Keys("Enter V Enter");
  ASSERT_TRUE(WaitFor("\u00e9.svd stored")) << Screen();
  EXPECT_NE(Screen().find("N= 12  NN= 4"), std::string::npos) << Screen();
  Keys("A Enter");
  Keys("-l \u00f1ame");
  Keys("Enter K Enter 0 Enter V Enter");
  ASSERT_TRUE(WaitFor("\u00f1ame stored")) << Screen();
  Keys("Z Enter");
  EXPECT_EQ(Status(), 0);
  EXPECT_TRUE(fs::exists(dir_ / "\u00f1ame"));
}

// The status line after a group plot names its three files once and whole;
// a folder deeper than the line has room for loses its middle, never the
// files' names; a printed report says where it went.
TEST_F(Terminal, TheStatusLineNamesThePicturesFilesWholeAndWhereReportsWent) {
  CopyDemo();
  const std::string deep = "research-project/skulls-of-the-western-lowlands/figures-for-the-column";
  const std::string group = "g Enter DEMO Enter 2 Enter 1 Space 1 Enter 1 Space 60 Enter 3 Enter "
                            "1 Space 20 Enter 21 Space 40 Enter 41 Space 60 Enter";
  for (const std::string& dir : {std::string("figures"), deep}) {
    SCOPED_TRACE(dir);
    Start("--snapshots=" + dir);
    ASSERT_TRUE(WaitFor("STATS OPTION:")) << Screen();
    Keys(group);
    const std::string whole = "plot written to " + dir + "/0001.png .svg .pdf";
    ASSERT_TRUE(WaitFor(dir.size() < 40 ? whole : "/0001.png .svg .pdf")) << Screen();
    const std::string screen = Screen();
    const std::string status = screen.substr(screen.find("plot written to"));
    const std::string line = status.substr(0, status.find('\n'));
    if (dir.size() < 40) {
      EXPECT_EQ(line.substr(0, line.find_last_not_of(' ') + 1), whole);
    } else {
      EXPECT_NE(line.find("..."), std::string::npos) << line;
      EXPECT_NE(line.find("figures-for-the-column/0001.png .svg .pdf"), std::string::npos) << line;
    }
    Keys("J Enter");
    ASSERT_TRUE(WaitFor("printed to LPT1.PRN")) << Screen();
    Keys("Z Enter Z Enter");
    EXPECT_EQ(Status(), 0);
  }
}

// A terminal smaller than the screen and its status line says what it
// needs, and the screen is drawn whole once it is large enough.
TEST_F(Terminal, TooSmallATerminalSaysSoUntilItIsResized) {
  Start("", 80, 25);
  ASSERT_TRUE(WaitFor("Tessaloom needs a terminal of 80 x 26; this one is 80 x 25.")) << Screen();
  EXPECT_EQ(Screen().find("STATS"), std::string::npos) << Screen();
  Tmux("resize-window -x 90 -y 28");
  ASSERT_TRUE(WaitFor("STATS OPTION:")) << Screen();
  EXPECT_NE(Screen().find("Tessaloom from Brevant_Works!  STATS-MENU"), std::string::npos) << Screen();
  EXPECT_EQ(Screen().find("needs a terminal"), std::string::npos) << Screen();
  Keys("C-c");
  EXPECT_EQ(Status(), 255);
}

TEST_F(Terminal, ListHelpPanelKeepsItsFrameAndLegend) {
  {
    std::ofstream list(dir_ / "L.LST", std::ios::binary);
    list << "3\r\nA\r\nB\r\nC\r\n";
  }
  Start();
  ASSERT_TRUE(WaitFor("STATS OPTION:")) << Screen();
  Keys("N Enter");
  ASSERT_TRUE(WaitFor("name of the list")) << Screen();
  Keys("L Enter");
  ASSERT_TRUE(WaitFor("Range types")) << Screen();
  Keys("1 Enter");
  ASSERT_TRUE(WaitFor("range-1")) << Screen();
  Keys("F1");
  ASSERT_TRUE(WaitFor("500-600")) << Screen();
  // Rows 1..11 from column 21: the panel as drawn, the legend in its frame.
  std::istringstream screen(Screen());
  std::string line;
  for (int r = 1; r <= 11 && std::getline(screen, line); ++r) {
    // Columns 1..20 hold the list (single bytes); the panel starts at 21.
    ASSERT_GE(line.size(), 20u) << "row " << r;
    const std::string want = tl::Cp437ToUtf8(tl::test::ListHelpRowShown(r));
    EXPECT_EQ(line.substr(20, want.size()), want) << "row " << r;
  }
  Keys("C-c");
  EXPECT_EQ(Status(), 255);
}

}  // namespace
