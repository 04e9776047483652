// The script display, for automation and tests: standard input is a byte
// stream, standard output receives every console character as UTF-8 with no
// escape sequences. A line read takes bytes up to LF (a CR before it is
// dropped, a lone CR also ends the line); a key read takes one byte, where 0
// followed by a byte is an extended key, and LF, CR or CR LF is Enter (13).
// Other input is UTF-8: a character of code page 437 is one key, a byte
// outside valid UTF-8 the key of that byte (ScriptKeyDecoder).
// Tones take no time; SIGINT is Ctrl-Break. The program's standard output
// goes to the same stream.
#pragma once
#include <cstdio>
#include <vector>
#include <optional>
#include <string>

#include "platform/displays/display_base.h"
#include "platform/console/pc_text_output.h"
#include "platform/console/script_keys.h"

namespace tl {

class ScriptDisplay : public DisplayBase {
 public:
  // Reads from inFd, writes to outFd; neither is closed.
  ScriptDisplay(int inFd, int outFd);
  // Over C streams (flushed first; read and written below their buffers).
  ScriptDisplay(std::FILE* in, std::FILE* out);
  ~ScriptDisplay() override;

  int ReadKey() override;
  bool ReadsWholeLines() const override { return true; }
  std::optional<std::string> ReadLine() override;
  void ConsoleOutput(std::string_view pcText) override { out_.Write(pcText); }
  void BeforeWait() override;
  void Tone(int hz, int ms) override {}
  void StandardOutput(std::string_view pcText) override { out_.Write(pcText); }
  void Notice(std::string_view text) override;  // a line on standard error
  void Flush() override { out_.Finish(); }
  int OutputFailure() const override { return out_.Failure(); }

 private:
  // Next input byte, or kEndOfInput / kBreak.
  int NextByte();

  int inFd_;
  PcTextOutput out_;
  unsigned char buf_[4096];
  size_t pos_ = 0, len_ = 0;
  bool eof_ = false;
  ScriptKeyDecoder decoder_;
  std::vector<int> keys_;  // keys decoded and not yet read
};

}  // namespace tl
