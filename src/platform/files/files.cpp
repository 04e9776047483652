#include "platform/files/files.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <initializer_list>
#include <optional>
#include <pthread.h>
#include <csignal>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace tl {
namespace {

char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Upper(a[i]) != Upper(b[i])) return false;
  return true;
}

bool Exists(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

bool IsDirectory(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Drive prefix off, backslashes to slashes.
std::string FromDos(std::string_view dos) {
  if (dos.size() >= 2 && dos[1] == ':' && ((dos[0] >= 'A' && dos[0] <= 'Z') || (dos[0] >= 'a' && dos[0] <= 'z')))
    dos.remove_prefix(2);
  std::string s(dos);
  std::replace(s.begin(), s.end(), '\\', '/');
  return s;
}

// A DOS name has no blanks at the end of its name part: "OV01   .avg" (a
// padded list-file name followed by an extension) is OV01.avg.
std::string DropBlanksBeforeExtension(std::string path) {
  size_t slash = path.find_last_of('/');
  size_t dot = path.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path;
  size_t start = dot;
  while (start > 0 && start - 1 != slash && (path[start - 1] == ' ' || path[start - 1] == '\t')) --start;
  if (start > 0 && start - 1 != slash) path.erase(start, dot - start);  // not a name of blanks only
  return path;
}

std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// The entry of `dir` ("" for the current directory) named like `name`
// without regard to case; the first in byte order when several are.
std::optional<std::string> FindIgnoringCase(const std::string& dir, std::string_view name,
                                            OneListingPerFolder* listing) {
  std::optional<std::string> best;
  auto consider = [&](std::string_view n) {
    if (SameIgnoringCase(n, name) && (!best || n < *best)) best = std::string(n);
  };
  if (listing) {
    for (const std::string& n : listing->EntriesOf(dir)) consider(n);
    return best;
  }
  DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return std::nullopt;
  while (dirent* e = ::readdir(d)) consider(e->d_name);
  ::closedir(d);
  return best;
}

std::string DirectoryPart(std::string_view path) {
  size_t slash = path.find_last_of('/');
  if (slash == std::string_view::npos) return "";
  if (slash == 0) return "/";
  return std::string(path.substr(0, slash));
}

std::string Join(const std::string& dir, std::string_view name) {
  if (dir.empty()) return std::string(name);
  if (dir.back() == '/') return dir + std::string(name);
  return dir + "/" + std::string(name);
}

// Resolves each component without regard to case where the exact one is missing.
std::string ResolveComponents(std::string_view path, OneListingPerFolder* listing) {
  std::string out;
  size_t i = 0;
  if (!path.empty() && path[0] == '/') {
    out.assign(1, '/');
    i = 1;
  }
  bool lost = false;  // a component was not found: the rest is taken as written
  while (i <= path.size()) {
    size_t next = path.find('/', i);
    if (next == std::string_view::npos) next = path.size();
    std::string_view comp = path.substr(i, next - i);
    i = next + 1;
    if (comp.empty()) continue;
    std::string exact = Join(out, comp);
    if (lost || comp == "." || comp == ".." || Exists(exact)) {
      out = exact;
      continue;
    }
    if (auto found = FindIgnoringCase(out, comp, listing)) {
      out = Join(out, *found);
    } else {
      out = exact;
      lost = true;
    }
  }
  if (out.empty() && !path.empty() && path[0] != '/') out.assign(1, '.');
  return out;
}

[[noreturn]] void Fail(uint16_t code, Location where, std::string_view file) {
  throw RunError{code, where, std::string(file)};
}

// The file a store writes for `dosName`: the name resolved (what may be
// replaced is the writer's to tell, file_writer.h). An empty name (nothing,
// blanks only, or a folder: a name ending in a separator) fails with 3.
std::string StoreTarget(std::string_view dosName, Location where, OneListingPerFolder* listing) {
  std::string path = FromDos(dosName);
  if (TrimBlanks(path).empty() || path.back() == '/' || path.find('\0') != std::string::npos)
    Fail(kPathNotFound, where, dosName);
  return ResolveDosPath(dosName, listing);
}

// A failed write as the program reports it: bytes that did not reach the
// disk are a disk write error (101) about the file written; a refused or
// unreachable name is about the name as given.
[[noreturn]] void FailWrite(const WriteProblem& problem, const std::string& target, std::string_view dosName,
                            Location where) {
  if (problem.writing) Fail(kDiskFull, where, target);
  Fail(problem.err == EEXIST ? uint16_t{kAccessDenied} : DosCodeForErrno(problem.err, target), where, dosName);
}

}  // namespace

std::string_view FileFailureReason(uint16_t code) {
  switch (code) {
    case kFileNotFound: return "no such file";
    case kPathNotFound: return "no such folder";
    case kAccessDenied: return "access denied";
    case kReadPastEnd: return "read past its end";
    case kDiskFull: return "disk full";
    case kOutOfPaper: return "out of paper (disk full)";
    case kDeviceFault: return "device fault";
    default: return "failed";
  }
}

uint16_t DosCodeForErrno(int err, std::string_view path) {
  switch (err) {
    case ENOENT: {
      std::string dir = DirectoryPart(path);
      return dir.empty() || IsDirectory(dir) ? kFileNotFound : kPathNotFound;
    }
    case ENOTDIR:
    case ENAMETOOLONG:
      return kPathNotFound;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:  // the file-size limit: as full as the disk
      return kDiskFull;
    default:
      return kAccessDenied;
  }
}

std::string ResolveDosPath(std::string_view dosName, OneListingPerFolder* listing) {
  std::string path = FromDos(dosName);
  if (path.empty() || Exists(path)) return path;
  std::string trimmed = DropBlanksBeforeExtension(std::string(TrimBlanks(path)));
  if (trimmed.empty()) return path;
  if (Exists(trimmed)) return trimmed;
  return ResolveComponents(trimmed, listing);
}


const std::vector<std::string>& OneListingPerFolder::EntriesOf(const std::string& dir) {
  for (const auto& [name, entries] : folders_)
    if (name == dir) return entries;
  std::vector<std::string> entries;
  if (DIR* d = ::opendir(dir.empty() ? "." : dir.c_str())) {
    while (dirent* e = ::readdir(d)) entries.emplace_back(e->d_name);
    ::closedir(d);
  }
  folders_.emplace_back(dir, std::move(entries));
  return folders_.back().second;
}

bool StoreTargetNow(std::string_view dosName, FileIdentity* identity, std::string* newEntry,
                    OneListingPerFolder* listing) {
  *identity = {};
  newEntry->clear();
  const std::string path = ResolveDosPath(dosName, listing);
  struct stat st;
  if (::stat(path.c_str(), &st) == 0) {
    *identity = {static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)};
    return true;
  }
  // A dangling link would create the file it names, elsewhere: not told.
  if (errno != ENOENT || Exists(path) || path.empty() || path.back() == '/') return false;
  *newEntry = path.substr(path.find_last_of('/') + 1);
  return true;
}

