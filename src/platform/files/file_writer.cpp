/*
 * Writes files through a temporary beside the target, which takes the target's name only once its
 * bytes are complete. A FileWriter goes from Open through Write to Finish and Place (Commit does
 * both); the first failed write is kept and reported at the end. Files written together also get a
 * record of their temporaries, sizes and checksums, made and settled under a folder lock, from
 * which a later run completes or removes them. The writers share a table of live temporaries with
 * RemoveLiveTemporaries, and a set of folders already tidied.
 */
#include "platform/files/file_writer.h"

#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>  // sigset_t: the signals held off while files take their places
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

namespace tl {
namespace {

constexpr int kMaxLinkHops = 40;

// "a/b.dat" gives "a", "/b.dat" gives "/", and a bare "b.dat" gives "", which Join turns back into
// a bare name and the folder functions read as ".".
std::string DirectoryOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return "";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string BaseOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string Join(const std::string& dir, const std::string& name) {
  if (dir.empty()) return name;
  return dir.back() == '/' ? dir + name : dir + "/" + name;
}

// Makes the path independent of the current folder, but resolves neither links nor ".."; when the
// current folder cannot be told, the path comes back unchanged.
std::string Absolute(const std::string& path) {
  if (!path.empty() && path[0] == '/') return path;
  char cwd[4096];
  if (!::getcwd(cwd, sizeof cwd)) return path;
  return Join(cwd, path);
}

void Set(WriteProblem* problem, int err, std::string reason) {
  if (problem) *problem = {err, std::move(reason)};
}

void SetErrno(WriteProblem* problem, int err) { Set(problem, err, std::strerror(err)); }

// True for an empty string too, so WriteTargetOf may call back() on whatever passes this test.
bool IsBlank(const std::string& s) {
  for (char c : s)
    if (c != ' ' && c != '\t') return false;
  return true;
}

// ---- live temporaries, removed on the signals that end a tool ---------------

constexpr int kSlots = 32;
constexpr size_t kSlotPath = 4096;
// Fixed storage, so that the removal on a signal needs neither allocation nor a writer's own
// strings.
char slotPaths[kSlots][kSlotPath];
std::atomic<bool> slotUsed[kSlots];
std::mutex slotMutex;

// Returns -1 when the path is too long or all slots are taken; the write then goes on, but a
// signal will not remove that temporary.
int TakeSlot(const std::string& path) {
  if (path.size() >= kSlotPath) return -1;
  std::lock_guard<std::mutex> hold(slotMutex);
  for (int i = 0; i < kSlots; ++i) {
    if (slotUsed[i].load()) continue;
    std::memcpy(slotPaths[i], path.c_str(), path.size() + 1);
    // Set after the path is copied: whoever sees the flag finds a complete path in the slot.
    slotUsed[i].store(true);
    return i;
  }
  return -1;
}

void FreeSlot(int slot) {
  if (slot >= 0) slotUsed[slot].store(false);
}

// Holds back the signals that end a tool while a temporary is made and
// taken into a slot, so that none can end the run between the two and
// leave the temporary unknown to the handler.
class SignalsHeld {
 public:
  SignalsHeld() {
    sigset_t set;
    sigemptyset(&set);
    for (int sig : {SIGTERM, SIGHUP, SIGINT}) sigaddset(&set, sig);
    pthread_sigmask(SIG_BLOCK, &set, &old_);
  }
  // Puts back the mask found before, not an empty one, so signals the caller had already blocked
  // stay blocked.
  ~SignalsHeld() { pthread_sigmask(SIG_SETMASK, &old_, nullptr); }
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;

 private:
  sigset_t old_;
};

// ---- the folder's lock and its tidying -----------------------------------------

// An advisory lock on a folder, held while files written together take
// their places and while a folder is tidied.
class FolderLock {
 public:
  // Waits until the lock is free, starting again when a signal interrupts the wait. A folder that
  // cannot be opened gives no lock, and the caller goes on without it. Each object opens the
  // folder anew, so a second one on the same folder in one thread would wait for the first for
  // ever.
  explicit FolderLock(const std::string& dir)
      : fd_(::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    if (fd_ >= 0)
      while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
      }
  }
  ~FolderLock() {
    if (fd_ >= 0) ::close(fd_);
  }
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

