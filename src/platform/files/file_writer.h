// Files written whole or not at all, by one set of rules for every writer
// (the program's stores and pictures, the tools, the R package):
// - the target is checked first: a symbolic link is followed and the file it
//   names is replaced (the link stays); an empty name, a read-only file
//   (owner write bit clear, for root as for anyone), a directory, device,
//   FIFO or socket, or a loop of links is refused;
// - the bytes go to a temporary beside the target, named ".tl<pid>-XXXXXX"
//   (short enough beside a 255-byte name; the process id tells a later run
//   whose it is, and the writer holds an advisory lock on it while alive);
// - the data is complete and on the disk before the rename; a new file gets
//   0666 less the umask, a replaced one keeps its mode (and, when run as
//   root, its owner and group);
// - any failure removes the temporary and is reported with the target's
//   name and the reason, never the temporary's.
// Plain POSIX: no part of the program's DOS layer.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace tl {

// Why a file was not written: the errno of it (EACCES for a read-only file,
// EISDIR for a folder, EPERM for a device, FIFO or socket, ELOOP, EINVAL for
// an empty name, ENOSPC, EFBIG, ...) and its reason in words.
struct WriteProblem {
  int err = 0;
  std::string reason;
  bool writing = false;  // the bytes failed to reach the disk (else the name was refused)
};

// The file a write of `path` replaces (a link followed), or a refusal.
bool WriteTargetOf(const std::string& path, std::string* target, WriteProblem* problem);

// True when `a` and `b` name one existing file (links followed).
bool SameExistingFile(const std::string& a, const std::string& b);

class FileWriter {
 public:
  // kReplace replaces the target; kNew fails with EEXIST when a file (or
  // anything else) has its name by the time of Commit.
  enum class Mode { kReplace, kNew };

  FileWriter() = default;
  ~FileWriter() { Discard(); }  // uncommitted: the temporary is removed
  FileWriter(const FileWriter&) = delete;
  FileWriter& operator=(const FileWriter&) = delete;

  bool Open(const std::string& path, WriteProblem* problem, Mode mode = Mode::kReplace);
  // Appends; false once any write failed (the reason is kept for Commit).
  bool Write(const void* data, size_t size);
  bool Write(std::span<const uint8_t> bytes) { return Write(bytes.data(), bytes.size()); }
  // Marks the file as failed by a writer of its own (a library's status).
  void Fail(int err, std::string reason);
  // Flushes, closes and puts the file in place; false with *problem set
  // (and the temporary removed) when anything failed.
  bool Commit(WriteProblem* problem);
  // Closes and removes the temporary; the target stays as it was.
  void Discard();

  bool IsOpen() const { return fd_ >= 0; }
  int Descriptor() const { return fd_; }
  const std::string& Target() const { return target_; }
  const std::string& Temporary() const { return temp_; }

  // Commit in two steps (for files that are one result, WriteFilesTogether):
  // the temporary written and closed, then put in place.
  bool Finish(WriteProblem* problem);
  bool Place(WriteProblem* problem);

 private:
  int fd_ = -1;
  int slot_ = -1;  // in the list of live temporaries removed on signals
  Mode mode_ = Mode::kReplace;
  std::string target_, temp_;
  WriteProblem failed_;
};

// A whole file at once.
bool WriteWholeFile(const std::string& path, std::span<const uint8_t> bytes, WriteProblem* problem,
                    FileWriter::Mode mode = FileWriter::Mode::kReplace);

// Files that are one result (an average and its covariance), all or none:
// each is written to its temporary; when all are whole, the run records its
// intent beside the first (the temporaries' names, sizes and checksums),
// renames them one after the other with the signals that end a run held
// off, and removes the record. Two processes writing into one folder take
// turns (an advisory lock on the folder), so their files never mix.
// *failed: the index of the file that failed.
struct FileToPlace {
  std::string path;
  std::span<const uint8_t> bytes;
};
bool WriteFilesTogether(std::span<const FileToPlace> files, WriteProblem* problem, size_t* failed);

// The record WriteFilesTogether keeps while its files take their places: in
// the folder of the first, named from its name without the extension (in
// any case), so that a reader of any of them finds it.
std::string PendingRecordFor(const std::string& path);

// What a reader found of an interrupted WriteFilesTogether.
enum class PendingFiles { kNone, kCompleted, kUndone, kLeftAsIs };
// Before `path` is read: when a record of files written together is beside
// it, completes them when every temporary is whole, else removes them (and
// the record). kLeftAsIs when the folder cannot be written to.
PendingFiles SettlePendingFiles(const std::string& path);

// Settles the records of the folder `dir` ("" the current one) and removes
// the temporaries of writers whose process has ended. Done at the first
// write into each folder of a process.
void TidyFolder(const std::string& dir);

// Reads at most `limit` bytes of the ordinary file at `path` (the tools' and
// the R package's reader): opened without blocking, so a FIFO or device is
// refused ("not an ordinary file") without waiting on it, a folder as "is a
// directory"; other failures give their system message in *problem.
bool ReadOrdinaryFile(const std::string& path, size_t limit, std::string* bytes, WriteProblem* problem);

// Removes the temporaries of the writers alive now; safe in a signal handler.
void RemoveLiveTemporaries();

// For the tools (file_writer_signals.cpp): SIGXFSZ and SIGPIPE are ignored, so they
// do not end the process (the write fails instead and is reported), and SIGTERM,
// SIGHUP and SIGINT remove the live temporaries before ending it as they
// would.
void RemoveTemporariesOnSignals();

}  // namespace tl