bool NameMayReach(std::string_view dosName, std::string_view entry) {
  auto key = [](std::string_view name) {
    std::string k;
    for (char c : name)
      if (c != ' ' && c != '\t') k += Upper(c);
    return k;
  };
  const std::string want = key(entry);
  const std::string path = FromDos(dosName);
  for (size_t i = 0; i <= path.size();) {
    size_t next = std::min(path.find('/', i), path.size());
    if (key(std::string_view(path).substr(i, next - i)) == want) return true;
    i = next + 1;
  }
  return false;
}

std::vector<uint8_t> ReadFileBytes(std::string_view dosName, size_t limit, Location where,
                                   FileIdentity* identity, bool* notOrdinary, bool* leftAsIs) {
  if (notOrdinary) *notOrdinary = false;
  // Without blocking: a pipe or a device is seen for what it is before
  // anything waits on it.
  constexpr int kFlags = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
  // The name as given first: where it opens, it is what ResolveDosPath
  // would find, without the look-up's own system call.
  std::string path = FromDos(dosName);
  // A NUL byte ends no name here: it is a bad name, not a shorter one.
  if (path.find('\0') != std::string::npos) Fail(kPathNotFound, where, dosName);
  // Files written together that a run left half in place are settled first.
  const bool unsettled = !path.empty() && SettlePendingFiles(path) == PendingFiles::kLeftAsIs;
  if (leftAsIs) *leftAsIs = unsettled;
  int fd = path.empty() ? -1 : ::open(path.c_str(), kFlags);
  if (fd < 0 && (path.empty() || errno == ENOENT || errno == ENOTDIR)) {
    path = ResolveDosPath(dosName);
    fd = ::open(path.c_str(), kFlags);
  }
  if (fd < 0) Fail(path.empty() ? uint16_t{kFileNotFound} : DosCodeForErrno(errno, path), where, dosName);
  struct stat st;
  const bool known = ::fstat(fd, &st) == 0;
  if (!known || !S_ISREG(st.st_mode)) {
    ::close(fd);
    if (!notOrdinary) Fail(kAccessDenied, where, dosName);
    *notOrdinary = true;
    return {};
  }
  if (identity) {
    *identity = known ? FileIdentity{static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)}
                      : FileIdentity{};
  }
  std::vector<uint8_t> bytes;
  uint8_t buf[65536];
  while (bytes.size() < limit) {
    size_t want = std::min(sizeof buf, limit - bytes.size());
    ssize_t n = ::read(fd, buf, want);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ::close(fd);
      Fail(kAccessDenied, where, dosName);
    }
    if (n == 0) break;
    bytes.insert(bytes.end(), buf, buf + n);
    // A short read that brings the file to the size it had when opened is
    // its end: no further read to see it.
    if (static_cast<size_t>(n) < want && bytes.size() == static_cast<uint64_t>(st.st_size)) break;
  }
  ::close(fd);
  return bytes;
}

