// Files as DOS names: a drive prefix ("C:") is dropped, backslashes are
// directory separators, and when no file of the exact name exists each path
// component is matched without regard to case. Failures carry DOS codes
// (2 file not found, 3 path not found, 5 access denied, 101 disk full) and
// are thrown as RunError by the functions that say so.
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <string_view>
#include <vector>

#include "platform/files/errors.h"
#include "platform/files/file_writer.h"

namespace tl {

// The Linux path for a DOS name (an existing file where one matches).
// Blanks around the name are dropped when no file has it as it stands (DOS
// names hold none; names read from list files often end in blanks). With a
// `listing`, a folder's entries are read from it (OneListingPerFolder).
class OneListingPerFolder;
std::string ResolveDosPath(std::string_view dosName, OneListingPerFolder* listing = nullptr);

// The DOS code of a failed file operation on `path` (the errno of it):
// ENOENT 2, or 3 when the directory part does not exist; ENOTDIR and
// ENAMETOOLONG 3; ENOSPC, EDQUOT and EFBIG 101; anything else 5.
uint16_t DosCodeForErrno(int err, std::string_view path);
// What a failure's DOS code says of a file: "no such file", "no such
// folder", "access denied", "disk full", ...
std::string_view FileFailureReason(uint16_t code);

// Which file a read met: its device and inode.
struct FileIdentity {
  uint64_t device = 0, inode = 0;
  bool operator==(const FileIdentity&) const = default;
};

// Reads at most `limit` bytes of an ordinary file. Throws RunError (2, 3 or
// 5) at `where`. `identity`, when given, receives the identity of the file
// read. The file is opened without blocking: a directory, pipe or device is
// never waited on; it sets `*notOrdinary` and gives no bytes when the caller
// asks, else it fails with 5.
// Files written together with it that a run left half in place are first
// completed or undone (file_writer.h); `*leftAsIs` is set when they could
// not be (the folder cannot be written to) and the file is read as it is.
std::vector<uint8_t> ReadFileBytes(std::string_view dosName, size_t limit, Location where,
                                   FileIdentity* identity = nullptr, bool* notOrdinary = nullptr,
                                   bool* leftAsIs = nullptr);
// What a store of `dosName` would replace now: the identity of the file it
// names (a symbolic link followed, as a read or a store follows it), or,
// when there is none, the name of the directory entry it would create
// (`*identity` left all zero). False when neither can be told.
bool StoreTargetNow(std::string_view dosName, FileIdentity* identity, std::string* newEntry,
                    OneListingPerFolder* listing = nullptr);
// True when a new directory entry named `entry` could change the file that
// `dosName` resolves to: one of its components is `entry` without regard to
// case or blanks.
bool NameMayReach(std::string_view dosName, std::string_view entry);

// Writes a whole file: to a temporary file beside the target, then renamed
// over it, so a full disk never leaves a file that looks complete and an
// existing file is replaced only by a complete one. Throws RunError
// (3, 5, 101) at `where`. What a store may replace (here and in
// TextOutputFile): a symbolic link is followed, and the file it names is
// replaced; an empty name (blanks only, or ending in a separator) fails
// with 3; a read-only file (owner write bit clear), a directory, device,
// pipe or socket is never replaced (5).
void WriteFileAtomically(std::string_view dosName, std::span<const uint8_t> bytes, Location where);
// Files that are one result (an average and its covariance): each is
// written to a temporary file first, and only when all are complete do they
// replace their targets, one after the other with the signals that end a
// run held off, so an interruption or a full disk leaves all old files or
// all new ones.
// Given to the look-ups of one store, a name looked up without regard to
// case reads each folder's entries once, and later look-ups in that folder
// use what was read: the names of one store (what it replaces, then where
// it writes) are resolved as at one moment, without listing a folder of
// hundreds of files for each of them. Only the calls it is passed to use it.
class OneListingPerFolder {
 public:
  OneListingPerFolder() = default;
  OneListingPerFolder(const OneListingPerFolder&) = delete;
  OneListingPerFolder& operator=(const OneListingPerFolder&) = delete;
  // The entries of `dir` ("" for the current one) as first read; none when
  // it cannot be read.
  const std::vector<std::string>& EntriesOf(const std::string& dir);

 private:
  std::vector<std::pair<std::string, std::vector<std::string>>> folders_;
};

struct FileToWrite {
  std::string_view dosName;
  std::span<const uint8_t> bytes;
};
void WriteFilesAtomically(std::span<const FileToWrite> files, Location where,
                          OneListingPerFolder* listing = nullptr);

// A text output file written whole or not at all: created as a temporary
// file beside the target; Commit() renames it over the target. Dropping it
// uncommitted removes the temporary file.
class TextOutputFile {
 public:
  TextOutputFile() = default;
  ~TextOutputFile();
  TextOutputFile(const TextOutputFile&) = delete;
  TextOutputFile& operator=(const TextOutputFile&) = delete;

  void Create(std::string_view dosName, Location where);  // throws 3, 5
  void Write(std::string_view text, Location where);      // throws 101
  void Commit(Location where);                            // throws 101, 5
  bool IsOpen() const { return file_.IsOpen(); }
  const std::string& Target() const { return target_; }  // the Linux path it becomes

 private:
  void Discard();
  void WriteHeld(Location where);

  FileWriter file_;
  std::string target_;
  std::string held_;  // written at 64 KiB and at Commit
};

// Ordinary files of the current directory (or of the pattern's directory)
// whose names match a DOS wildcard pattern (* and ? over name and extension,
// without regard to case): no directories, no names starting with a dot,
// sorted by name. Returns the names without the directory.
std::vector<std::string> ListMatchingFiles(std::string_view dosPattern);
// True if `name` matches the DOS pattern `pattern` (no directory parts).
bool DosWildcardMatch(std::string_view pattern, std::string_view name);

// The whole of the ordinary file at the Linux path `path` (the tools'
// reader): a directory, pipe or device is refused without waiting on it,
// and any failure leaves `*error` saying it after "PATH: ".
std::optional<std::string> ReadWholeFile(const std::string& path, std::string* error);

// Opens /dev/null on each of the standard descriptors 0, 1 and 2 that is
// closed, so that no file opened later takes its number (and its output).
void OpenClosedStandardDescriptors();

// Free space of the current directory's file system, in bytes.
uint64_t FreeSpaceBytes();

}  // namespace tl
