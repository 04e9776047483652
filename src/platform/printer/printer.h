// The printer port LPT1: a file (--printer) opened at start-up, created if
// missing and appended to. Both printer channels of the program write raw
// bytes to it in the order written, and each write reaches the file at once,
// so the file always holds everything printed. Inside a batch run the bytes
// may be gathered (Gathering) and written in larger pieces: at 256 KiB, when
// gathering ends, and at every Flush (the program flushes before each wait
// for input and at every ending). A write that fails for lack of space or
// at the file-size limit is "out of paper" (159), any other failure a device
// fault (160), a reader of a pipe that went away included. A write that
// has to wait (a pipe whose reader is slow or stopped) waits for Ctrl-Break
// too: the bytes not written are dropped and the run halts with 255.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/files/errors.h"
#include "platform/files/files.h"

namespace tl {

class PrinterPort {
 public:
  explicit PrinterPort(std::string path) : path_(std::move(path)) {}
  ~PrinterPort();
  PrinterPort(const PrinterPort&) = delete;
  PrinterPort& operator=(const PrinterPort&) = delete;

  // Opens (creates, appends). Returns 0 or the DOS code of the failure (5
  // for a read-only file).
  uint16_t Open();
  // Writes bytes (or gathers them); returns 0, 159 or 160. `where` is the
  // program's write statement; FailedAt() names the one whose bytes failed.
  // Ctrl-Break while the write waits throws Halt 255.
  uint16_t Write(std::string_view bytes, Location where = {});
  // Writes what is gathered; returns 0, 159, 160, or 255 when Ctrl-Break
  // (already requested, or while it waits) ended a write that had to wait.
  uint16_t Flush();
  // Flush, with a failure thrown as RunError at the write that failed (and
  // Ctrl-Break as Halt 255).
  void WriteOut();
  // Called about ten times a second while a write waits (the window takes
  // its events, Ctrl-Break among them).
  void SetWaitAction(std::function<void()> action) { waitAction_ = std::move(action); }
  // While silenced, what is written is dropped (a resumed session's replay,
  // whose printing the printer already has).
  void SetSilenced(bool silenced) { silenced_ = silenced; }
  // The write statement whose bytes the last failure could not write.
  Location FailedAt() const { return failedAt_; }
  const std::string& Path() const { return path_; }
  // The file the port writes to (nullptr until it is open), and how many
  // times bytes were written to it: what keeps files in memory sees from
  // these whether the printer may have changed one of them.
  const FileIdentity* File() const { return fd_ >= 0 ? &file_ : nullptr; }
  uint64_t Writes() const { return writes_; }

  // While one lives, writes are gathered (they are written at the next
  // Flush, which the program makes before each wait and at each ending).
  class Gathering {
   public:
    explicit Gathering(PrinterPort& port) : port_(port) { ++port_.gathering_; }
    ~Gathering() { --port_.gathering_; }
    Gathering(const Gathering&) = delete;
    Gathering& operator=(const Gathering&) = delete;

   private:
    PrinterPort& port_;
  };

 private:
  // Waits until the port takes bytes; false on Ctrl-Break.
  bool WaitUntilWritable();
  uint16_t HaltOnBreak(uint16_t code);

  std::string path_;
  int fd_ = -1;
  bool silenced_ = false;
  std::function<void()> waitAction_;
  FileIdentity file_;
  uint64_t writes_ = 0;
  std::string pending_;
  Location pendingFrom_{}, failedAt_{};
  int gathering_ = 0;
};

}  // namespace tl
