/*
 * Translates PC text into a UTF-8 buffer, written out when a Write leaves it at 64 KiB or more, on
 * Flush, or on Finish. Open streams register in a process-wide list that an exit handler walks to
 * finish them.
 */
#include "platform/console/pc_text_output.h"

#include <cerrno>
#include <unistd.h>

#include "base/cp437.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace tl {
namespace {

constexpr size_t kFlushAt = 1 << 16;

std::vector<PcTextOutput*>& Live() {
  // Never deleted, so the list outlives static destruction and stays usable by the exit handler
  // and late destructors.
  static auto* live = new std::vector<PcTextOutput*>;
  return *live;
}

extern "C" void FinishAllAtExit() {
  for (PcTextOutput* o : Live()) o->Finish();
}

}  // namespace

PcTextOutput::PcTextOutput(int fd) : fd_(fd) {
  static bool registered = (std::atexit(FinishAllAtExit), true);
  (void)registered;
  Live().push_back(this);
}

PcTextOutput::~PcTextOutput() {
  Finish();
  auto& live = Live();
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

void PcTextOutput::Write(std::string_view pcText) {
  for (char ch : pcText) {
    auto b = static_cast<uint8_t>(ch);
    // The held CR survives between calls: CR, CR, LF gives "\r\n", since the second CR releases
    // the first.
    if (pendingCr_) {
      pendingCr_ = false;
      if (b == 10) {
        buffer_.push_back('\n');
        continue;
      }
      buffer_.push_back('\r');
    }
    if (b == 13) pendingCr_ = true;
    else if (b == 7 || b == 8 || b == 10) buffer_.push_back(ch);
    else AppendUtf8(buffer_, Cp437ToUnicode(b));
  }
  if (buffer_.size() >= kFlushAt) Flush();
}

void PcTextOutput::Emit(std::string_view bytes) {
  while (!bytes.empty() && failure_ == 0) {
    ssize_t n = ::write(fd_, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A zero return sets no errno, so ENOSPC stands in.
      failure_ = n == 0 ? ENOSPC : errno;  // nothing more can be shown
      return;
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
}

void PcTextOutput::Flush() {
  if (buffer_.empty()) return;
  Emit(buffer_);
  // Cleared even after a failure, so unwritable text does not pile up.
  buffer_.clear();
}

void PcTextOutput::Finish() {
  if (pendingCr_) {
    buffer_.push_back('\r');
    pendingCr_ = false;
  }
  Flush();
}

}  // namespace tl