 private:
  int fd_;
};

// Starts with ".tl" as the temporaries do, so TidyFolder finds both by three characters; the "-"
// where a process id would begin tells them apart.
constexpr const char kRecordPrefix[] = ".tl-together-";
constexpr const char kRecordHeader[] = "tessaloom files written together\n";

// FNV-1a in 64 bits, used both for the contents of files and for the name of a record. It detects
// a cut or changed file; passing an earlier result as `h` continues the sum.
uint64_t Checksum(const uint8_t* p, size_t n, uint64_t h = 14695981039346656037ull) {
  for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
  return h;
}

std::string Hex(uint64_t v) {
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
  return buf;
}

}  // namespace

// "out/mean.dat" and "out/MEAN.cov" both reduce to "MEAN" and so share one record in "out". Only
// the last extension goes ("a.b.c" becomes "A.B"), and a leading dot does not count as one. Only
// the letters a to z are raised.
std::string PendingRecordFor(const std::string& path) {
  std::string stem = BaseOf(path);
  if (size_t dot = stem.find_last_of('.'); dot != std::string::npos && dot > 0) stem.resize(dot);
  for (char& c : stem)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return Join(DirectoryOf(path), kRecordPrefix +
                                     Hex(Checksum(reinterpret_cast<const uint8_t*>(stem.data()), stem.size())));
}

namespace {

// Reads at most `limit` bytes of the ordinary file at `path` into *bytes,
// never waiting on a FIFO or device. -1 when it cannot be opened (errno
// tells), 0 when it is no ordinary file (`*dir`: a folder), 1 when read;
// -2 when a read failed (errno tells).
int ReadRegular(const std::string& path, int flags, size_t limit, std::string* bytes, bool* dir = nullptr) {
  bytes->clear();
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | flags);
  if (fd < 0) return -1;
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    if (dir) *dir = S_ISDIR(st.st_mode);
    ::close(fd);
    return 0;
  }
  char buf[65536];
  // A file longer than `limit` is cut there without an error, and the result is still 1.
  while (bytes->size() < limit) {
    ssize_t n = ::read(fd, buf, std::min(sizeof buf, limit - bytes->size()));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      // close may change errno, which the caller reads for the reason, so it is saved across the
      // call.
      const int err = errno;
      ::close(fd);
      errno = err;
      return -2;
    }
    if (n == 0) break;
    bytes->append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  return 1;
}

// A temporary or a record: never through a link, and small.
constexpr size_t kRecordLimit = size_t{1} << 30;

bool ReadSmallFile(const std::string& path, std::string* text) {
  return ReadRegular(path, O_NOFOLLOW, kRecordLimit, text) == 1;
}

// Size and checksum of the ordinary file at `path`; false when it is none.
bool Measure(const std::string& path, uint64_t* size, uint64_t* sum) {
  std::string bytes;
  if (!ReadSmallFile(path, &bytes)) return false;
  *size = bytes.size();
  *sum = Checksum(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  return true;
}

// One file of a record: the size and checksum its contents must have, and the absolute paths it
// moves between.
struct RecordEntry {
  uint64_t size = 0, sum = 0;
  std::string temp, target;
};

// Three lines an entry, for instance "12 " and sixteen hex digits, then the temporary, then the
// target.
std::string FormatRecord(const std::vector<RecordEntry>& entries) {
  std::string text = kRecordHeader;
  for (const RecordEntry& e : entries)
    text += std::to_string(e.size) + " " + Hex(e.sum) + "\n" + e.temp + "\n" + e.target + "\n";
  return text;
}

// A record whose last line lacks its newline is refused as cut short. Entries read before the bad
// line stay in *entries, and SettleRecord uses them to remove their temporaries.
bool ParseRecord(const std::string& text, std::vector<RecordEntry>* entries) {
  if (text.compare(0, sizeof kRecordHeader - 1, kRecordHeader) != 0) return false;
  size_t at = sizeof kRecordHeader - 1;
  auto line = [&](std::string* out) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) return false;
    *out = text.substr(at, end - at);
    at = end + 1;
    return true;
  };
  while (at < text.size()) {
    std::string head;
    RecordEntry e;
    if (!line(&head) || !line(&e.temp) || !line(&e.target)) return false;
    unsigned long long size = 0, sum = 0;
    if (std::sscanf(head.c_str(), "%llu %llx", &size, &sum) != 2) return false;
    e.size = size;
    e.sum = sum;
    entries->push_back(std::move(e));
  }
  return !entries->empty();
}

