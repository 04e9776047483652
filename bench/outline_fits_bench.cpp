// The two fits on shapes like those of the batch benchmark (batch_run.sh):
// outlines near one base shape, each turned, scaled, shifted and every
// landmark disturbed, from the same generator. The fits' time depends on
// the shapes (how far apart the middle quotients of the repeated medians
// lie), so these are the figures to set beside the batch rows: every file
// fitted onto every other, as a printed table does.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "fitting/least_squares.h"
#include "fitting/robust_fit.h"

namespace {

constexpr int kOutlines = 600;

// The minimal standard generator of batch_run.sh, and its shapes rounded
// to the four decimals the script writes.
std::vector<tl::PointSet> Outlines(int count, int n) {
  uint64_t x = 20240101;
  auto rnd = [&] {
    x = (x * 48271) % 2147483647;
    return static_cast<double>(x) / 2147483647;
  };
  const double pi = std::atan2(0, -1);
  std::vector<double> bx(n + 1), by(n + 1);
  for (int k = 1; k <= n; ++k) {
    const double t = 2 * pi * (k - 1) / n;
    bx[k] = 40 * std::cos(t) + 8 * std::cos(3 * t);
    by[k] = 25 * std::sin(t) + 5 * std::sin(2 * t);
  }
  auto four = [](double v) { return std::round(v * 1e4) / 1e4; };
  std::vector<tl::PointSet> shapes(count);
  for (tl::PointSet& s : shapes) {
    const double a = (rnd() - 0.5) * 0.6, sc = 0.8 + 0.4 * rnd();
    const double tx = (rnd() - 0.5) * 20, ty = (rnd() - 0.5) * 20;
    for (int k = 1; k <= n; ++k) {
      const double u = bx[k] + (rnd() - 0.5) * 3, v = by[k] + (rnd() - 0.5) * 3;
      s.X[k] = four(sc * (std::cos(a) * u - std::sin(a) * v) + tx);
      s.Y[k] = four(sc * (std::sin(a) * u + std::cos(a) * v) + ty);
    }
  }
  return shapes;
}

template <tl::FitResult (*fit)(const tl::PointSet&, const tl::PointSet&, int)>
void BM_FitOutlines(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const std::vector<tl::PointSet> shapes = Outlines(kOutlines, n);
  int i = 0, j = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(fit(shapes[i], shapes[j], n));
    if (++j == kOutlines) j = 0, i = (i + 1) % kOutlines;
  }
}
BENCHMARK(BM_FitOutlines<tl::LeastSquaresFit>)->Name("BM_LeastSquaresFitOutlines")->Arg(60);
BENCHMARK(BM_FitOutlines<tl::RobustFit>)->Name("BM_RobustFitOutlines")->Arg(60)->Unit(benchmark::kMicrosecond);

// Least squares with the own sums of each shape made once, as a batch pass
// has them.
void BM_LeastSquaresFitOwnSums(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const std::vector<tl::PointSet> shapes = Outlines(kOutlines, n);
  std::vector<tl::OwnSums> sums;
  for (const tl::PointSet& s : shapes) sums.push_back(tl::OwnSumsOf(s, n));
  int i = 0, j = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(tl::LeastSquaresFit(shapes[i], sums[i], shapes[j], sums[j], n));
    if (++j == kOutlines) j = 0, i = (i + 1) % kOutlines;
  }
}
BENCHMARK(BM_LeastSquaresFitOwnSums)->Arg(60);

}  // namespace
