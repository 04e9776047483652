// A progress line on standard error, rewritten in place: shown only when
// standard error is a terminal, so logs and pipes get none of it.
#pragma once
#include <string>

namespace tl {

class ProgressLine {
 public:
  ProgressLine();
  ~ProgressLine();  // ends a line that was shown
  bool Shown() const { return terminal_; }
  void Show(const std::string& text);
  void End();

 private:
  bool terminal_ = false;
  bool open_ = false;
};

}  // namespace tl
