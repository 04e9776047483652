// The terminal display in a real terminal: tmux runs the program, send-keys
// types into it and capture-pane reads the screen.
#include <gtest/gtest.h>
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
    std::string cmd = "cd " + dir_.string() + " && TERM=xterm-256color " TESSALOOM_BIN
                      " --display=terminal; echo $? > status";
    std::system(("tmux -L " + session_ + " new-session -d -x 100 -y 30 -s " + session_ + " '" + cmd +
                 "'").c_str());
  }
  void TearDown() override {
    if (session_.empty()) return;
    std::system(("tmux -L " + session_ + " kill-server 2>/dev/null").c_str());
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  void Keys(const std::string& keys) {
    std::system(("tmux -L " + session_ + " send-keys -t " + session_ + " " + keys).c_str());
  }
  std::string Screen(bool escapes = false) {
    return Shell("tmux -L " + session_ + " capture-pane -p " + (escapes ? "-e " : "") + "-t " + session_);
  }
  // Waits until the screen shows `text` (at most 10 seconds).
  bool WaitFor(const std::string& text) {
    for (int i = 0; i < 200; ++i) {
      if (Screen().find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }
  // The exit status written by the shell after the program ended.
  int Status() {
    for (int i = 0; i < 200; ++i) {
      std::ifstream in(dir_ / "status");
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

TEST_F(Terminal, ListHelpPanelKeepsItsFrameAndLegend) {
  {
    std::ofstream list(dir_ / "L.LST", std::ios::binary);
    list << "3\r\nA\r\nB\r\nC\r\n";
  }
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
