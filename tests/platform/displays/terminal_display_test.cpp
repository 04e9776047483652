#include "platform/displays/terminal_display.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <string>
#include <termios.h>
#include <unistd.h>

#include "platform/console/break_signal.h"
#include "platform/console/console.h"

namespace tl {
namespace {

// A pseudo-terminal: the display works on its slave side, the test types
// and reads the drawing on the master side.
class Pty : public ::testing::Test {
 protected:
  void SetUp() override {
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master_, 0);
    ASSERT_EQ(grantpt(master_), 0);
    ASSERT_EQ(unlockpt(master_), 0);
    slave_ = open(ptsname(master_), O_RDWR | O_NOCTTY);
    ASSERT_GE(slave_, 0);
  }
  void TearDown() override {
    if (slave_ >= 0) close(slave_);
    if (master_ >= 0) close(master_);
  }
  void Type(const std::string& bytes) { ASSERT_EQ(write(master_, bytes.data(), bytes.size()), (ssize_t)bytes.size()); }
  // What the display drew since the last call.
  std::string Drawn() {
    std::string s;
    char buf[4096];
    pollfd p{master_, POLLIN, 0};
    while (poll(&p, 1, 50) > 0) {
      ssize_t n = read(master_, buf, sizeof buf);
      if (n <= 0) break;
      s.append(buf, static_cast<size_t>(n));
    }
    return s;
  }
  tcflag_t LocalFlags() {
    termios t;
    tcgetattr(slave_, &t);
    return t.c_lflag;
  }
  int master_ = -1, slave_ = -1;
};

TEST_F(Pty, RawModeWhileOpenRestoredAfter) {
  ASSERT_NE(LocalFlags() & ICANON, 0u);
  {
    auto d = TerminalDisplay::OpenOn(slave_, slave_, false, nullptr);
    ASSERT_TRUE(d);
    EXPECT_EQ(LocalFlags() & (ICANON | ECHO), 0u);
    termios t;
    tcgetattr(slave_, &t);
    EXPECT_EQ(t.c_cc[VSUSP], _POSIX_VDISABLE);  // Ctrl-Z is a key
  }
  EXPECT_NE(LocalFlags() & ICANON, 0u);
  EXPECT_NE(LocalFlags() & ECHO, 0u);
  std::string out = Drawn();
  EXPECT_NE(out.find("\x1b[?25h"), std::string::npos);  // the cursor shown again
}

TEST_F(Pty, KeysArriveAsPcCodes) {
  auto d = TerminalDisplay::OpenOn(slave_, slave_, false, nullptr);
  ASSERT_TRUE(d);
  Type("\x1b[1;5Da\x1bOP\x1b" "g");
  const int want[] = {0, 115, 'a', 0, 59, 0, 34};
  for (int k : want) EXPECT_EQ(d->ReadKey(), k);
  Type("\x1b");  // alone: Escape after a short pause
  EXPECT_EQ(d->ReadKey(), 27);
  Type("\x1b[99;5u");  // Ctrl-C as a key report is Ctrl-Break
  EXPECT_EQ(d->ReadKey(), Display::kBreak);
  RequestBreak();  // and so is Ctrl-C as SIGINT
  EXPECT_EQ(d->ReadKey(), Display::kBreak);
  EXPECT_TRUE(TakeBreak());
  Type("y");
  EXPECT_EQ(d->ReadKey(), 'y');
}

TEST_F(Pty, DrawsColoursAndOnlyWhatChanged) {
  auto d = TerminalDisplay::OpenOn(slave_, slave_, false, nullptr);
  ASSERT_TRUE(d);
  Console con(*d);
  d->Attach(con.Screen(), nullptr);
  Drawn();
  con.TextColor(14);
  con.TextBackground(1);
  con.Write("\xBAHi");
  d->BeforeWait();
  std::string first = Drawn();
  EXPECT_NE(first.find("\x1b[0;93;44m"), std::string::npos);  // yellow on blue
  EXPECT_NE(first.find("║Hi"), std::string::npos);
  d->BeforeWait();
  EXPECT_EQ(Drawn(), "");  // nothing changed, nothing drawn
  con.TextColor(4 + 128);
  con.TextBackground(0);
  con.Write("!");
  d->BeforeWait();
  std::string second = Drawn();
  EXPECT_NE(second.find("\x1b[0;31;40;5m!"), std::string::npos);  // blinking red
  EXPECT_EQ(second.find("Hi"), std::string::npos);
  EXPECT_NE(second.find("\x1b[1;5H"), std::string::npos);  // the cursor after "!"

  d->Status("batch 3 of 10");
  d->BeforeWait();
  std::string status = Drawn();
  EXPECT_NE(status.find("\x1b[26;1H"), std::string::npos);
  EXPECT_NE(status.find("batch 3 of 10"), std::string::npos);
}

// A notice and progress that do not fit the line together: the notice is
// shown whole, and progress whole once a key has taken the notice away.
TEST_F(Pty, ANoticeTooLongBesideProgressIsShownWholeAndProgressAfterAKey) {
  auto d = TerminalDisplay::OpenOn(slave_, slave_, false, nullptr);
  ASSERT_TRUE(d);
  Console con(*d);
  d->Attach(con.Screen(), nullptr);
  Drawn();
  const std::string notice = "previous session replayed (120 keys, no printing); the keyboard is yours";
  const std::string progress = "plot written to figures/0003.png .svg .pdf";
  // What the status line holds last: from its last drawing on.
  auto lastStatus = [this] {
    const std::string drawn = Drawn();
    const size_t at = drawn.rfind("\x1b[26;1H");
    return at == std::string::npos ? std::string() : drawn.substr(at);
  };
  d->Status(progress);
  d->Notice(notice);
  d->BeforeWait();
  std::string status = lastStatus();
  EXPECT_NE(status.find(notice), std::string::npos) << status;
  EXPECT_EQ(status.find("figures/"), std::string::npos) << status;
  Type("k");
  EXPECT_EQ(d->ReadKey(), 'k');
  d->BeforeWait();
  status = Drawn();
  EXPECT_NE(status.find(progress), std::string::npos) << status;
  d->Notice("saved");
  d->BeforeWait();
  EXPECT_NE(Drawn().find("saved; " + progress), std::string::npos);  // both fit
}

TEST_F(Pty, TheTerminalGoingAwayIsEndOfInput) {
  auto d = TerminalDisplay::OpenOn(slave_, slave_, false, nullptr);
  ASSERT_TRUE(d);
  Type("z");
  EXPECT_EQ(d->ReadKey(), 'z');
  close(master_);
  master_ = -1;
  EXPECT_EQ(d->ReadKey(), Display::kEndOfInput);
}

}  // namespace
}  // namespace tl
