// A byte stream (a file descriptor) that receives PC text as UTF-8: code page
// 437 glyphs translated, the control bytes BEL, BS, LF and CR passed as they
// are, and CR LF written as "\n". Buffered; Flush writes what is held.
#pragma once
#include <string>
#include <string_view>

namespace tl {

// Every stream still open when the process calls exit() is finished then.
class PcTextOutput {
 public:
  explicit PcTextOutput(int fd);
  ~PcTextOutput();
  PcTextOutput(const PcTextOutput&) = delete;
  PcTextOutput& operator=(const PcTextOutput&) = delete;

  void Write(std::string_view pcText);
  // Writes what is held. A CR that may yet be followed by LF stays held.
  void Flush();
  // Writes everything, a held CR included (at the end of the run).
  void Finish();
  int Fd() const { return fd_; }
  // The errno of the first write that failed (0: none). After a failure
  // nothing more is written: the reader went away or the disk is full.
  int Failure() const { return failure_; }

 private:
  void Emit(std::string_view bytes);

  int fd_;
  std::string buffer_;
  bool pendingCr_ = false;
  int failure_ = 0;
};

}  // namespace tl