// Errors meaning that this user may not alter the folder, as opposed to a file that is simply
// gone.
bool CannotChange(int err) { return err == EACCES || err == EPERM || err == EROFS; }

// With the folder locked: completes the files a record names when every one
// is whole (its temporary, or the target already put in place), else
// removes their temporaries; then the record.
PendingFiles SettleRecord(const std::string& record) {
  std::string text;
  std::vector<RecordEntry> entries;
  bool readable = ReadSmallFile(record, &text);
  // No record, or one that its owner removed while this run waited for the lock.
  if (!readable && errno == ENOENT) return PendingFiles::kNone;
  bool whole = readable && ParseRecord(text, &entries);
  std::vector<bool> placed(entries.size(), false);
  for (size_t i = 0; whole && i < entries.size(); ++i) {
    uint64_t size = 0, sum = 0;
    if (Measure(entries[i].temp, &size, &sum) && size == entries[i].size && sum == entries[i].sum) continue;
    // The temporary is missing or not whole, so the file counts only if its target already has the
    // recorded contents. Example: a run ended after the first of two renames; entry 0 is found at
    // its target, entry 1 in its temporary, and only entry 1 is renamed below.
    placed[i] = true;
    whole = Measure(entries[i].target, &size, &sum) && size == entries[i].size && sum == entries[i].sum;
  }
  for (size_t i = 0; i < entries.size(); ++i) {
    if (placed[i] && whole) continue;
    const int failed = whole ? ::rename(entries[i].temp.c_str(), entries[i].target.c_str())
                             : ::unlink(entries[i].temp.c_str());
    // Other failures are passed over, such as removing a temporary that is already gone. Here the
    // record stays, so a run with the rights can still settle it.
    if (failed != 0 && CannotChange(errno)) return PendingFiles::kLeftAsIs;
  }
  // The record goes last: if this run ends earlier, the next one finds it and settles again.
  if (::unlink(record.c_str()) != 0 && CannotChange(errno)) return PendingFiles::kLeftAsIs;
  return whole ? PendingFiles::kCompleted : PendingFiles::kUndone;
}

// The process id in a temporary's name ".tl<pid>-XXXXXX", or 0.
pid_t TemporaryOwner(const char* name) {
  if (std::strncmp(name, ".tl", 3) != 0) return 0;
  const char* p = name + 3;
  long pid = 0;
  while (*p >= '0' && *p <= '9' && pid < (1L << 31)) pid = pid * 10 + (*p++ - '0');
  if (p == name + 3 || *p != '-' || std::strlen(p + 1) != 6) return 0;
  return static_cast<pid_t>(pid);
}

// A temporary whose writer has ended: its process is gone and nothing holds
// its lock (a process of another namespace with the same number would).
bool LeftByDeadWriter(const std::string& path, pid_t owner) {
  if (owner == ::getpid()) return false;
  // Signal 0 only asks whether the process exists; EPERM means that it does, under another user.
  if (::kill(owner, 0) == 0 || errno == EPERM) return false;
  int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  // The lock is tried without waiting: getting it shows that no writer holds it, and the close
  // gives it up again. Whenever a check fails, the file is kept.
  bool dead = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
  ::close(fd);
  return dead;
}

std::mutex tidiedMutex;
std::set<std::string> tidied;

// The folder is marked before it is tidied, and tidiedMutex is released first, since TidyFolder
// may wait long for the folder's lock. Absolute makes "" and the full name of the current folder
// one entry.
void TidyOnce(const std::string& dir) {
  {
    std::lock_guard<std::mutex> hold(tidiedMutex);
    if (!tidied.insert(Absolute(dir.empty() ? "." : dir)).second) return;
  }
  TidyFolder(dir);
}

// The umask can be read only by setting it, so it is put back at once. A umask of 022 gives 0644.
mode_t NewFileMode() {
  mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

}  // namespace

