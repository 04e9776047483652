/*
 * Keeps one line on standard error up to date; open_ notes that it still lacks its newline, so
 * repeated End calls write just one.
 */
#include "platform/displays/progress_line.h"

#include <unistd.h>

#include <cstdio>

namespace tl {

ProgressLine::ProgressLine() : terminal_(isatty(STDERR_FILENO) == 1) {}

ProgressLine::~ProgressLine() { End(); }

void ProgressLine::Show(const std::string& text) {
  if (!terminal_) return;
  // Goes back to the line's start and, after the text, erases what a longer earlier text left.
  std::fprintf(stderr, "\r%s\033[K", text.c_str());
  std::fflush(stderr);
  open_ = true;
}

void ProgressLine::End() {
  if (!open_) return;
  std::fputc('\n', stderr);
  open_ = false;
}

}  // namespace tl
