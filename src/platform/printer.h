// The printer port LPT1: a file (--printer) opened at start-up, created if
// missing and appended to. Both printer channels of the program write raw
// bytes to it in the order written. A write that fails for lack of space is
// "out of paper" (159), any other failure a device fault (160).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace tl {

class PrinterPort {
 public:
  explicit PrinterPort(std::string path) : path_(std::move(path)) {}
  ~PrinterPort();
  PrinterPort(const PrinterPort&) = delete;
  PrinterPort& operator=(const PrinterPort&) = delete;

  // Opens (creates, appends). Returns 0 or the DOS code of the failure.
  uint16_t Open();
  // Queues bytes; returns 0, 159 or 160. Bytes may be held in memory and
  // are written at the latest by Flush.
  uint16_t Write(std::string_view bytes);
  // Writes what is held; returns 0, 159 or 160.
  uint16_t Flush();
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
  int fd_ = -1;
  std::string pending_;
};

}  // namespace tl