bool WriteTargetOf(const std::string& path, std::string* target, WriteProblem* problem) {
  if (IsBlank(path) || path.back() == '/') {
    Set(problem, EINVAL, "empty name");
    return false;
  }
  if (path.find('\0') != std::string::npos) {
    Set(problem, EINVAL, "a name holding a NUL byte");
    return false;
  }
  std::string at = path;
  for (int hops = 0;; ++hops) {
    struct stat st;
    // lstat looks at the link itself, so that each hop is followed and counted here. A link to a
    // missing file ends at ENOENT with the missing name as target, and the write creates that
    // file.
    if (::lstat(at.c_str(), &st) != 0) {
      if (errno != ENOENT) {
        SetErrno(problem, errno);
        return false;
      }
      *target = at;  // a new file
      return true;
    }
    if (S_ISLNK(st.st_mode)) {
      // Forty links are followed; the forty-first is refused.
      if (hops >= kMaxLinkHops) {
        Set(problem, ELOOP, "a loop of symbolic links");
        return false;
      }
      // Some file systems report size 0 for a link, hence the 255. The extra byte shows a link
      // that grew since lstat: a filled buffer may hold a cut name and is refused.
      std::vector<char> buf(static_cast<size_t>(st.st_size > 0 ? st.st_size : 255) + 1);
      ssize_t n = ::readlink(at.c_str(), buf.data(), buf.size());
      if (n <= 0 || static_cast<size_t>(n) >= buf.size()) {
        SetErrno(problem, n < 0 ? errno : EIO);
        return false;
      }
      std::string link(buf.data(), static_cast<size_t>(n));
      // A relative link counts from the folder of the link: "data/cur" pointing to "run2.dat"
      // gives "data/run2.dat".
      at = link[0] == '/' ? link : Join(DirectoryOf(at), link);
      continue;
    }
    const char* kind = S_ISDIR(st.st_mode)                          ? "is a folder"
                       : S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode) ? "is a device"
                       : S_ISFIFO(st.st_mode)                       ? "is a FIFO"
                       : S_ISSOCK(st.st_mode)                       ? "is a socket"
                       : !S_ISREG(st.st_mode)                       ? "is not an ordinary file"
                                                                    : nullptr;
    if (kind) {
      Set(problem, S_ISDIR(st.st_mode) ? EISDIR : EPERM, std::string(kind) + ", not replaced");
      return false;
    }
    // A rename asks for write permission on the folder only, so without this test a read-only file
    // would be replaced.
    if ((st.st_mode & S_IWUSR) == 0) {
      Set(problem, EACCES, "is read-only, not replaced");
      return false;
    }
    *target = at;
    return true;
  }
}

// Compares device and inode, so two hard links to one file count as the same; false when either
// name cannot be looked up.
bool SameExistingFile(const std::string& a, const std::string& b) {
  struct stat sa, sb;
  return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
         sa.st_ino == sb.st_ino;
}

// ---- FileWriter ---------------------------------------------------------------------

bool FileWriter::Open(const std::string& path, WriteProblem* problem, Mode mode) {
  Discard();
  failed_ = {};
  mode_ = mode;
  struct stat st;
  // An early answer before any bytes are written; lstat makes a dangling link count as taken too.
  // Place decides finally.
  if (mode == Mode::kNew && ::lstat(path.c_str(), &st) == 0) {
    Set(problem, EEXIST, "exists");
    return false;
  }
  if (!WriteTargetOf(path, &target_, problem)) return false;
  // The folder of the resolved target, not of `path`: a rename works only within one file system,
  // and a link may lead to another.
  const std::string dir = DirectoryOf(target_);
  TidyOnce(dir);
  std::string name = Join(dir, ".tl" + std::to_string(::getpid()) + "-XXXXXX");
  {
    SignalsHeld held;
    int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) {
      SetErrno(problem, errno);
      return false;
    }
    fd_ = fd;
    temp_ = name;
    slot_ = TakeSlot(temp_);
  }
  ::flock(fd_, LOCK_EX | LOCK_NB);  // alive: a later run leaves it alone
  // mkostemp makes the file with mode 0600, so the mode is set in either case.
  if (::stat(target_.c_str(), &st) == 0) {
    ::fchmod(fd_, st.st_mode & 07777);
    if (::geteuid() == 0 && ::fchown(fd_, st.st_uid, st.st_gid) != 0) {
      // Owned by root instead: the file is still written.
    }
  } else {
    ::fchmod(fd_, NewFileMode());
  }
  return true;
}

