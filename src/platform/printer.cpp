#include "platform/printer.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/files.h"

namespace tl {
namespace {
constexpr size_t kHoldLimit = 256 * 1024;  // gathered bytes before they are written
}

PrinterPort::~PrinterPort() {
  Flush();
  if (fd_ >= 0) ::close(fd_);
}

uint16_t PrinterPort::Open() {
  if (fd_ >= 0) return 0;
  // Without blocking: a pipe that no one reads is a printer that is not
  // there (device fault), never a start-up that waits for ever. Writes then
  // block as on any file.
  fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0666);
  if (fd_ < 0) {
    if (errno == ENXIO) return kDeviceFault;
    return path_.empty() ? uint16_t{kFileNotFound} : DosCodeForErrno(errno, path_);
  }
  ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
  struct stat st;
  if (::fstat(fd_, &st) == 0)
    file_ = {static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)};
  return 0;
}

uint16_t PrinterPort::Write(std::string_view bytes, Location where) {
  if (pending_.empty()) pendingFrom_ = where;
  pending_.append(bytes);
  return gathering_ > 0 && pending_.size() <= kHoldLimit ? 0 : Flush();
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
  if (uint16_t code = Flush()) throw RunError{code, failedAt_};
}

}  // namespace tl
