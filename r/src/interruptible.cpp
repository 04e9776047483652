#include "interruptible.h"

#include <Rcpp.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kAskEvery = std::chrono::milliseconds(20);

// Asks R for a pending interrupt or an expired time limit. R raises either
// by a long jump; the unwind protection turns it into a C++ exception here
// and the entry point's frame carries the jump on once the stack is unwound.
void AskR() {
  Rcpp::unwindProtect([]() -> SEXP {
    R_CheckUserInterrupt();
    return R_NilValue;
  });
}

// Pieces of a few milliseconds: a thread doubles its piece while pieces
// take under 2 ms and halves it when one takes over 8 ms, so that a stop
// is noticed soon whatever one index costs.
class PieceSize {
 public:
  int Next() const { return size_; }
  void Took(Clock::duration d) {
    if (d < std::chrono::milliseconds(2) && size_ < (1 << 20)) size_ *= 2;
    else if (d > std::chrono::milliseconds(8) && size_ > 1) size_ /= 2;
  }

 private:
  int size_ = 1;
};

struct Run {
  const int count;
  const std::function<void(int, int)>& body;
  std::atomic<long long> next{0};  // wide: threads may take pieces past count near INT_MAX
  std::atomic<bool> stop{false};
  std::mutex mutex;
  std::condition_variable done;
  int running = 0;
  std::exception_ptr error;

  // Pieces until the work is taken or the run is stopped.
  void Work() {
    PieceSize piece;
    while (!stop.load(std::memory_order_relaxed)) {
      const long long first = next.fetch_add(piece.Next());
      if (first >= count) break;
      const int begin = static_cast<int>(first);
      const int end = static_cast<int>(std::min<long long>(count, first + piece.Next()));
      const Clock::time_point start = Clock::now();
      try {
        body(begin, end);
      } catch (...) {
        std::lock_guard<std::mutex> lock(mutex);
        if (!error) error = std::current_exception();
        stop = true;
      }
      piece.Took(Clock::now() - start);
    }
  }
};

void RunHere(Run& run) {
  PieceSize piece;
  Clock::time_point asked = Clock::now();
  for (int begin = 0; begin < run.count;) {
    const int end = static_cast<int>(std::min<long long>(run.count, 0LL + begin + piece.Next()));
    const Clock::time_point start = Clock::now();
    run.body(begin, end);
    const Clock::time_point now = Clock::now();
    piece.Took(now - start);
    begin = end;
    if (now - asked >= kAskEvery) {
      AskR();
      asked = Clock::now();
    }
  }
}

// The workers of one run: stopped and joined however the run ends.
class Workers {
 public:
  explicit Workers(Run& run) : run_(run) {}
  ~Workers() {
    run_.stop = true;
    for (std::thread& t : threads_) t.join();
  }
  void Start(int n) {
    for (int i = 0; i < n; ++i) {
      {
        std::lock_guard<std::mutex> lock(run_.mutex);
        ++run_.running;
      }
      try {
        threads_.emplace_back([this] {
          run_.Work();
          std::lock_guard<std::mutex> lock(run_.mutex);
          --run_.running;
          run_.done.notify_one();
        });
      } catch (const std::system_error&) {  // no more threads to be had
        std::lock_guard<std::mutex> lock(run_.mutex);
        --run_.running;
        break;
      }
    }
  }
  bool Any() const { return !threads_.empty(); }

 private:
  Run& run_;
  std::vector<std::thread> threads_;
};

}  // namespace

void RunInPieces(int count, int threads, const std::function<void(int, int)>& body) {
  if (count <= 0) return;
  Run run{count, body};
  threads = std::clamp(threads, 1, count);
  if (threads == 1) return RunHere(run);
  {
    Workers workers(run);
    workers.Start(threads);
    if (!workers.Any()) return RunHere(run);
    std::unique_lock<std::mutex> lock(run.mutex);
    while (run.running > 0) {
      if (run.done.wait_for(lock, kAskEvery, [&] { return run.running == 0; })) break;
      lock.unlock();
      AskR();  // on an interrupt: ~Workers stops and joins them, then it goes on
      lock.lock();
    }
  }
  if (run.error) std::rethrow_exception(run.error);
}
