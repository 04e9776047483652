// The lines of the batch text outputs: a line of fitted shapes (command b)
// holds 122 reals, each as " " and 4 decimals in 10.
#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "batch/batch_output_format.h"

namespace {

void BM_FittedShapesLine(benchmark::State& state) {
  std::mt19937_64 rng(4);
  std::uniform_real_distribution<double> coord(-60, 60);
  tl::PointSet fitted[16];
  for (tl::PointSet& p : fitted)
    for (int k = 1; k <= 60; ++k) p.X[k] = coord(rng), p.Y[k] = coord(rng);
  std::string out;
  out.reserve(1 << 16);
  int k = 0;
  for (auto _ : state) {
    out.clear();
    tl::AppendPairLine(out, 12, 345, 0.123456, 1.5, fitted[k], 60);
    benchmark::DoNotOptimize(out.data());
    k = (k + 1) % 16;
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(out.size()));
}
BENCHMARK(BM_FittedShapesLine);

}  // namespace
