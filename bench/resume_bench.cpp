// Reading a long journal to resume: the memory a 200 MB journal takes is
// the bytes replayed, not the whole file and a number per key beside it.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/console/key_journal.h"

namespace {

// The peak resident size of the process so far, which Linux gives in KiB. It never falls, so a
// difference of two calls shows only growth past the earlier peak.
long PeakKiB() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss;
}

void BM_ReadJournalToResume(benchmark::State& state) {
  const size_t size = static_cast<size_t>(state.range(0)) << 20;
  char path[] = "/tmp/tl-resume-bench-XXXXXX";
  const int fd = mkstemp(path);
  const std::string line = "X\nOV01\nY\nLA01\nS\nL\nJ\nZ\n";
  std::string block;
  while (block.size() < (1 << 20)) block += line;
  // Whole blocks are written, so the file ends at or just past the size: a block is 47663 lines of
  // 22 bytes, 1048586 in all, and 200 of them pass 200 MiB by 2000 bytes.
  for (size_t written = 0; written < size; written += block.size())
    if (write(fd, block.data(), block.size()) != static_cast<ssize_t>(block.size())) state.SkipWithError("write");
  close(fd);
  // Taken once the block is built, so that its memory is not counted as the reader's.
  const long before = PeakKiB();
  size_t replayed = 0;
  for (auto _ : state) {
    std::string bytes, error;
    if (!tl::ReadJournalToResume(path, "", &bytes, &error)) state.SkipWithError(error.c_str());
    replayed = bytes.size();
    benchmark::DoNotOptimize(bytes.data());
  }
  unlink(path);
  state.counters["replayed_MiB"] = static_cast<double>(replayed) / (1 << 20);
  state.counters["peak_growth_MiB"] = static_cast<double>(PeakKiB() - before) / 1024;
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(size));
}
// A fixed single iteration avoids trial runs, which would raise the peak beforehand and hide the
// growth.
BENCHMARK(BM_ReadJournalToResume)->Arg(200)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
