#include "platform/console/key_journal.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/files/files.h"
#include "platform/console/keys.h"

namespace tl {

void ResumeCut::Feed(std::string_view bytes) {
  for (char ch : bytes) {
    const auto b = static_cast<uint8_t>(ch);
    ++fed_;
    if (afterZero_) {  // a scan code, whatever its value
      afterZero_ = false;
      continue;
    }
    const bool lfOfCrLf = afterCr_ && b == 10;
    afterCr_ = b == 13;
    afterZero_ = b == 0;
    if (lfOfCrLf) {
      lastStart_ = fed_;  // the same Enter, one byte longer
    } else if (b == 10 || b == 13) {
      previousStart_ = lastStart_;
      lastStart_ = fed_;
    }
  }
}

size_t ResumeLength(std::string_view journal) {
  ResumeCut cut;
  cut.Feed(journal);
  return cut.Length();
}

JournalDisplay::JournalDisplay(std::unique_ptr<Display> inner, int journalFd, std::string replay,
                               std::function<void()> replayed, std::string ofReplay)
    : inner_(std::move(inner)),
      fd_(journalFd),
      replay_(std::move(replay)),
      replaying_(!replay_.empty()),
      replayed_(std::move(replayed)),
      ofReplay_(std::move(ofReplay)) {}

JournalDisplay::~JournalDisplay() {
  if (fd_ >= 0) ::close(fd_);
}

int JournalDisplay::NextReplayed() {
  while (taken_ == decoded_.size()) {
    decoded_.clear();
    taken_ = 0;
    if (fed_ == replay_.size()) {
      if (replaying_) decoder_.Flush(decoded_);
      replaying_ = false;
      if (decoded_.empty()) return -1;
      break;
    }
    decoder_.Feed(static_cast<uint8_t>(replay_[fed_++]), decoded_);
  }
  ++keysReplayed_;
  return decoded_[taken_++];
}

int JournalDisplay::ReadKey() {
  int k = -1;
  if (replaying_ || taken_ < decoded_.size()) k = NextReplayed();
  if (k < 0) {
    if (keysReplayed_ > 0 && !replay_.empty()) {
      // The keyboard takes over: the replayed bytes are freed.
      std::string().swap(replay_);
      if (replayed_) replayed_();
      inner_->Notice("previous session replayed (" + std::to_string(keysReplayed_) + " keys" + ofReplay_ +
                     "); the keyboard is yours");
    }
    k = inner_->ReadKey();
  }
  if (k < 0 || fd_ < 0) return k;
  // Written at once, so that whatever ends the run finds every key kept.
  const std::string bytes = encoder_.Encode(k);
  for (size_t done = 0; done < bytes.size();) {
    ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {  // the journal is lost, the session is not
      inner_->Notice("the journal of keys stopped: " + std::string(FileFailureReason(DosCodeForErrno(errno, ""))));
      ::close(fd_);
      fd_ = -1;
      break;
    }
    done += static_cast<size_t>(n);
  }
  if (fd_ >= 0) ++keysKept_;
  return k;
}

namespace {

std::string Failure(const std::string& path, std::string_view reason) { return path + ": " + std::string(reason); }

std::string OpenFailure(const std::string& path, int err) {
  if (err == ENXIO) return Failure(path, "not an ordinary file");  // a FIFO no one reads
  return Failure(path, FileFailureReason(DosCodeForErrno(err, path)));
}

// Takes the journal's advisory lock (shared to read, exclusive to write)
// without waiting; false when another session holds it.
bool Lock(int fd, bool exclusive) {
  for (;;) {
    if (::flock(fd, (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) == 0) return true;
    if (errno != EINTR) return errno != EWOULDBLOCK;  // a file system without locks: no one else to meet
  }
}

// True when `path` names the file `st` describes.
bool IsFile(const std::string& path, const struct stat& st) {
  struct stat other;
  return !path.empty() && ::stat(path.c_str(), &other) == 0 && other.st_dev == st.st_dev && other.st_ino == st.st_ino;
}

constexpr std::string_view kInUse = "in use by another session of the program";

}  // namespace

int OpenJournal(const std::string& path, const std::string& printerPath, std::string* error) {
  // Without blocking and without truncating: what the file is has to be
  // known before a byte of it changes.
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
  if (fd < 0) {
    *error = OpenFailure(path, errno);
    return -1;
  }
  struct stat st;
  std::string_view refusal;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) refusal = "not an ordinary file";
  // Whoever may write anyway (root) still leaves a read-only file alone.
  else if ((st.st_mode & 0222) == 0) refusal = "read-only";
  else if (IsFile(printerPath, st)) refusal = "the printer's file";
  else if (!Lock(fd, true)) refusal = kInUse;
  if (refusal.empty() && ::ftruncate(fd, 0) != 0) refusal = FileFailureReason(DosCodeForErrno(errno, path));
  if (!refusal.empty()) {
    ::close(fd);
    *error = Failure(path, refusal);
    return -1;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

bool ReadJournalToResume(const std::string& path, const std::string& printerPath, std::string* bytes,
                         std::string* error) {
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    *error = OpenFailure(path, errno);
    return false;
  }
  struct stat st;
  std::string_view refusal;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) refusal = "not an ordinary file";
  else if (IsFile(printerPath, st)) refusal = "the printer's file";
  else if (!Lock(fd, false)) refusal = kInUse;
  // Twice over the file: once to find where the replay ends, once to read
  // that much, so that a long journal costs no more memory than its replay.
  ResumeCut cut;
  char buf[65536];
  for (int pass = 0; refusal.empty() && pass < 2; ++pass) {
    const size_t want = pass == 0 ? SIZE_MAX : cut.Length();
    if (pass == 1) bytes->reserve(want);
    for (off_t at = 0; refusal.empty() && (pass == 0 || bytes->size() < want);) {
      const size_t ask = pass == 0 ? sizeof buf : std::min(sizeof buf, want - bytes->size());
      ssize_t n = ::pread(fd, buf, ask, at);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) refusal = "cannot be read";
      if (n <= 0) break;
      at += n;
      if (pass == 0) cut.Feed(std::string_view(buf, static_cast<size_t>(n)));
      else bytes->append(buf, static_cast<size_t>(n));
    }
  }
  ::close(fd);
  if (!refusal.empty()) {
    bytes->clear();
    *error = Failure(path, refusal);
    return false;
  }
  return true;
}

}  // namespace tl
