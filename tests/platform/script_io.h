// A script display over temporary files: input bytes given as a string,
// output read back as a string.
#pragma once
#include <cstdio>
#include <memory>
#include <string>
#include <unistd.h>

#include "platform/displays/script_display.h"

namespace tl::testing {

class ScriptIo {
 public:
  explicit ScriptIo(const std::string& input) : in_(std::tmpfile()), out_(std::tmpfile()) {
    std::fwrite(input.data(), 1, input.size(), in_);
    std::fflush(in_);
    std::rewind(in_);
    display_ = std::make_unique<ScriptDisplay>(fileno(in_), fileno(out_));
  }
  ~ScriptIo() {
    display_.reset();
    std::fclose(in_);
    std::fclose(out_);
  }
  ScriptDisplay& Display() { return *display_; }
  // Everything written so far (the display flushed completely first).
  std::string Output() {
    display_->Flush();
    std::string s;
    char buf[4096];
    off_t at = 0;
    for (;;) {
      ssize_t n = pread(fileno(out_), buf, sizeof buf, at);
      if (n <= 0) break;
      s.append(buf, static_cast<size_t>(n));
      at += n;
    }
    return s;
  }

 private:
  std::FILE* in_;
  std::FILE* out_;
  std::unique_ptr<ScriptDisplay> display_;
};

}  // namespace tl::testing
