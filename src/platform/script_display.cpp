/*
 * Turns the bytes of an input descriptor into single key codes or whole lines, and sends pending
 * output before it blocks. ReadKey and ReadLine both draw on NextByte and share the decoded keys
 * and the CR state, so calls to them may be mixed.
 */
#include "platform/script_display.h"

#include <cerrno>
#include <unistd.h>

#include "platform/break_signal.h"
#include "platform/keys.h"

namespace tl {

ScriptDisplay::ScriptDisplay(int inFd, int outFd) : inFd_(inFd), out_(outFd) {}

// Output goes to the descriptor directly, so what stdio still holds has to leave first to keep the
// order.
ScriptDisplay::ScriptDisplay(std::FILE* in, std::FILE* out)
    : inFd_((std::fflush(in), fileno(in))), out_((std::fflush(out), fileno(out))) {}

ScriptDisplay::~ScriptDisplay() { out_.Finish(); }

void ScriptDisplay::Notice(std::string_view text) {
  std::string line(text);
  line.push_back('\n');
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
}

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
    if (!keys_.empty()) {
      int k = keys_.front();
      keys_.pop_front();
      return k;
    }
    int b = NextByte();
    if (b < 0) {
      FlushCharacter();  // an unfinished character before the end: its bytes as they are
      if (keys_.empty()) return b;
      continue;
    }
    // The byte after a 0 is returned undecoded: 0 then 13 gives 13, not Enter.
    if (afterZero_) {
      afterZero_ = false;
      return b;
    }
    // CR LF counts as one Enter. The CR is remembered across calls, so its LF is skipped even when
    // another read delivers it.
    bool lfOfCrLf = afterCr_ && b == 10;
    afterCr_ = b == 13;
    if (lfOfCrLf) continue;
    if (b == 0 || b == 10 || b == 13) {
      // An unfinished character must be queued before the 0 or Enter that cut it short.
      FlushCharacter();
      afterZero_ = b == 0;
      keys_.push_back(b == 0 ? 0 : key::kEnter);
      continue;
    }
    std::string got;
    utf8_.Feed(static_cast<uint8_t>(b), got);
    for (char c : got) keys_.push_back(static_cast<uint8_t>(c));
  }
}

void ScriptDisplay::FlushCharacter() {
  std::string got;
  utf8_.Flush(got);
  for (char c : got) keys_.push_back(static_cast<uint8_t>(c));
}

std::optional<std::string> ScriptDisplay::ReadLine() {
  afterZero_ = false;
  FlushCharacter();
  // What a key read left decoded comes first.
  std::string before;
  while (!keys_.empty()) {
    int k = keys_.front();
    keys_.pop_front();
    if (k == key::kEnter) return before;
    before.push_back(static_cast<char>(k));
  }
  std::string line;
  // Input ending in "abc" without a line end still yields "abc"; the next call finds nothing and
  // returns nullopt.
  bool any = !before.empty();
  for (;;) {
    int b = NextByte();
    // On a break the part of the line already read is dropped.
    if (b == kBreak) return std::nullopt;
    if (b == kEndOfInput) {
      if (any) return before + DecodeUtf8Input(line);  // a last line without its line end
      return std::nullopt;
    }
    if (afterCr_ && b == 10) {
      afterCr_ = false;
      continue;
    }
    afterCr_ = b == 13;
    if (b == 10 || b == 13) return before + DecodeUtf8Input(line);
    any = true;
    line.push_back(static_cast<char>(b));
  }
}

}  // namespace tl
