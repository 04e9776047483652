#include "platform/displays/terminal_display.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include "base/cp437.h"
#include "base/fit_line.h"
#include "platform/console/break_signal.h"
#include "platform/console/keys.h"
#include "platform/console/text_screen.h"

namespace tl {
namespace {

// ---- the terminal's state, restorable from a signal handler ----------------

struct TtyState {
  int fd = -1;          // the terminal whose modes were changed
  int outFd = -1;       // where the reset sequence goes
  termios saved{};
  termios raw{};
  volatile std::sig_atomic_t active = 0;
};
TtyState g_tty;
volatile std::sig_atomic_t g_redraw = 0;  // resized or resumed: draw everything again

// Leaves the screen usable: attributes reset, line wrap and cursor back, the
// cursor below the status line.
constexpr char kLeave[] = "\x1b[0m\x1b[?7h\x1b[?25h\x1b[26;1H\x1b[K\r\n";

void RestoreTerminal() {  // async-signal-safe
  if (!g_tty.active) return;
  g_tty.active = 0;
  tcsetattr(g_tty.fd, TCSANOW, &g_tty.saved);
  ssize_t ignored = write(g_tty.outFd, kLeave, sizeof kLeave - 1);
  (void)ignored;
}

void EnterRaw() {
  tcsetattr(g_tty.fd, TCSANOW, &g_tty.raw);
  g_tty.active = 1;
}

// SIGTERM and SIGHUP are Ctrl-Break (break_signal.h): the run ends in order.
constexpr int kFatalSignals[] = {SIGQUIT, SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL};
struct sigaction g_oldFatal[sizeof kFatalSignals / sizeof kFatalSignals[0]];
struct sigaction g_oldWinch, g_oldTstp, g_oldCont;

extern "C" void OnFatal(int sig) {
  RestoreTerminal();
  signal(sig, SIG_DFL);
  raise(sig);
}

extern "C" void OnTstp(int) {  // suspend: give the terminal back first
  RestoreTerminal();
  signal(SIGTSTP, SIG_DFL);
  raise(SIGTSTP);
}

extern "C" void OnCont(int) {
  struct sigaction sa = {};
  sa.sa_handler = OnTstp;
  sigemptyset(&sa.sa_mask);
  sigaction(SIGTSTP, &sa, nullptr);
  EnterRaw();
  g_redraw = 1;
}

extern "C" void OnWinch(int) { g_redraw = 1; }

extern "C" void RestoreAtExit() { RestoreTerminal(); }

void InstallHandlers() {
  struct sigaction sa = {};
  sigemptyset(&sa.sa_mask);
  sa.sa_handler = OnFatal;
  sa.sa_flags = SA_RESETHAND;
  for (size_t i = 0; i < std::size(kFatalSignals); ++i) sigaction(kFatalSignals[i], &sa, &g_oldFatal[i]);
  sa.sa_flags = 0;
  sa.sa_handler = OnWinch;
  sigaction(SIGWINCH, &sa, &g_oldWinch);
  sa.sa_handler = OnTstp;
  sigaction(SIGTSTP, &sa, &g_oldTstp);
  sa.sa_handler = OnCont;
  sigaction(SIGCONT, &sa, &g_oldCont);
  static bool atExitRegistered = false;
  if (!atExitRegistered) {
    std::atexit(RestoreAtExit);
    atExitRegistered = true;
  }
}

void RemoveHandlers() {
  for (size_t i = 0; i < std::size(kFatalSignals); ++i) sigaction(kFatalSignals[i], &g_oldFatal[i], nullptr);
  sigaction(SIGWINCH, &g_oldWinch, nullptr);
  sigaction(SIGTSTP, &g_oldTstp, nullptr);
  sigaction(SIGCONT, &g_oldCont, nullptr);
}

// ---- drawing ----------------------------------------------------------------

// PC colour numbers to the terminal's: the PC has blue at 1 and red at 4,
// ANSI the other way round.
constexpr int kAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

void AppendSgr(std::string& out, uint8_t attr) {
  int fg = attr & 0x0F, bg = (attr >> 4) & 7;
  out += "\x1b[0;";
  out += std::to_string(fg < 8 ? 30 + kAnsi[fg] : 90 + kAnsi[fg - 8]);
  out += ';';
  out += std::to_string(40 + kAnsi[bg]);
  if (attr & 0x80) out += ";5";
  out += 'm';
}

void AppendMove(std::string& out, int row, int col) {
  out += "\x1b[";
  out += std::to_string(row);
  out += ';';
  out += std::to_string(col);
  out += 'H';
}

constexpr auto kFrame = std::chrono::milliseconds(16);

}  // namespace

std::unique_ptr<TerminalDisplay> TerminalDisplay::Open(std::string* error) {
  bool inTty = isatty(0) == 1, outTty = isatty(1) == 1;
  int owned = -1;
  if (!inTty || !outTty) {
    owned = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (owned < 0) {
      if (error) *error = "no terminal: standard input is not a terminal and /dev/tty cannot be opened";
      return nullptr;
    }
  }
  int inFd = inTty ? 0 : owned, outFd = outTty ? 1 : owned;
  termios t;
  if (tcgetattr(inFd, &t) != 0) {
    if (owned >= 0) ::close(owned);
    if (error) *error = "the terminal's modes cannot be read";
    return nullptr;
  }
  return std::unique_ptr<TerminalDisplay>(new TerminalDisplay(inFd, outFd, owned, !outTty));
}

std::unique_ptr<TerminalDisplay> TerminalDisplay::OpenOn(int inFd, int outFd, bool stdoutRedirected,
                                                         std::string* error) {
  termios t;
  if (tcgetattr(inFd, &t) != 0) {
    if (error) *error = "not a terminal";
    return nullptr;
  }
  return std::unique_ptr<TerminalDisplay>(new TerminalDisplay(inFd, outFd, -1, stdoutRedirected));
}

TerminalDisplay::TerminalDisplay(int inFd, int outFd, int ownedFd, bool stdoutRedirected)
    : inFd_(inFd), outFd_(outFd), ownedFd_(ownedFd) {
  if (stdoutRedirected) stdout_ = std::make_unique<PcTextOutput>(1);
  for (auto& row : shown_) row.fill(-1);
  g_tty.fd = inFd;
  g_tty.outFd = outFd;
  tcgetattr(inFd, &g_tty.saved);
  termios raw = g_tty.saved;
  raw.c_iflag &= ~static_cast<tcflag_t>(BRKINT | ICRNL | INLCR | IGNCR | INPCK | ISTRIP | IXON);
  // Ctrl-C stays a signal (SIGINT, Ctrl-Break), so it also stops a long run
  // that reads no keys; the other signal keys become ordinary keys.
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON | IEXTEN);
  raw.c_lflag |= ISIG;
  raw.c_cc[VQUIT] = _POSIX_VDISABLE;
  raw.c_cc[VSUSP] = _POSIX_VDISABLE;
  raw.c_cflag |= CS8;
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  g_tty.raw = raw;
  InstallHandlers();
  EnterRaw();
  WriteAll("\x1b[0m\x1b[?7l\x1b[H\x1b[2J");  // no line wrap: the last column never scrolls
}

