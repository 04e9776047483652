// Speed of the two fits and of one batch-table row of the residual report on
// random shapes: shape-2 a noisy similarity image of shape-1 (the usual
// case), or unrelated to it.
#include <benchmark/benchmark.h>

#include <random>
#include <cstdio>
#include <string>
#include <vector>

#include "fitting/four_fits.h"
#include "fitting/residual_report.h"
#include "fitting/robust_fit.h"
#include "fitting/selection.h"

namespace {

struct Shapes {
  tl::PointSet xy, uv;
};

Shapes RandomShapes(int n, unsigned seed, bool unrelated = false) {
  std::mt19937_64 rng(seed);
  std::uniform_real_distribution<double> coord(-100, 100), noise(-2, 2);
  Shapes s;
  for (int i = 1; i <= n; ++i) {
    s.xy.X[i] = coord(rng);
    s.xy.Y[i] = coord(rng);
    s.uv.X[i] = unrelated ? coord(rng) : 0.6 * s.xy.X[i] - 0.3 * s.xy.Y[i] + 12 + noise(rng);
    s.uv.Y[i] = unrelated ? coord(rng) : 0.3 * s.xy.X[i] + 0.6 * s.xy.Y[i] - 7 + noise(rng);
  }
  return s;
}

constexpr int kVariants = 16;  // cycle through shapes so no branch is learnt

void BM_LeastSquaresFit(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Shapes s[kVariants];
  for (int k = 0; k < kVariants; ++k) s[k] = RandomShapes(n, k + 1);
  int k = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(tl::LeastSquaresFit(s[k].xy, s[k].uv, n));
    k = (k + 1) % kVariants;
  }
}
BENCHMARK(BM_LeastSquaresFit)->Arg(8)->Arg(60);

void BM_RobustFit(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Shapes s[kVariants];
  for (int k = 0; k < kVariants; ++k) s[k] = RandomShapes(n, k + 1);
  int k = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(tl::RobustFit(s[k].xy, s[k].uv, n));
    k = (k + 1) % kVariants;
  }
}
BENCHMARK(BM_RobustFit)->Arg(8)->Arg(15)->Arg(60)->Unit(benchmark::kMicrosecond);

void BM_RobustFitUnrelated(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Shapes s[kVariants];
  for (int k = 0; k < kVariants; ++k) s[k] = RandomShapes(n, k + 1, true);
  int k = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(tl::RobustFit(s[k].xy, s[k].uv, n));
    k = (k + 1) % kVariants;
  }
}
BENCHMARK(BM_RobustFitUnrelated)->Arg(60)->Unit(benchmark::kMicrosecond);

// The middle one of n random values, the robust fit's step, by the selection
// the processor uses and by the plain one.
template <double (*select)(const double*, int, int)>
void BM_SelectMiddle(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  std::mt19937_64 rng(3);
  std::normal_distribution<double> value;
  double v[kVariants][tl::kMaxSelect];
  for (auto& row : v)
    for (double& x : row) x = value(rng);
  int k = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(select(v[k], n, n / 2));
    k = (k + 1) % kVariants;
  }
}
BENCHMARK(BM_SelectMiddle<tl::SelectKth>)->Arg(12)->Arg(24)->Arg(59);
BENCHMARK(BM_SelectMiddle<tl::SelectKthScalar>)->Arg(59);

void BM_ResidualTableRow(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const Shapes s = RandomShapes(n, 7);
  const tl::FitResult r = tl::LeastSquaresFit(s.xy, s.uv, n);
  tl::PointSet fit;
  tl::ApplyTransform(r.transform, s.uv, n, fit);
  std::string listing;
  listing.reserve(1 << 16);
  tl::ResidualMeasurement m;
  for (auto _ : state) {
    listing.clear();
    tl::MeasureResiduals(s.xy, fit, n, r.transform, m);
    tl::AppendResidualListing(tl::ResidualListing::kTableRow, "SHAPE001.DAT", "SHAPE002.DAT", s.xy,
                              fit, m, listing);
    benchmark::DoNotOptimize(m.metrics);
  }
}
BENCHMARK(BM_ResidualTableRow)->Arg(60);

// The row alone, as a batch table writes it: the measurements of a few
// comparisons and the names of a pass in turn.
void BM_ResidualTableRowText(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  constexpr int kRows = 16;
  tl::ResidualMeasurement m[kRows];
  for (int k = 0; k < kRows; ++k) {
    const Shapes s = RandomShapes(n, k + 1);
    const tl::FitResult r = tl::LeastSquaresFit(s.xy, s.uv, n);
    tl::PointSet fit;
    tl::ApplyTransform(r.transform, s.uv, n, fit);
    tl::MeasureResiduals(s.xy, fit, n, r.transform, m[k]);
  }
  std::vector<std::string> names;
  for (int k = 1; k <= 600; ++k) {
    char name[8];
    std::snprintf(name, sizeof name, "B%04d", k);
    names.emplace_back(name);
  }
  const tl::PointSet unused;
  std::string listing;
  listing.reserve(1 << 16);
  size_t k = 0;
  for (auto _ : state) {
    if (listing.size() > (1 << 15)) listing.clear();
    tl::AppendResidualListing(tl::ResidualListing::kTableRow, "B0001", names[k], unused, unused, m[k % kRows],
                              listing);
    if (++k == names.size()) k = 0;
  }
  benchmark::DoNotOptimize(listing.data());
}
BENCHMARK(BM_ResidualTableRowText)->Arg(60);

// What a least-squares comparison computes ahead: the fit, the fitted
// landmarks, the residual metrics and the table row.
void BM_LeastSquaresComparison(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Shapes s[kVariants];
  for (int k = 0; k < kVariants; ++k) s[k] = RandomShapes(n, k + 1);
  std::string listing;
  listing.reserve(1 << 16);
  tl::PointSet fit;
  tl::ResidualMeasurement m;
  int k = 0;
  for (auto _ : state) {
    const tl::FitResult r = tl::LeastSquaresFit(s[k].xy, s[k].uv, n);
    tl::ApplyTransform(r.transform, s[k].uv, n, fit);
    tl::MeasureResiduals(s[k].xy, fit, n, r.transform, m);
    listing.clear();
    tl::AppendResidualListing(tl::ResidualListing::kTableRow, "SHAPE001.DAT", "SHAPE002.DAT", s[k].xy,
                              fit, m, listing);
    benchmark::DoNotOptimize(m.metrics);
    k = (k + 1) % kVariants;
  }
}
BENCHMARK(BM_LeastSquaresComparison)->Arg(60);

// The numbers of the same comparison four files side by side, sixteen at a
// call, as a batch pass makes them (the own sums made once): the time is
// per comparison.
void BM_LeastSquaresComparisonByFour(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Shapes s[kVariants];
  tl::OwnSums sums[kVariants];
  const tl::PointSet* shapes[kVariants];
  const tl::OwnSums* sumsOf[kVariants];
  for (int k = 0; k < kVariants; ++k)
    s[k] = RandomShapes(n, k + 1), sums[k] = tl::OwnSumsOf(s[k].uv, n), shapes[k] = &s[k].uv, sumsOf[k] = &sums[k];
  const tl::OwnSums xySums = tl::OwnSumsOf(s[0].xy, n);
  tl::LeastSquaresComparison out[kVariants];
  for (auto _ : state) {
    benchmark::DoNotOptimize(tl::CompareByLeastSquaresInFours(s[0].xy, xySums, shapes, sumsOf, n, out));
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(kVariants * state.iterations());
}
BENCHMARK(BM_LeastSquaresComparisonByFour)->Arg(60);

}  // namespace
