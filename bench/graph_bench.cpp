// The drawing a batch run repeats for each of its comparisons: the file-name
// box cleared and written, and a dot per fitted point.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/graph/graph.h"

namespace {

tl::Graph OpenedVga() {
  tl::Graph g(tl::AdapterKind::kVga);
  int driver = tl::kDetect, mode = 0;
  g.InitGraph(driver, mode, "");
  return g;
}

void BM_LabelBox(benchmark::State& state) {
  tl::Graph g = OpenedVga();
  const int maxX = g.GetMaxX(), maxY = g.GetMaxY();
  int i = 0;
  for (auto _ : state) {
    g.SetColor(13);
    g.SetViewPort(maxX * 3 / 4, maxY - 12, maxX - 1, maxY - 1, true);
    g.ClearViewPort();
    g.OutTextXY(0, 0, (++i & 1) ? "SHAPE001.DAT   " : "SHAPE002.DAT   ");
    g.SetViewPort(0, 0, maxX, maxY, true);
  }
  benchmark::DoNotOptimize(g.framebuffer().pixels.data());
}
BENCHMARK(BM_LabelBox);

// The label box as the batch plots write it again at every comparison: the
// box set, relabelled with the next file of the pass, the screen set back.
void BM_Relabel(benchmark::State& state) {
  tl::Graph g = OpenedVga();
  g.framebuffer().record.Keep(false);
  g.SetColor(13);
  const int maxX = g.GetMaxX(), maxY = g.GetMaxY();
  std::vector<std::string> names;
  for (int k = 1; k <= 600; ++k) {
    char name[8];
    std::snprintf(name, sizeof name, "B%04d", k);
    names.emplace_back(name);
  }
  size_t k = 0;
  for (auto _ : state) {
    g.SetViewPort(maxX * 3 / 4, maxY - 12, maxX - 1, maxY - 1, true);
    g.RelabelViewPort(names[k]);
    if (++k == names.size()) k = 0;
    g.SetViewPort(0, 0, maxX, maxY, true);
  }
  benchmark::DoNotOptimize(g.framebuffer().pixels.data());
}
BENCHMARK(BM_Relabel);

void BM_Dots(benchmark::State& state) {
  tl::Graph g = OpenedVga();
  int i = 0;
  for (auto _ : state) {
    ++i;
    g.MoveTo(i % 640, (i / 640) % 480);
    g.PutPixel(g.GetX(), g.GetY(), i & 15);
  }
}
BENCHMARK(BM_Dots);

void BM_SymbolLines(benchmark::State& state) {
  tl::Graph g = OpenedVga();
  for (auto _ : state) {
    g.MoveTo(300, 200);
    g.MoveRel(0, 3);
    g.LineRel(3, -3);
    g.LineRel(-3, -3);
    g.LineRel(-3, 3);
    g.LineRel(3, 3);
    g.MoveRel(0, -3);
  }
}
BENCHMARK(BM_SymbolLines);

void BM_FarLine(benchmark::State& state) {
  tl::Graph g = OpenedVga();
  for (auto _ : state) g.Line(-32768, -20000, 32767, 30000);
}
BENCHMARK(BM_FarLine);

}  // namespace