// Repeats until all bytes are taken, as one write may accept only part of them. A write that takes
// nothing is treated as a full disk, which also keeps the loop from running for ever.
bool FileWriter::Write(const void* data, size_t size) {
  if (failed_.err != 0) return false;
  if (fd_ < 0) {
    Fail(EBADF, std::strerror(EBADF));
    return false;
  }
  const uint8_t* p = static_cast<const uint8_t*>(data);
  while (size > 0) {
    ssize_t w = ::write(fd_, p, size);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) {
      const int err = w < 0 ? errno : ENOSPC;
      Fail(err, std::strerror(err));
      return false;
    }
    p += w;
    size -= static_cast<size_t>(w);
  }
  return true;
}

// Keeps the first failure, since later ones mostly follow from it. An `err` of 0 becomes EIO,
// because a nonzero failed_.err is what marks the file as failed.
void FileWriter::Fail(int err, std::string reason) {
  if (failed_.err == 0) failed_ = {err != 0 ? err : EIO, std::move(reason), true};
}

bool FileWriter::Finish(WriteProblem* problem) {
  if (fd_ >= 0) {
    // EINVAL means that the descriptor does not support syncing, which is not a failed write. The
    // sync comes before the rename, so the new name does not appear ahead of its data.
    if (failed_.err == 0 && ::fsync(fd_) != 0 && errno != EINVAL) Fail(errno, std::strerror(errno));
    if (::close(fd_) != 0 && failed_.err == 0) Fail(errno, std::strerror(errno));
    // Cleared even when close failed, so that Discard does not close the number again after it may
    // have passed to another file.
    fd_ = -1;
  } else if (temp_.empty()) {
    Fail(EBADF, std::strerror(EBADF));
  }
  if (failed_.err == 0) return true;
  if (problem) *problem = failed_;
  Discard();
  return false;
}

bool FileWriter::Place(WriteProblem* problem) {
  // What the name holds may have changed since Open: it is checked again.
  std::string now;
  if (!WriteTargetOf(target_, &now, problem)) {
    Discard();
    return false;
  }
  int failed = 0;
  if (mode_ == Mode::kNew) {
    // Placed only where no file is: link fails on a name that is taken.
    failed = ::link(temp_.c_str(), target_.c_str());
    if (failed == 0) ::unlink(temp_.c_str());
  } else {
    failed = ::rename(temp_.c_str(), target_.c_str());
  }
  if (failed != 0) {
    // Taken before Discard, whose own calls may change errno.
    SetErrno(problem, errno);
    Discard();
    return false;
  }
  // The temporary's name is no longer this writer's: forgetting it keeps Discard in the
  // destructor, and the signal table, from removing it.
  temp_.clear();
  FreeSlot(slot_);
  slot_ = -1;
  return true;
}

bool FileWriter::Commit(WriteProblem* problem) { return Finish(problem) && Place(problem); }

// May be called repeatedly or on a writer never opened. The slot is freed after the unlink, so a
// signal in between still finds the temporary listed.
void FileWriter::Discard() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!temp_.empty()) ::unlink(temp_.c_str());
  temp_.clear();
  FreeSlot(slot_);
  slot_ = -1;
}

bool WriteWholeFile(const std::string& path, std::span<const uint8_t> bytes, WriteProblem* problem,
                    FileWriter::Mode mode) {
  FileWriter w;
  if (!w.Open(path, problem, mode)) return false;
  // The result can be ignored: a failure is kept in the writer and Commit reports it.
  w.Write(bytes);
  return w.Commit(problem);
}

// ---- files written together -------------------------------------------------------------

