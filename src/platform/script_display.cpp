#include "platform/script_display.h"

#include <cerrno>
#include <unistd.h>

#include "platform/break_signal.h"
#include "platform/keys.h"

namespace tl {

ScriptDisplay::ScriptDisplay(int inFd, int outFd) : inFd_(inFd), out_(outFd) {}

ScriptDisplay::ScriptDisplay(std::FILE* in, std::FILE* out)
    : inFd_((std::fflush(in), fileno(in))), out_((std::fflush(out), fileno(out))) {}

ScriptDisplay::~ScriptDisplay() { out_.Finish(); }

void ScriptDisplay::BeforeWait() {
  out_.Flush();
  RunWaitHook();
}

int ScriptDisplay::NextByte() {
  while (pos_ == len_) {
    if (BreakRequested()) return kBreak;
    if (eof_) return kEndOfInput;
    out_.Flush();
    ssize_t n = ::read(inFd_, buf_, sizeof buf_);
    if (n < 0 && errno == EINTR) continue;  // a SIGINT sets the break flag
    if (n <= 0) {
      eof_ = true;
      return kEndOfInput;
    }
    pos_ = 0;
    len_ = static_cast<size_t>(n);
  }
  return buf_[pos_++];
}

int ScriptDisplay::ReadKey() {
  for (;;) {
    int b = NextByte();
    if (b < 0) return b;
    if (afterZero_) {
      afterZero_ = false;
      return b;
    }
    bool lfOfCrLf = afterCr_ && b == 10;
    afterCr_ = b == 13;
    if (lfOfCrLf) continue;
    if (b == 0) afterZero_ = true;
    if (b == 10 || b == 13) return key::kEnter;
    return b;
  }
}

std::optional<std::string> ScriptDisplay::ReadLine() {
  std::string line;
  bool any = false;
  afterZero_ = false;
  for (;;) {
    int b = NextByte();
    if (b == kBreak) return std::nullopt;
    if (b == kEndOfInput) {
      if (any) return line;  // a last line without its line end
      return std::nullopt;
    }
    if (afterCr_ && b == 10) {
      afterCr_ = false;
      continue;
    }
    afterCr_ = b == 13;
    if (b == 10 || b == 13) return line;
    any = true;
    line.push_back(static_cast<char>(b));
  }
}

}  // namespace tl