void WriteFilesAtomically(std::span<const FileToWrite> files, Location where, OneListingPerFolder* listing) {
  std::vector<std::string> targets;
  std::vector<FileToPlace> places;
  for (const FileToWrite& f : files) targets.push_back(StoreTarget(f.dosName, where, listing));
  for (size_t i = 0; i < files.size(); ++i) places.push_back({targets[i], files[i].bytes});
  WriteProblem problem;
  size_t failed = 0;
  if (!WriteFilesTogether(places, &problem, &failed)) FailWrite(problem, targets[failed], files[failed].dosName, where);
}

void WriteFileAtomically(std::string_view dosName, std::span<const uint8_t> bytes, Location where) {
  const FileToWrite file{dosName, bytes};
  WriteFilesAtomically(std::span<const FileToWrite>(&file, 1), where);
}

// ---- TextOutputFile -----------------------------------------------------------

namespace {
constexpr size_t kTextHold = 1 << 16;
}

TextOutputFile::~TextOutputFile() { Discard(); }

void TextOutputFile::Discard() {
  file_.Discard();
  held_.clear();
}

void TextOutputFile::Create(std::string_view dosName, Location where) {
  Discard();
  std::string target = StoreTarget(dosName, where, nullptr);
  WriteProblem problem;
  if (!file_.Open(target, &problem)) FailWrite(problem, target, dosName, where);
  target_ = file_.Target();
}

void TextOutputFile::WriteHeld(Location where) {
  if (held_.empty()) return;
  bool ok = file_.Write(held_.data(), held_.size());
  held_.clear();
  if (!ok) {
    Discard();
    Fail(kDiskFull, where, target_);
  }
}

void TextOutputFile::Write(std::string_view text, Location where) {
  if (!file_.IsOpen()) Fail(kAccessDenied, where, target_);  // not open: as DOS reports it
  held_.append(text);
  if (held_.size() >= kTextHold) WriteHeld(where);
}

void TextOutputFile::Commit(Location where) {
  if (!file_.IsOpen()) return;
  WriteHeld(where);
  WriteProblem problem;
  if (!file_.Commit(&problem)) FailWrite(problem, target_, target_, where);
}

// ---- listings -------------------------------------------------------------------

namespace {

// DOS matching of one part (name or extension): ? matches one character or,
// past the end, nothing; * matches the rest of the part.
bool MatchPart(std::string_view pat, std::string_view s) {
  size_t i = 0;
  for (; i < pat.size(); ++i) {
    if (pat[i] == '*') return true;
    if (pat[i] == '?') continue;
    if (i >= s.size() || Upper(pat[i]) != Upper(s[i])) return false;
  }
  return s.size() <= i;
}

void SplitExtension(std::string_view s, std::string_view* name, std::string_view* ext) {
  size_t dot = s.find_last_of('.');
  if (dot == std::string_view::npos) {
    *name = s;
    *ext = {};
  } else {
    *name = s.substr(0, dot);
    *ext = s.substr(dot + 1);
  }
}

}  // namespace

bool DosWildcardMatch(std::string_view pattern, std::string_view name) {
  std::string_view pn, pe, nn, ne;
  SplitExtension(pattern, &pn, &pe);
  SplitExtension(name, &nn, &ne);
  return MatchPart(pn, nn) && MatchPart(pe, ne);
}

std::vector<std::string> ListMatchingFiles(std::string_view dosPattern) {
  std::string pattern = FromDos(TrimBlanks(dosPattern));
  std::string dir = DirectoryPart(pattern);
  size_t slash = pattern.find_last_of('/');
  std::string namePattern = slash == std::string::npos ? pattern : pattern.substr(slash + 1);
  if (namePattern.empty()) namePattern = "*.*";  // a directory alone lists all of it
  std::string realDir = dir.empty() ? "" : ResolveDosPath(dir);
  std::vector<std::string> names;
  DIR* d = ::opendir(realDir.empty() ? "." : realDir.c_str());
  if (!d) return names;
  while (dirent* e = ::readdir(d)) {
    std::string n(e->d_name);
    if (n.empty() || n[0] == '.') continue;
    if (!DosWildcardMatch(namePattern, n)) continue;
    struct stat st;
    if (::stat(Join(realDir, n).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    names.push_back(std::move(n));
  }
  ::closedir(d);
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
      if (Upper(a[i]) != Upper(b[i])) return Upper(a[i]) < Upper(b[i]);
    if (a.size() != b.size()) return a.size() < b.size();
    return a < b;
  });
  return names;
}

std::optional<std::string> ReadWholeFile(const std::string& path, std::string* error) {
  std::string text;
  WriteProblem problem;
  if (ReadOrdinaryFile(path, SIZE_MAX, &text, &problem)) return text;
  if (error) *error = path + ": " + problem.reason;
  return std::nullopt;
}

void OpenClosedStandardDescriptors() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (::fcntl(fd, F_GETFD) >= 0 || errno != EBADF) continue;
    // The lowest free number: this one, as the lower ones are open.
    int opened = ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
    if (opened >= 0 && opened != fd) ::close(opened);
  }
}

uint64_t FreeSpaceBytes() {
  struct statvfs s;
  if (::statvfs(".", &s) != 0) return 0;
  return static_cast<uint64_t>(s.f_bavail) * s.f_frsize;
}

}  // namespace tl