bool WriteFilesTogether(std::span<const FileToPlace> files, WriteProblem* problem, size_t* failed) {
  if (files.empty()) return true;
  std::vector<std::unique_ptr<FileWriter>> writers;
  std::vector<RecordEntry> entries;
  for (size_t i = 0; i < files.size(); ++i) {
    auto& w = writers.emplace_back(std::make_unique<FileWriter>());
    if (failed) *failed = i;
    // Returning early destroys the writers, which removes the temporaries made so far.
    if (!w->Open(files[i].path, problem)) return false;
    w->Write(files[i].bytes);
    if (!w->Finish(problem)) return false;
    // Sums come from the bytes in memory, and the paths are absolute so that a run started in
    // another folder can settle the record.
    entries.push_back({files[i].bytes.size(), Checksum(files[i].bytes.data(), files[i].bytes.size()),
                       Absolute(w->Temporary()), Absolute(w->Target())});
  }
  if (failed) *failed = 0;
  const std::string record = PendingRecordFor(files[0].path);
  const std::string dir = DirectoryOf(record);
  // Must come before the lock: writing the record below opens a FileWriter, whose own TidyOnce
  // would otherwise lock this folder a second time and wait for ever.
  TidyOnce(dir);
  FolderLock lock(dir);
  // An older record has the same name and would be overwritten below, losing the list of its
  // temporaries.
  SettleRecord(record);  // a dead run's, met here first
  // One file needs no record, as a single rename happens entirely or not at all.
  if (files.size() > 1) {
    const std::string text = FormatRecord(entries);
    if (!WriteWholeFile(record, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()), problem))
      return false;
  }
  // The signals that end a run are held off until the last is in place.
  sigset_t ending, before;
  sigemptyset(&ending);
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&ending, sig);
  pthread_sigmask(SIG_BLOCK, &ending, &before);
  bool ok = true;
  for (size_t i = 0; ok && i < writers.size(); ++i) {
    ok = writers[i]->Place(problem);
    if (!ok && failed) *failed = i;
  }
  if (files.size() > 1) ::unlink(record.c_str());
  // A signal that came meanwhile takes effect here, after the record is gone.
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  return ok;
}

PendingFiles SettlePendingFiles(const std::string& path) {
  const std::string record = PendingRecordFor(path);
  struct stat st;
  // The usual case, no record, is answered without taking the lock.
  if (::lstat(record.c_str(), &st) != 0) return PendingFiles::kNone;
  // Waits for a live writer to finish, so its files are not settled halfway; SettleRecord then
  // reads the record afresh and gives kNone if it has gone.
  FolderLock lock(DirectoryOf(record));
  return SettleRecord(record);
}

void TidyFolder(const std::string& dir) {
  FolderLock lock(dir);
  DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return;
  std::vector<std::string> records, temps;
  std::vector<pid_t> owners;
  while (dirent* e = ::readdir(d)) {
    // Each test runs only if the one before matched, so a short name such as "." is not read past
    // its end.
    if (e->d_name[0] != '.' || e->d_name[1] != 't' || e->d_name[2] != 'l') continue;
    if (std::strncmp(e->d_name, kRecordPrefix, sizeof kRecordPrefix - 1) == 0) {
      records.push_back(Join(dir, e->d_name));
    } else if (pid_t owner = TemporaryOwner(e->d_name)) {
      temps.push_back(Join(dir, e->d_name));
      owners.push_back(owner);
    }
  }
  ::closedir(d);
  // Records come before temporaries: the files of an ended run may still be completed from its
  // temporaries, which the next loop would remove. Nothing is removed until the folder has been
  // read through.
  for (const std::string& r : records) SettleRecord(r);
  for (size_t i = 0; i < temps.size(); ++i)
    if (LeftByDeadWriter(temps[i], owners[i])) ::unlink(temps[i].c_str());
}

bool ReadOrdinaryFile(const std::string& path, size_t limit, std::string* bytes, WriteProblem* problem) {
  bool dir = false;
  // Passes no O_NOFOLLOW, so a symbolic link is followed here, unlike in ReadSmallFile.
  switch (ReadRegular(path, 0, limit, bytes, &dir)) {
    case 1:
      return true;
    case 0:
      Set(problem, dir ? EISDIR : EPERM, dir ? "is a directory" : "not an ordinary file");
      return false;
    case -2:
      Set(problem, errno, std::string("read failed: ") + std::strerror(errno));
      return false;
    default:
      SetErrno(problem, errno);
      return false;
  }
}

// Takes no slotMutex: a signal handler may have interrupted the very thread that holds it. The
// flags alone tell which paths to remove, and they stay set.
void RemoveLiveTemporaries() {
  for (int i = 0; i < kSlots; ++i)
    if (slotUsed[i].load()) ::unlink(slotPaths[i]);
}

}  // namespace tl