TerminalDisplay::~TerminalDisplay() {
  Present();
  if (stdout_) stdout_->Finish();
  RestoreTerminal();
  RemoveHandlers();
  if (ownedFd_ >= 0) ::close(ownedFd_);
}

void TerminalDisplay::WriteAll(std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(outFd_, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
}

void TerminalDisplay::Attach(const TextScreen& screen, Framebuffer* fb) {
  DisplayBase::Attach(screen, fb);
  shownVersion_ = ~0ull;
  Present();
}

void TerminalDisplay::Present() {
  lastPresent_ = std::chrono::steady_clock::now();
  pending_ = false;
  std::string out;
  if (g_redraw || !sized_) {
    g_redraw = 0;
    sized_ = true;
    for (auto& row : shown_) row.fill(-1);
    shownVersion_ = ~0ull;
    statusDirty_ = true;
    out += "\x1b[0m\x1b[?7l\x1b[2J";
    // Too small a terminal shows only what it lacks, until it is resized.
    tooSmall_ = SizeProblem();
    if (!tooSmall_.empty()) {
      WriteAll(out + "\x1b[H" + tooSmall_);
      return;
    }
  }
  if (!tooSmall_.empty()) return;
  if (screen_ && screen_->Version() != shownVersion_) {
    shownVersion_ = screen_->Version();
    out += "\x1b[?25l";
    int atRow = -1, atCol = -1, attr = -1;
    for (int r = 1; r <= TextScreen::kRows; ++r) {
      for (int c = 1; c <= TextScreen::kCols; ++c) {
        const Cell& cell = screen_->At(c, r);
        int v = cell.ch | cell.attr << 8;
        if (shown_[r - 1][c - 1] == v) continue;
        shown_[r - 1][c - 1] = v;
        if (atRow != r || atCol != c) AppendMove(out, r, c);
        if (attr != cell.attr) AppendSgr(out, cell.attr);
        attr = cell.attr;
        AppendUtf8(out, Cp437ToUnicode(cell.ch));
        atRow = r;
        atCol = c + 1;
      }
    }
    out += "\x1b[0m";
    shownCursorRow_ = screen_->CursorRow();
    shownCursorCol_ = screen_->CursorCol();
  }
  if (statusDirty_) {
    statusDirty_ = false;
    AppendMove(out, 26, 1);
    out += "\x1b[0;7m";
    out += status_;
    out += "\x1b[0m\x1b[K";
  }
  if (out.empty()) return;
  if (shownCursorRow_ > 0) AppendMove(out, shownCursorRow_, shownCursorCol_);
  out += "\x1b[?25h";
  WriteAll(out);
}

std::string TerminalDisplay::SizeProblem() const {
  winsize size{};
  if (::ioctl(outFd_, TIOCGWINSZ, &size) != 0 || size.ws_col == 0 || size.ws_row == 0) return {};  // unknown: drawn
  if (size.ws_col >= 80 && size.ws_row >= 26) return {};
  std::string text = "Tessaloom needs a terminal of 80 x 26; this one is " + std::to_string(size.ws_col) + " x " +
                     std::to_string(size.ws_row) + ".";
  if (text.size() > size.ws_col) text.resize(size.ws_col);
  return text;
}

void TerminalDisplay::Changed() {
  if (std::chrono::steady_clock::now() - lastPresent_ >= kFrame) Present();
  else pending_ = true;
}

void TerminalDisplay::BeforeWait() {
  Present();
  if (stdout_) stdout_->Flush();
  RunWaitHook();
}

void TerminalDisplay::Flush() {
  Present();
  if (stdout_) stdout_->Finish();
}

void TerminalDisplay::Status(std::string_view text) {
  progress_ = std::string(text);
  ComposeStatus();
}

void TerminalDisplay::Notice(std::string_view text) {
  notice_ = std::string(text);
  ComposeStatus();
}

void TerminalDisplay::ComposeStatus() {
  // The status line is plain text of at most one line of 80 columns: the
  // notice, then progress (or where the plot was written). Where both do
  // not fit, the notice is shown whole and progress in what is left, or not
  // at all when too little is left: the notice goes at the next key, and
  // progress is shown whole then.
  auto printable = [](const std::string& text) {
    std::string s;
    for (char c : text)
      if (static_cast<unsigned char>(c) >= 32) s.push_back(c);
    return Cp437ToUtf8(Utf8ToCp437(s));
  };
  const std::string notice = printable(notice_), progress = printable(progress_);
  constexpr size_t kColumns = 80, kLeastProgress = 24;
  std::string s;
  if (notice.empty() || progress.empty()) {
    s = FitLine(notice + progress, kColumns);
  } else {
    s = FitLine(notice, kColumns);
    const size_t used = CharacterCount(s) + 2;
    if (used + kLeastProgress <= kColumns) s += "; " + FitLine(progress, kColumns - used);
  }
  status_ = s;
  statusDirty_ = true;
  Changed();
}

void TerminalDisplay::StandardOutput(std::string_view pcText) {
  if (stdout_) stdout_->Write(pcText);
}

void TerminalDisplay::Tone(int hz, int ms) {
  Present();
  timespec left{ms / 1000, (ms % 1000) * 1000000L};
  while (nanosleep(&left, &left) != 0 && errno == EINTR) {
    if (BreakRequested()) return;
  }
}

int TerminalDisplay::ReadKey() {
  while (keys_.empty()) {
    if (BreakRequested()) return kBreak;
    if (g_redraw || pending_) Present();
    pollfd p{inFd_, POLLIN, 0};
    int timeout = decoder_.Pending() ? 40 : -1;  // an ESC alone is the Escape key
    int r = poll(&p, 1, timeout);
    std::vector<int> got;
    if (r < 0) {
      if (errno == EINTR) continue;
      return kEndOfInput;
    }
    if (r == 0) {
      decoder_.Flush(got);
    } else {
      unsigned char buf[256];
      ssize_t n = ::read(inFd_, buf, sizeof buf);
      if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
      if (n <= 0) {  // the terminal went away
        decoder_.Flush(got);
        for (int k : got) keys_.push_back(k);
        if (keys_.empty()) return kEndOfInput;
        break;
      }
      for (ssize_t i = 0; i < n; ++i) decoder_.Feed(buf[i], got);
    }
    for (size_t i = 0; i < got.size(); ++i) {
      if (got[i] == 0 && i + 1 < got.size()) {  // an extended key: 0 and its scan code
        keys_.push_back(0);
        keys_.push_back(got[++i]);
      } else {
        keys_.push_back(got[i] == key::kCtrlC ? kBreak : got[i]);
      }
    }
  }
  int k = keys_.front();
  keys_.pop_front();
  if (k == kBreak) keys_.clear();
  if (!notice_.empty()) {  // a key pressed: the notice has been seen
    notice_.clear();
    ComposeStatus();
  }
  return k;
}

}  // namespace tl
