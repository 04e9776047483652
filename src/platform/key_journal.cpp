/*
 * Keeps a session's keys on disk and works out which of them a later session replays.
 * JournalDisplay::ReadKey draws on the replay list until it is used up, then on the inner display,
 * and both kinds of key go through the same encoder and write. Losing the journal does not stop
 * the keys.
 */
#include "platform/key_journal.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include "platform/files.h"
#include "platform/keys.h"

namespace tl {

std::vector<int> KeysToResume(std::string_view journal) {
  std::vector<int> keys = ScriptKeyDecoder::DecodeAll(journal);
  // Where each line starts: after each Enter (a scan code is never one).
  size_t lastStart = 0, previousStart = 0;
  // For A, Enter, B, C the last line starts at 2 and two keys remain. For A, Enter, B, Enter it
  // starts at 4, the very end, so the previous start, 2, is the cut. Without an Enter nothing
  // remains.
  for (size_t i = 0; i < keys.size(); ++i) {
    if (keys[i] == 0) {
      ++i;
      continue;
    }
    if (keys[i] == key::kEnter) {
      previousStart = lastStart;
      lastStart = i + 1;
    }
  }
  keys.resize(lastStart == keys.size() ? previousStart : lastStart);
  return keys;
}

JournalDisplay::JournalDisplay(std::unique_ptr<Display> inner, int journalFd, std::vector<int> replay)
    : inner_(std::move(inner)), fd_(journalFd), replay_(std::move(replay)) {}

JournalDisplay::~JournalDisplay() {
  if (fd_ >= 0) ::close(fd_);
}

int JournalDisplay::ReadKey() {
  int k;
  if (replayed_ < replay_.size()) {
    k = replay_[replayed_++];
    if (replayed_ == replay_.size())
      inner_->Notice("previous session replayed (" + std::to_string(replay_.size()) + " keys); the keyboard is yours");
  } else {
    k = inner_->ReadKey();
  }
  // A negative result is passed on without being journaled.
  if (k < 0 || fd_ < 0) return k;
  // Written at once, so that whatever ends the run finds every key kept.
  const std::string bytes = encoder_.Encode(k);
  for (size_t done = 0; done < bytes.size();) {
    ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {  // the journal is lost, the session is not
      // The reason is taken from errno before close, which may change it.
      inner_->Notice("the journal of keys stopped: " + std::string(FileFailureReason(DosCodeForErrno(errno, ""))));
      ::close(fd_);
      // With -1 later keys skip the journal and the destructor does not close the descriptor
      // again.
      fd_ = -1;
      break;
    }
    done += static_cast<size_t>(n);
  }
  return k;
}

int CreateJournal(const std::string& path, std::string* error) {
  // O_TRUNC empties an existing file, so a journal to be resumed from the same path must be read
  // before this call.
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) *error = path + ": " + std::string(FileFailureReason(DosCodeForErrno(errno, path)));
  return fd;
}

bool ReadJournal(const std::string& path, std::string* bytes, std::string* error) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    *error = path + ": " + std::string(FileFailureReason(DosCodeForErrno(errno, path)));
    return false;
  }
  char buf[65536];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      *error = path + ": cannot be read";
      ::close(fd);
      return false;
    }
    if (n == 0) break;
    // Appends to what the caller passed in; after a read error the part already read stays there.
    bytes->append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  return true;
}

}  // namespace tl
