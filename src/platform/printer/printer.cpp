#include "platform/printer/printer.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/console/break_signal.h"
#include "platform/files/files.h"

namespace tl {
namespace {
constexpr size_t kHoldLimit = 256 * 1024;  // gathered bytes before they are written
constexpr int kWaitSliceMs = 100;          // how often a blocked write looks for Ctrl-Break
}

PrinterPort::~PrinterPort() {
  Flush();
  if (fd_ >= 0) ::close(fd_);
}

uint16_t PrinterPort::Open() {
  if (fd_ >= 0) return 0;
  // Without blocking: a pipe that no one reads is a printer that is not
  // there (device fault), never a start-up that waits for ever. The port
  // stays non-blocking: a write that has to wait waits in Flush, where
  // Ctrl-Break reaches it.
  fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0666);
  if (fd_ < 0) {
    if (errno == ENXIO) return kDeviceFault;
    return path_.empty() ? uint16_t{kFileNotFound} : DosCodeForErrno(errno, path_);
  }
  struct stat st;
  if (::fstat(fd_, &st) == 0) {
    // A read-only file is refused as a store would refuse it, also where
    // the permissions would let the write through (root).
    if (S_ISREG(st.st_mode) && (st.st_mode & 0222) == 0) {
      ::close(fd_);
      fd_ = -1;
      return kAccessDenied;
    }
    file_ = {static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)};
  }
  return 0;
}

uint16_t PrinterPort::Write(std::string_view bytes, Location where) {
  if (silenced_) return 0;
  if (pending_.empty()) pendingFrom_ = where;
  pending_.append(bytes);
  return gathering_ > 0 && pending_.size() <= kHoldLimit ? 0 : HaltOnBreak(Flush());
}

uint16_t PrinterPort::HaltOnBreak(uint16_t code) {
  if (code != kCtrlBreak) return code;
  TakeBreak();
  throw Halt{kCtrlBreak};
}

bool PrinterPort::WaitUntilWritable() {
  for (;;) {
    if (BreakRequested()) return false;
    pollfd p{fd_, POLLOUT, 0};
    int n = ::poll(&p, 1, kWaitSliceMs);
    if (n < 0 && errno != EINTR) return true;  // the write that follows tells what is wrong
    if (BreakRequested()) return false;
    if (n > 0) return true;
    if (waitAction_) waitAction_();
  }
}

uint16_t PrinterPort::Flush() {
  if (pending_.empty()) return 0;
  failedAt_ = pendingFrom_;
  if (fd_ < 0) {
    pending_.clear();
    return kDeviceFault;
  }
  std::string_view rest(pending_);
  uint16_t result = 0;
  while (!rest.empty()) {
    ssize_t n = ::write(fd_, rest.data(), rest.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      if (WaitUntilWritable()) continue;
      result = kCtrlBreak;  // what was not written is lost: the run ends
      break;
    }
    if (n <= 0) {
      const bool full = n == 0 || errno == ENOSPC || errno == EDQUOT || errno == EFBIG;
      result = full ? kOutOfPaper : kDeviceFault;
      break;
    }
    rest.remove_prefix(static_cast<size_t>(n));
  }
  pending_.clear();  // what the printer did not take is lost, as on paper
  ++writes_;
  return result;
}

void PrinterPort::WriteOut() {
  if (uint16_t code = HaltOnBreak(Flush())) throw RunError{code, failedAt_};
}

}  // namespace tl
