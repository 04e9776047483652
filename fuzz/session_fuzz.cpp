// Whole runs of the program over arbitrary keystrokes: the stats menu, the
// main loop and every dialog they reach, over a working directory that holds
// three shape files, a list of them and a component-vector file, written
// afresh for each input. Any run-time error is an expected end of a run
// (missing files, bad numbers, the end of the input) and goes through the
// exit handler as in main, and so does a halt; a sanitizer report or any
// other exception is a finding.
//
// Typed lines lose their slashes and backslashes, so that every file the run
// names lies in the scratch directory.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "fuzz_check.h"
#include "fuzz_machine.h"
#include "graphics/display_setup.h"
#include "platform/files/errors.h"
#include "shapes/point_set.h"
#include "shapes/shape_codec.h"
#include "shell/initialize.h"
#include "shell/main_loop.h"
#include "workspace/exit_handler.h"
#include "workspace/workspace.h"

namespace {

using namespace tl;
namespace fs = std::filesystem;

// A line display whose lines never name another directory.
class ConfinedDisplay : public fuzz::LineDisplay {
 public:
  std::optional<std::string> ReadLine() override {
    std::optional<std::string> line = LineDisplay::ReadLine();
    if (line) std::erase_if(*line, [](char c) { return c == '/' || c == '\\'; });
    return line;
  }
};

void WriteFile(const std::string& name, const std::string& bytes) {
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  FUZZ_CHECK(out.good());
}

std::string Shape(std::initializer_list<std::pair<double, double>> points, int accents) {
  PointSet first, second;
  int n = 0;
  for (auto [x, y] : points) {
    ++n;
    first.X[n] = x;
    first.Y[n] = y;
    second.X[n] = y;
    second.Y[n] = -x;
  }
  ShapeFileBytes b = EncodeShapeFile(first, n, second, std::min(n, accents));
  return std::string(b.begin(), b.end());
}

// The scratch directory as each run finds it.
void Fixtures() {
  const fs::path here = fs::current_path();
  FUZZ_CHECK(here.filename().string().rfind("tl-fuzz-", 0) == 0);
  for (const auto& e : fs::directory_iterator(here)) fs::remove_all(e.path());
  WriteFile("A", Shape({{0, 0}, {10, 0}, {0, 10}, {5, 5}}, 2));
  WriteFile("B", Shape({{0, 0}, {10, 1}, {1, 10}, {6, 5}}, 0));
  WriteFile("C", Shape({{1, 0}, {11, 0}, {0, 9}, {5, 6}}, 1));
  WriteFile("S.svd", Shape({{1, 0}, {0, 1}, {-1, 0}, {0, -1}}, 4));
  WriteFile("L.LST", "3\nA\nB\nC\n");
}


}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::EnterScratchDirectory();
  Fixtures();
  fuzz::MachineOver<ConfinedDisplay> m;
  m.display.Feed(std::string(reinterpret_cast<const char*>(data), size));
  Workspace& ws = *m.ws;
  try {
    FUZZ_CHECK(DetectGraphics(ws));
    Initialize(ws);
    MainLoop(ws);
    m.printer.Flush();
    FinishRun(&ws, 0, std::nullopt);
  } catch (const RunError& e) {
    m.printer.Flush();
    FinishRun(&ws, e.code, e.where);
  } catch (const Halt& h) {
    m.printer.Flush();
    FinishRun(&ws, h.code, std::nullopt);
  }
  FUZZ_CHECK(ws.shapes.N >= 0 && ws.shapes.N <= kMaxPoints);
  FUZZ_CHECK(ws.shapes.NXA >= 0 && ws.shapes.NXA <= kMaxPoints && ws.shapes.NUA >= 0 && ws.shapes.NUA <= kMaxPoints);
  return 0;
}
