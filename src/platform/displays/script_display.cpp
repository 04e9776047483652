/*
 * Serves key reads and line reads from one buffered byte stream. NextByte fills the buffer;
 * ReadKey passes the bytes through decoder_ into keys_, while ReadLine first uses up keys_ and
 * then collects raw bytes. Both share the decoder's note of a CR, so a CR LF counts once even when
 * the two kinds of read alternate.
 */
#include "platform/displays/script_display.h"

#include <cerrno>
#include <unistd.h>

#include "platform/console/break_signal.h"
#include "platform/console/keys.h"

namespace tl {

ScriptDisplay::ScriptDisplay(int inFd, int outFd) : inFd_(inFd), out_(outFd) {}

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
    // Output is written before a read that may block, so whoever drives the program sees the
    // prompt first.
    out_.Flush();
    ssize_t n = ::read(inFd_, buf_, sizeof buf_);
    if (n < 0 && errno == EINTR) continue;  // a SIGINT sets the break flag
    if (n <= 0) {
      // A read error is treated like the end of input, and eof_ stays set so later calls do not
      // read again.
      eof_ = true;
      return kEndOfInput;
    }
    pos_ = 0;
    len_ = static_cast<size_t>(n);
  }
  return buf_[pos_++];
}

int ScriptDisplay::ReadKey() {
  while (keys_.empty()) {
    int b = NextByte();
    if (b < 0) {
      decoder_.Flush(keys_);  // an unfinished character before the end: its bytes as they are
      if (keys_.empty()) return b;
      break;
    }
    decoder_.Feed(static_cast<uint8_t>(b), keys_);
  }
  int k = keys_.front();
  keys_.erase(keys_.begin());
  return k;
}

std::optional<std::string> ScriptDisplay::ReadLine() {
  decoder_.StartLine();
  decoder_.Flush(keys_);
  // What a key read left decoded comes first.
  std::string before;
  while (!keys_.empty()) {
    int k = keys_.front();
    keys_.erase(keys_.begin());
    // Keys behind this Enter stay in keys_ for the next read.
    if (k == key::kEnter) return before;
    before.push_back(static_cast<char>(k));
  }
  // Kept apart from `before`, which already holds key codes; these are raw UTF-8 bytes and still
  // need decoding.
  std::string line;
  bool any = !before.empty();
  for (;;) {
    int b = NextByte();
    if (b == kBreak) return std::nullopt;
    if (b == kEndOfInput) {
      if (any) return before + DecodeUtf8Input(line);  // a last line without its line end
      return std::nullopt;
    }
    // A CR ends the line at once, without waiting for a LF that may not come. For "A", CR, LF, "B"
    // the first call returns "A", and the next one drops the LF here and goes on with "B".
    if (decoder_.SkipsLf(static_cast<uint8_t>(b))) continue;
    if (b == 10 || b == 13) return before + DecodeUtf8Input(line);
    // Tells a last line without its line end from no input at all, which returns nullopt.
    any = true;
    line.push_back(static_cast<char>(b));
  }
}

}  // namespace tl
