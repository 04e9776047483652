#include "workspace/shape_file.h"

#include <algorithm>
#include <cassert>
#include <iterator>
#include <string>
#include <vector>

#include "base/cp437.h"
#include "platform/console/console.h"
#include "platform/files/files.h"
#include "platform/printer/printer.h"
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
    OneListingPerFolder oneListing;  // what the store replaces and where it writes, as at one moment
    if (ws.session) ws.session->Memo().DropFilesOf(diskNames, &oneListing);  // before their identities change
    WriteFilesAtomically(files, TL_HERE, &oneListing);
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

// The slot's lists, counts and names in the Workspace.
struct SlotParts {
  PointSet& first;
  PointSet& second;
  int& count1;
  int& count2;
  std::string* name;  // with the name last restored into the slot; none for the component vectors
  std::string* kept;
};

SlotParts PartsOf(Workspace& ws, ShapeSlot slot) {
  ShapePair& s = ws.shapes;
  switch (slot) {
    case ShapeSlot::kShape1: return {s.XY, s.XA, s.N, s.NXA, &ws.names.Name1, &ws.names.keptName1};
    case ShapeSlot::kShape2: return {s.UV, s.UA, s.N, s.NUA, &ws.names.Name2, &ws.names.keptName2};
    case ShapeSlot::kComponents: break;
  }
  return {ws.Svd1, ws.Svd2, s.N, s.N, nullptr, nullptr};
}

// The slot's name follows the outcome of a restore: a restored file's name
// is kept, a refused one gives way to the name kept before.
void FollowOutcome(const SlotParts& to, const std::string& name, bool restored) {
  if (!to.name) return;
  if (!restored) {
    *to.name = *to.kept;
    return;
  }
  *to.kept = name;
  if (*to.name != name) *to.name = name;  // a batch step has named the file already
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

// The counts into the slot's counts; the component vectors share one (both
// counts of their contents are it).
void TakeCounts(const ShapeFileContents& contents, const SlotParts& to) {
  to.count1 = contents.count1;
  to.count2 = contents.count2;
}

// The contents of `name` for `slot`: the memo's own when kept, else read
// into `read`; nullptr when refused.
const ShapeFileContents* Read(Workspace& ws, ShapeSlot slot, const std::string& name, ShapeFileContents& read) {
  const bool shared = slot == ShapeSlot::kComponents;
  ShapeFileMemo* memo = shared || !ws.session ? nullptr : &ws.session->Memo();
  if (const ShapeFileContents* kept = memo ? memo->Find(name) : nullptr) return kept;
  FileIdentity file;
  bool notOrdinary = false, leftAsIs = false;
  std::vector<uint8_t> bytes =
      ReadFileBytes(DiskName(name), kReadLimit, TL_HERE, &file, &notOrdinary, &leftAsIs);
  if (notOrdinary) {  // a directory, pipe or device
    ws.pc.console.WriteLine(name + ": not a shape file (not an ordinary file)");
    return nullptr;
  }
  if (leftAsIs)  // an average and covariance a killed run left half replaced
    ws.pc.console.WriteLine(name + ": read as it is (a pair left half replaced; the folder cannot be written)");
  ShapeFileProblem problem = shared ? DecodeShapeFileSharedCount(bytes, read) : DecodeShapeFile(bytes, read);
  if (problem != ShapeFileProblem::kNone) {
    ws.pc.console.WriteLine(ShapeFileRefusal(name, problem, bytes.size()));
    return nullptr;
  }
  if (memo) memo->Keep(name, read, file);
  return &read;
}

}  // namespace

std::optional<ShapeFileContents> ReadShapeFile(Workspace& ws, ShapeSlot slot, const std::string& name) {
  ShapeFileContents read;
  const ShapeFileContents* contents = Read(ws, slot, name, read);
  if (!contents) return std::nullopt;
  return *contents;
}

bool RestoreShape(Workspace& ws, ShapeSlot slot, const std::string& name) {
  const SlotParts to = PartsOf(ws, slot);
  ShapeFileContents read;
  const ShapeFileContents* contents = Read(ws, slot, name, read);
  if (contents) {
    // Entries beyond the counts come back as zero, as the arrays are
    // cleared before the read.
    TakeKeptLists(*contents, to.first, to.second);
    TakeCounts(*contents, to);
  }
  FollowOutcome(to, name, contents != nullptr);
  return contents != nullptr;
}

