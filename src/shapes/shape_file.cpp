#include "shapes/shape_file.h"

#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/files.h"
#include "shapes/point_set.h"
#include "shapes/shape_codec.h"
#include "shell/workspace.h"

namespace tl {
namespace {

// More than a shape file holds, so that a longer file is seen to be longer.
constexpr size_t kReadLimit = 64 * 1024;

}  // namespace

void StoreShape(Workspace& ws, const PointSet& first, const PointSet& second, int count1,
                int count2, const std::string& name) {
  ShapeFileBytes bytes = EncodeShapeFile(first, count1, second, count2);
  WriteFileAtomically(name, bytes, TL_HERE);
  ws.pc.console.WriteLine("N= " + std::to_string(count1) + "  NN= " + std::to_string(count2));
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

bool RestoreShape(Workspace& ws, PointSet& first, PointSet& second, int& count1, int& count2,
                  const std::string& name) {
  std::vector<uint8_t> bytes = ReadFileBytes(name, kReadLimit, TL_HERE);
  ShapeFileContents contents;
  // One count for both lists (the component vectors of a .svd file): both
  // lists are read up to the second count.
  bool shared = &count1 == &count2;
  ShapeFileProblem problem =
      shared ? DecodeShapeFileSharedCount(bytes, contents) : DecodeShapeFile(bytes, contents);
  if (problem != ShapeFileProblem::kNone) {
    ws.pc.console.WriteLine(ShapeFileRefusal(name, problem, bytes.size()));
    return false;
  }
  // Entries beyond the counts come back as zero, as the arrays are cleared
  // before the read.
  first = contents.first;
  second = contents.second;
  count1 = contents.count1;
  count2 = contents.count2;
  return true;
}

}  // namespace tl
