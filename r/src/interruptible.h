// Parallel loops for the R entry points that answer Ctrl-C and time limits:
// the work runs on the worker pool in rounds of about 50 ms, and between
// rounds R's own thread looks for an interrupt, which ends the call with
// R's interrupt condition once the workers of the round are done.
#pragma once
#include <Rcpp.h>

#include <algorithm>
#include <chrono>
#include <functional>

#include "platform/worker_pool.h"

namespace tl_r {

inline void CheckInterruptOnce(void*) { R_CheckUserInterrupt(); }

// Whether R has an interrupt (or an elapsed time limit) pending; the jump
// it makes is caught here, not through C++ frames.
inline bool InterruptPending() { return R_ToplevelExec(CheckInterruptOnce, nullptr) == FALSE; }

}  // namespace tl_r

// Calls body(begin, end) over [0, count) on `threads` threads (1: on R's
// thread alone), checking for an interrupt between rounds.
inline void RunInPieces(int count, int threads, const std::function<void(int, int)>& body) {
  using Clock = std::chrono::steady_clock;
  tl::WorkerPool& pool = tl::WorkerPool::Shared();
  threads = std::max(1, std::min(threads, pool.Threads()));
  int round = threads, done = 0;
  while (done < count) {
    const int take = std::min(round, count - done);
    const auto start = Clock::now();
    if (threads == 1) {
      body(done, done + take);
    } else {
      const int piece = std::max(1, take / (4 * threads));
      pool.For(take, piece, threads, [&](int b, int e) { body(done + b, done + e); });
    }
    done += take;
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    // The next round sized for about 50 ms.
    const double scale = ms > 0 ? std::min(8.0, 50.0 / ms) : 8.0;
    round = std::max(threads, static_cast<int>(std::min<double>(1 << 30, take * scale)));
    if (done < count && tl_r::InterruptPending()) throw Rcpp::internal::InterruptedException();
  }
}
