// The program's biggest job: a printed batch table (stats key j) over a list
// of shape files, every file compared with every other.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "batch/batch_run.h"
#include "batch/dialogs/list_files.h"
#include "platform/machine/clock.h"
#include "platform/console/console.h"
#include "platform/displays/display.h"
#include "platform/graph/graph.h"
#include "platform/machine/machine.h"
#include "platform/printer/printer.h"
#include "shapes/shape_codec.h"
#include "workspace/workspace.h"

namespace {

class QuietDisplay : public tl::Display {
 public:
  int ReadKey() override { return kEndOfInput; }
  void StandardOutput(std::string_view) override {}
};

// A working directory with `files` shape files of 30 landmarks and their list.
class ShapeFolder {
 public:
  explicit ShapeFolder(int files) : old_(std::filesystem::current_path()) {
    std::string tmpl = (std::filesystem::temp_directory_path() / "tl-bench-XXXXXX").string();
    dir_ = mkdtemp(tmpl.data());
    std::filesystem::current_path(dir_);
    std::ofstream list("BENCH.LST", std::ios::binary);
    list << files << "\r\n";
    for (int f = 1; f <= files; ++f) {
      tl::PointSet p, none;
      for (int k = 1; k <= 30; ++k) {
        p.X[k] = 10 * std::cos(k * 0.2) + 0.01 * ((f * k) % 7);
        p.Y[k] = 5 * std::sin(k * 0.2) + 0.02 * ((f + k) % 5);
      }
      tl::ShapeFileBytes bytes = tl::EncodeShapeFile(p, 30, none, 0);
// GCC 12 reports a false -Wrestrict overlap in "literal" + std::string once
// the string code is inlined at -O2 and above; the concatenation is sound.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
      std::string name = "S" + std::to_string(f) + ".SHP";
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
      std::ofstream(name, std::ios::binary)
          .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
      list << name << "\r\n";
    }
  }
  ~ShapeFolder() {
    std::filesystem::current_path(old_);
    std::filesystem::remove_all(dir_);
  }

 private:
  std::filesystem::path old_, dir_;
};

void BM_PrintedTable(benchmark::State& state) {
  const int files = static_cast<int>(state.range(0));
  ShapeFolder folder(files);
  QuietDisplay display;
  tl::Console console(display);
  tl::Graph graph(tl::AdapterKind::kVga);
  int driver = tl::kDetect, mode = 0;
  graph.InitGraph(driver, mode, "");
  tl::PrinterPort printer("/dev/null");
  printer.Open();
  tl::Clock clock(tl::DateTime{1994, 3, 7, 14, 5, 9, 0});
  tl::Machine machine{console, graph, printer, clock};
  tl::Workspace ws(machine);
  ws.list.listName = "BENCH.LST";
  tl::ReadListFile(ws);
  ws.command.CommandKey = 'j';
  ws.cursor.rangeType = 1;
  ws.cursor.range1 = ws.cursor.range2 = {1, static_cast<uint16_t>(files)};
  for (auto _ : state) tl::RunBatch(ws, tl::Command::kTable);
  state.SetItemsProcessed(state.iterations() * files * files);
}
BENCHMARK(BM_PrintedTable)->Arg(100)->Arg(600)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
