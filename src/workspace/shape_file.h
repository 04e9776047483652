// Storing and restoring shapes in shape files (the Workspace side of the
// codec in shapes/shape_codec.h).
#pragma once
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>

#include "platform/files/files.h"
#include "shapes/shape_codec.h"

namespace tl {

struct Workspace;
struct PointSet;
class PrinterPort;

// Writes the file (whole or not at all) and reports "N= .. NN= .." on the
// console. A file that cannot be written ends the run with its DOS code.
void StoreShape(Workspace& ws, const PointSet& first, const PointSet& second,
                int count1, int count2, const std::string& name);

// Shape files that are one result (an average and its covariance): all are
// written, or, when one cannot be, none replaces what was there; each
// reports "N= .. NN= .." once all are in place.
struct ShapeToStore {
  const PointSet& first;
  const PointSet& second;
  int count1, count2;
  std::string name;
};
void StoreShapesTogether(Workspace& ws, std::span<const ShapeToStore> shapes);

// What a restore fills, named by what it is: shape-1 (XY, XA, the counts N
// and NXA, Name1), shape-2 (UV, UA, N and NUA, Name2), or the component
// vectors of an SVD run (Svd1 and Svd2, both of the one count N, read by
// the shared-count decoding; SvdName is the caller's).
enum class ShapeSlot { kShape1, kShape2, kComponents };

// The contents of the shape file `name` as `slot` reads it: the run's memo
// serves a kept file (not the component vectors, whose reads are not kept).
// A missing or unreadable file ends the run with its DOS code. A file that
// is not a shape file (wrong size, count outside 0..60) is refused with a
// message on the console: nothing is returned.
std::optional<ShapeFileContents> ReadShapeFile(Workspace& ws, ShapeSlot slot, const std::string& name);

// Reads `name` into `slot`; false when it was refused, and the slot is then
// as it was. The slot's name follows the outcome: it becomes `name` when
// restored, and goes back to the name last restored into the slot when
// refused (whichever string `name` is).
bool RestoreShape(Workspace& ws, ShapeSlot slot, const std::string& name);
// RestoreShape of contents the run's memo keeps under `name` now: the same
// outcome, without looking the name up again.
void RestoreKeptShape(Workspace& ws, ShapeSlot slot, const ShapeFileContents& kept, const std::string& name);
// The two halves of RestoreKeptShape: the counts and the name it leaves,
// and the two lists (which depend on the kept contents alone).
void RestoreKeptCounts(Workspace& ws, ShapeSlot slot, const ShapeFileContents& kept, const std::string& name);
void TakeKeptLists(const ShapeFileContents& kept, PointSet& first, PointSet& second);

// Shape files kept in memory while a batch run reads them again and again
// (the memo of the run's BatchSession, workspace/batch_session.h): while a
// run is on, RestoreShape serves a file it has read before from memory. What
// the program itself writes is seen at once: a shape store drops the kept
// files it replaces (DropFilesOf), the other operations that replace a file
// by name drop all (Drop), and a kept file that is the printer's own is
// dropped after the printer writes to it. Changes made by other
// programs during the run may not be seen before the next run. Files that
// are refused or cannot be read are never kept, so their message or error
// comes again each time.
// A kept file as the memo hands it out: its place there and the memo's
// generation then. It stands for those contents while the generation is the
// same (nothing has been dropped since).
struct KeptShape {
  static constexpr uint32_t kNone = UINT32_MAX;
  uint32_t index = kNone;
  uint64_t generation = 0;
  bool Named() const { return index != kNone; }
  bool operator==(const KeptShape&) const = default;
};

class ShapeFileMemo {
 public:
  explicit ShapeFileMemo(const PrinterPort& printer) : printer_(printer) {}
  ShapeFileMemo(const ShapeFileMemo&) = delete;
  ShapeFileMemo& operator=(const ShapeFileMemo&) = delete;

  // The kept contents of the file `name`, or nullptr.
  const ShapeFileContents* Find(const std::string& name);
  // The file `name`, read now when not kept; none (not Named) when it
  // cannot be read or is no shape file (nothing is said or thrown: the
  // caller's RestoreShape says it in its turn).
  KeptShape Load(const std::string& name);
  // Whether `kept` still stands for what was handed out.
  bool Current(KeptShape kept) const { return kept.Named() && kept.generation == generation_; }
  // The contents `kept` stands for. The caller has checked that it is
  // current (a stale one is a fault: an assertion in a debug build; in a
  // release build nullptr, and the caller reads the file again).
  const ShapeFileContents* Use(KeptShape kept) const {
    assert(Current(kept) && "a kept shape used after the memo dropped it");
    return Current(kept) ? &slots_[kept.index].contents : nullptr;
  }
  void Keep(const std::string& name, const ShapeFileContents& contents, const FileIdentity& file);
  // Moves whenever kept contents are dropped: pointers handed out before
  // are then no longer valid.
  uint64_t Generation() const { return generation_; }
  // Drops everything kept (a file was stored or replaced by name).
  void Drop();
  // Drops what is kept of the files that `names` name now, before they are
  // replaced: the kept files of the same identity (device and inode), so
  // that a name reaching one through a symbolic link or without regard to
  // case goes too. A name that names no file yet drops the kept names it
  // may come to stand for (NameMayReach); when an identity cannot be told,
  // everything is dropped.
  void DropFilesOf(std::span<const std::string> names, OneListingPerFolder* listing = nullptr);
  // Drops everything kept if the printer has written to a kept file since
  // it was read (Find, Load and Keep do so first).
  void DropIfWritten();
  // Whether the printer's own file is kept (a write to it drops everything).
  bool KeepsPrinterFile() const { return keepsPrinterFile_; }

 private:
  struct Kept {
    ShapeFileContents contents;
    FileIdentity file;  // as read; all zero when it could not be told
  };
  void Erase(std::unordered_map<std::string, uint32_t>::iterator it);

  // The kept files in the order kept (a deque: what is handed out stays in
  // place as more are kept), and the index of each name. A dropped file's
  // place stays empty until everything is dropped.
  std::deque<Kept> slots_;
  std::unordered_map<std::string, uint32_t> index_;
  const PrinterPort& printer_;
  bool keepsPrinterFile_ = false;
  uint64_t printerWrites_ = 0;  // the printer's writes when its file was kept
  uint64_t generation_ = 0;
};

// The console message for a refused file: "<name>: not a shape file (<n>
// bytes)" or "<name>: not a shape file (point count out of range)".
std::string ShapeFileRefusal(const std::string& name, ShapeFileProblem problem, size_t size);

}  // namespace tl