void RestoreKeptShape(Workspace& ws, ShapeSlot slot, const ShapeFileContents& kept, const std::string& name) {
  const SlotParts to = PartsOf(ws, slot);
  TakeKeptLists(kept, to.first, to.second);
  TakeCounts(kept, to);
  FollowOutcome(to, name, true);
}

void RestoreKeptCounts(Workspace& ws, ShapeSlot slot, const ShapeFileContents& kept, const std::string& name) {
  const SlotParts to = PartsOf(ws, slot);
  TakeCounts(kept, to);
  FollowOutcome(to, name, true);
}

void TakeKeptLists(const ShapeFileContents& kept, PointSet& first, PointSet& second) {
  TakeList(kept.first, kept.count1, first);
  TakeList(kept.second, kept.count2, second);
}

// ---- ShapeFileMemo ---------------------------------------------------------

namespace {
constexpr size_t kMemoLimit = 4096;  // far beyond the 600 files of a list
}

void ShapeFileMemo::Drop() {
  keepsPrinterFile_ = false;
  if (index_.empty() && slots_.empty()) return;
  index_.clear();
  slots_.clear();
  ++generation_;
}

void ShapeFileMemo::DropFilesOf(std::span<const std::string> names, OneListingPerFolder* listing) {
  for (const std::string& name : names) {
    if (index_.empty()) return;
    FileIdentity file;
    std::string newEntry;
    if (!StoreTargetNow(name, &file, &newEntry, listing)) return Drop();
    for (auto it = index_.begin(); it != index_.end();) {
      auto next = std::next(it);
      const FileIdentity& kept = slots_[it->second].file;
      const bool replaced = !newEntry.empty() ? NameMayReach(DiskName(it->first), newEntry)
                                              : kept == file || kept == FileIdentity{};
      if (replaced) Erase(it);
      it = next;
    }
  }
}

void ShapeFileMemo::Erase(std::unordered_map<std::string, uint32_t>::iterator it) {
  slots_[it->second] = Kept{};
  index_.erase(it);
  ++generation_;
}

void ShapeFileMemo::DropIfWritten() {
  if (keepsPrinterFile_ && printer_.Writes() != printerWrites_) Drop();
}

const ShapeFileContents* ShapeFileMemo::Find(const std::string& name) {
  DropIfWritten();
  auto it = index_.find(name);
  return it == index_.end() ? nullptr : &slots_[it->second].contents;
}

KeptShape ShapeFileMemo::Load(const std::string& name) {
  DropIfWritten();
  auto it = index_.find(name);
  if (it == index_.end()) {
    FileIdentity file;
    std::vector<uint8_t> bytes;
    bool notOrdinary = false;
    try {
      bytes = ReadFileBytes(DiskName(name), kReadLimit, TL_HERE, &file, &notOrdinary);
    } catch (const RunError&) {
      return {};
    }
    if (notOrdinary) return {};
    ShapeFileContents contents;
    if (DecodeShapeFile(bytes, contents) != ShapeFileProblem::kNone) return {};
    Keep(name, contents, file);
    it = index_.find(name);
    if (it == index_.end()) return {};
  }
  return {it->second, generation_};
}

void ShapeFileMemo::Keep(const std::string& name, const ShapeFileContents& contents,
                         const FileIdentity& file) {
  DropIfWritten();
  if (slots_.size() >= kMemoLimit) Drop();
  const FileIdentity* printed = printer_.File();
  if (printed && *printed == file && !keepsPrinterFile_) {
    keepsPrinterFile_ = true;
    printerWrites_ = printer_.Writes();
  }
  // Kept again under a name kept already: what was handed out for it goes.
  if (auto it = index_.find(name); it != index_.end()) Erase(it);
  index_.emplace(name, static_cast<uint32_t>(slots_.size()));
  slots_.push_back(Kept{contents, file});
}

}  // namespace tl
