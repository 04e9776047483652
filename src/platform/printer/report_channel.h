// The report channel: the program's own buffered channel to printer port
// LPT1. Characters wait in a 128-byte buffer and are sent one by one when the
// buffer is full and at the end of every write; sending stops at the first
// character the printer does not take, the rest of the buffer is dropped and
// the write fails with 159 (out of paper) or 160 (other fault).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/files/errors.h"

namespace tl {

class PrinterPort;

class ReportChannel {
 public:
  static constexpr size_t kBufferSize = 128;

  explicit ReportChannel(PrinterPort& port) : port_(port) {}
  // One write statement: the bytes, then the buffer is sent. A failure is
  // thrown at `where`.
  void Write(std::string_view bytes, Location where);
  void WriteLine(std::string_view bytes, Location where);  // bytes, CR LF
  // Main keys P and Q: close (sending what waits) and open again, empty.
  void CloseAndReopen(Location where);
  size_t Waiting() const { return buffer_.size(); }

 private:
  // Sends the waiting characters; a failure (159, 160) is thrown at the
  // write whose characters the printer did not take.
  void Output(Location where);

  PrinterPort& port_;
  std::string buffer_;
};

}  // namespace tl
