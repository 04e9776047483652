// A shape file of arbitrary bytes restored through the Workspace, as main X
// and Y and the fits do: refused with its message and nothing changed, or
// restored and then shown by the point editor, fitted both ways with the
// residual report printed, stored again (the same values come back) and
// read as component vectors. A run-time error here is a finding: the file
// exists and can be read, and the only input is the editor's exit.
#include <cmath>
#include <cstdint>
#include <fstream>
#include <optional>

#include "fuzz_check.h"
#include "fuzz_machine.h"
#include "platform/files/errors.h"
#include "shapes/point_editing.h"
#include "shell/main_menu.h"
#include "workspace/fit_dispatch.h"
#include "workspace/shape_file.h"

namespace {

using namespace tl;

void Write(const char* name, const uint8_t* data, size_t size) {
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  FUZZ_CHECK(out.good());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::EnterScratchDirectory();
  Write("s", data, size);

  fuzz::FuzzMachine m;
  Workspace& ws = *m.ws;
  try {
    ws.names.Name1 = ws.names.Name2 = "s";
    const PointSet before = ws.shapes.XY;
    if (!RestoreShape(ws, ShapeSlot::kShape1, ws.names.Name1)) {
      FUZZ_CHECK(ws.shapes.N == 0 && ws.shapes.NXA == 0 && ws.shapes.XY.X == before.X);
      // The shared-count read refuses what the paired read refuses for size.
      return 0;
    }
    FUZZ_CHECK(ws.shapes.N >= 0 && ws.shapes.N <= kMaxPoints && ws.shapes.NXA >= 0 && ws.shapes.NXA <= kMaxPoints);

    m.display.Feed("61\n");
    EditPoints(ws.pc.console, ws.shapes.N, ws.shapes.XY);
    ShowMainMenu(ws);
    for (FitType mode : {FitType::kLeastSquares, FitType::kRobust}) {
      ws.fit.FitMode = mode;
      ws.command.CommandKey = 'J';
      FitShape2(ws);
    }

    StoreShape(ws, ws.shapes.XY, ws.shapes.XA, ws.shapes.N, ws.shapes.NXA, "t");
    const std::optional<ShapeFileContents> stored = ReadShapeFile(ws, ShapeSlot::kShape2, "t");
    FUZZ_CHECK(stored);
    FUZZ_CHECK(stored->count1 == ws.shapes.N && stored->count2 == ws.shapes.NXA &&
               stored->first.X == ws.shapes.XY.X && stored->first.Y == ws.shapes.XY.Y &&
               stored->second.X == ws.shapes.XA.X && stored->second.Y == ws.shapes.XA.Y);

    RestoreShape(ws, ShapeSlot::kComponents, "s");
    FUZZ_CHECK(ws.shapes.N >= 0 && ws.shapes.N <= kMaxPoints);
  } catch (const RunError& e) {
    std::fprintf(stderr, "run-time error %u at line %u\n", e.code, e.where.offset);
    std::abort();
  }
  return 0;
}
