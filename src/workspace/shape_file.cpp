#include "workspace/shape_file.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "base/cp437.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/printer.h"
#include "shapes/point_set.h"
#include "shapes/shape_codec.h"
#include "workspace/batch_session.h"
#include "workspace/workspace.h"

namespace tl {
namespace {

// More than a shape file holds, so that a longer file is seen to be longer.
constexpr size_t kReadLimit = 64 * 1024;

}  // namespace

void StoreShape(Workspace& ws, const PointSet& first, const PointSet& second, int count1,
                int count2, const std::string& name) {
  const ShapeToStore shape{first, second, count1, count2, name};
  StoreShapesTogether(ws, std::span<const ShapeToStore>(&shape, 1));
}

void StoreShapesTogether(Workspace& ws, std::span<const ShapeToStore> shapes) {
  std::vector<ShapeFileBytes> images;
  std::vector<std::string> diskNames;
  std::vector<FileToWrite> files;
  images.reserve(shapes.size());
  diskNames.reserve(shapes.size());
  for (const ShapeToStore& s : shapes) {
    images.push_back(EncodeShapeFile(s.first, s.count1, s.second, s.count2));
    diskNames.push_back(DiskName(s.name));
  }
  for (size_t i = 0; i < shapes.size(); ++i) files.push_back({diskNames[i], images[i]});
  {
    const OneListingPerFolder oneListing;  // what the store replaces and where it writes, as at one moment
    if (ws.session) ws.session->Memo().DropFilesOf(diskNames);  // before their identities change
    WriteFilesAtomically(files, TL_HERE);
  }
  // A plot may hide the console: the notice says which files were replaced.
  std::string stored;
  for (size_t i = 0; i < diskNames.size(); ++i)
    stored += (i == 0 ? "" : i + 1 == diskNames.size() ? " and " : ", ") + diskNames[i];
  ws.pc.console.Notice(stored + " stored");
  for (const ShapeToStore& s : shapes)
    ws.pc.console.WriteLine("N= " + std::to_string(s.count1) + "  NN= " + std::to_string(s.count2));
}

std::string ShapeFileRefusal(const std::string& name, ShapeFileProblem problem, size_t size) {
  switch (problem) {
    case ShapeFileProblem::kNone:
      return {};
    case ShapeFileProblem::kWrongSize:
      if (size >= kReadLimit) return name + ": not a shape file (too large)";
      return name + ": not a shape file (" + std::to_string(size) + " bytes)";
    case ShapeFileProblem::kCountOutOfRange:
      return name + ": not a shape file (point count out of range)";
  }
  return {};
}

namespace {

bool ReadShapeInto(Workspace& ws, PointSet& first, PointSet& second, int& count1, int& count2,
                   const std::string& name);

// Name1 and Name2 follow the outcome of a restore: a restored file's name is
// kept, a refused one gives way to the name kept before.
void FollowOutcome(Workspace& ws, const std::string& name, bool restored) {
  for (auto [held, kept] : {std::pair{&ws.names.Name1, &ws.names.keptName1}, std::pair{&ws.names.Name2, &ws.names.keptName2}}) {
    if (&name != held) continue;
    if (restored) *kept = *held;
    else *held = *kept;
  }
}

// One list of decoded contents into a Workspace list. The contents are zero
// beyond their count and at the unused index 0: a full list is copied
// whole, any other is cleared and its landmarks copied, so that a kept
// file's memory is read only where it holds landmarks.
void TakeList(const PointSet& from, int count, PointSet& to) {
  count = std::clamp(count, 0, kMaxPoints);
  if (count == kMaxPoints) {
    to = from;
    return;
  }
  to = PointSet{};
  std::copy_n(&from.X[1], count, &to.X[1]);
  std::copy_n(&from.Y[1], count, &to.Y[1]);
}

void TakeContents(const ShapeFileContents& contents, PointSet& first, PointSet& second, int& count1,
                  int& count2) {
  TakeKeptLists(contents, first, second);
  count1 = contents.count1;
  count2 = contents.count2;
}

}  // namespace

bool RestoreShape(Workspace& ws, PointSet& first, PointSet& second, int& count1, int& count2,
                  const std::string& name) {
  const bool restored = ReadShapeInto(ws, first, second, count1, count2, name);
  FollowOutcome(ws, name, restored);
  return restored;
}

void RestoreKeptShape(Workspace& ws, const ShapeFileContents& kept, PointSet& first, PointSet& second,
                      int& count1, int& count2, const std::string& name) {
  TakeContents(kept, first, second, count1, count2);
  FollowOutcome(ws, name, true);
}

void RestoreKeptCounts(Workspace& ws, const ShapeFileContents& kept, int& count1, int& count2,
                       const std::string& name) {
  count1 = kept.count1;
  count2 = kept.count2;
  FollowOutcome(ws, name, true);
}

void TakeKeptLists(const ShapeFileContents& kept, PointSet& first, PointSet& second) {
  TakeList(kept.first, kept.count1, first);
  TakeList(kept.second, kept.count2, second);
}

namespace {

bool ReadShapeInto(Workspace& ws, PointSet& first, PointSet& second, int& count1, int& count2,
                   const std::string& name) {
  // One count for both lists (the component vectors of a .svd file): both
  // lists are read up to the second count. Such reads are not kept.
  bool shared = &count1 == &count2;
  ShapeFileMemo* memo = shared || !ws.session ? nullptr : &ws.session->Memo();
  if (const ShapeFileContents* kept = memo ? memo->Find(name) : nullptr) {
    TakeContents(*kept, first, second, count1, count2);
    return true;
  }
  FileIdentity file;
  bool notOrdinary = false, leftAsIs = false;
  std::vector<uint8_t> bytes =
      ReadFileBytes(DiskName(name), kReadLimit, TL_HERE, &file, &notOrdinary, &leftAsIs);
  if (notOrdinary) {  // a directory, pipe or device
    ws.pc.console.WriteLine(name + ": not a shape file (not an ordinary file)");
    return false;
  }
  if (leftAsIs)  // an average and covariance a killed run left half replaced
    ws.pc.console.WriteLine(name + ": read as it is (a pair left half replaced; the folder cannot be written)");
  ShapeFileContents contents;
  ShapeFileProblem problem =
      shared ? DecodeShapeFileSharedCount(bytes, contents) : DecodeShapeFile(bytes, contents);
  if (problem != ShapeFileProblem::kNone) {
    ws.pc.console.WriteLine(ShapeFileRefusal(name, problem, bytes.size()));
    return false;
  }
  if (memo) memo->Keep(name, contents, file);
  // Entries beyond the counts come back as zero, as the arrays are cleared
  // before the read.
  TakeContents(contents, first, second, count1, count2);
  return true;
}

}  // namespace

// ---- ShapeFileMemo ---------------------------------------------------------

namespace {
constexpr size_t kMemoLimit = 4096;  // far beyond the 600 files of a list
}

void ShapeFileMemo::Drop() {
  keepsPrinterFile_ = false;
  if (kept_.empty()) return;
  kept_.clear();
  ++generation_;
}

void ShapeFileMemo::DropFilesOf(std::span<const std::string> names) {
  for (const std::string& name : names) {
    if (kept_.empty()) return;
    FileIdentity file;
    std::string newEntry;
    if (!StoreTargetNow(name, &file, &newEntry)) return Drop();
    for (auto it = kept_.begin(); it != kept_.end();) {
      auto next = std::next(it);
      const bool replaced = !newEntry.empty() ? NameMayReach(DiskName(it->first), newEntry)
                                              : it->second.file == file || it->second.file == FileIdentity{};
      if (replaced) Erase(it);
      it = next;
    }
  }
}

void ShapeFileMemo::Erase(std::unordered_map<std::string, Kept>::iterator it) {
  kept_.erase(it);
  ++generation_;
}

void ShapeFileMemo::DropIfWritten() {
  if (keepsPrinterFile_ && printer_.Writes() != printerWrites_) Drop();
}

const ShapeFileContents* ShapeFileMemo::Find(const std::string& name) {
  DropIfWritten();
  auto it = kept_.find(name);
  return it == kept_.end() ? nullptr : &it->second.contents;
}

const ShapeFileContents* ShapeFileMemo::Load(const std::string& name) {
  if (const ShapeFileContents* kept = Find(name)) return kept;
  FileIdentity file;
  std::vector<uint8_t> bytes;
  bool notOrdinary = false;
  try {
    bytes = ReadFileBytes(DiskName(name), kReadLimit, TL_HERE, &file, &notOrdinary);
  } catch (const RunError&) {
    return nullptr;
  }
  if (notOrdinary) return nullptr;
  ShapeFileContents contents;
  if (DecodeShapeFile(bytes, contents) != ShapeFileProblem::kNone) return nullptr;
  Keep(name, contents, file);
  return Find(name);
}

void ShapeFileMemo::Keep(const std::string& name, const ShapeFileContents& contents,
                         const FileIdentity& file) {
  DropIfWritten();
  if (kept_.size() >= kMemoLimit) Drop();
  const FileIdentity* printed = printer_.File();
  if (printed && *printed == file && !keepsPrinterFile_) {
    keepsPrinterFile_ = true;
    printerWrites_ = printer_.Writes();
  }
  kept_.insert_or_assign(name, Kept{contents, file});
}

}  // namespace tl
