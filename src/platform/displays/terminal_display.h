// The terminal display: the text screen drawn on the terminal with colour
// and cursor escape sequences (code page 437 shown as UTF-8), redrawn only
// where it changed and at most about 60 times a second except before a
// wait; a status line below the 25 rows for platform notices (a terminal
// smaller than 80 x 26 shows only a line that says so); keys read in
// raw mode and translated to PC key codes (KeyDecoder); Ctrl-C is
// Ctrl-Break (the terminal still turns it into SIGINT, whose handler sets
// the break flag, so a long run without reads stops too). The terminal is restored on every way out: normal end,
// exceptions, exit() and fatal signals.
//
// Graphics mode is not drawn here; the wait hook (DisplayBase) is where
// snapshots of the framebuffer are written.
#pragma once
#include <array>
#include <chrono>
#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "platform/displays/display_base.h"
#include "platform/console/key_decoder.h"
#include "platform/console/pc_text_output.h"

namespace tl {

class TerminalDisplay : public DisplayBase {
 public:
  // Keys from standard input when it is a terminal, else from /dev/tty;
  // drawing on standard output when it is a terminal, else on /dev/tty (the
  // program's standard output then goes to the redirection). nullptr with
  // `error` set when there is no terminal.
  static std::unique_ptr<TerminalDisplay> Open(std::string* error);
  // Over a given terminal (tests use a pseudo-terminal): keys from inFd,
  // drawing to outFd; neither is closed. With `stdoutRedirected` the
  // program's standard output goes to file descriptor 1.
  static std::unique_ptr<TerminalDisplay> OpenOn(int inFd, int outFd, bool stdoutRedirected,
                                                 std::string* error);
  ~TerminalDisplay() override;

  void Attach(const TextScreen& screen, Framebuffer* fb) override;
  int ReadKey() override;
  void Changed() override;
  void BeforeWait() override;
  void Tone(int hz, int ms) override;  // a silent pause of that length
  void Status(std::string_view text) override;
  void Notice(std::string_view text) override;  // shown until the next key
  void StandardOutput(std::string_view pcText) override;
  bool StandardOutputIsConsole() const override { return !stdout_; }
  // A failed write to redirected standard output ends the run like any
  // failed console write.
  int OutputFailure() const override { return stdout_ ? stdout_->Failure() : 0; }
  void Flush() override;

 private:
  TerminalDisplay(int inFd, int outFd, int ownedFd, bool stdoutRedirected);
  void Present();
  void WriteAll(std::string_view bytes);

  int inFd_, outFd_, ownedFd_;
  std::unique_ptr<PcTextOutput> stdout_;  // set when standard output is redirected
  KeyDecoder decoder_;
  std::deque<int> keys_;
  // What the terminal shows: character | attribute << 8, -1 when unknown.
  std::array<std::array<int, 80>, 25> shown_;
  uint64_t shownVersion_ = ~0ull;
  int shownCursorCol_ = 0, shownCursorRow_ = 0;
  void ComposeStatus();
  // What a terminal smaller than the 80 x 25 screen and its status line
  // lacks, as a one-line notice; empty when it is large enough.
  std::string SizeProblem() const;
  bool sized_ = false;    // the terminal's size has been checked
  std::string tooSmall_;  // shown instead of the screen while the terminal is too small
  std::string notice_, progress_;
  std::string status_;  // what the status line shows
  bool statusDirty_ = false;
  bool pending_ = false;  // a change not yet drawn
  std::chrono::steady_clock::time_point lastPresent_{};
};

}  // namespace tl
