// The pool that runs the fits of a batch pass: every index exactly once,
// whatever the sizes, however many jobs follow one another.
#include "platform/machine/worker_pool.h"

#include <gtest/gtest.h>

#include <pthread.h>

#include <atomic>
#include <csignal>
#include <vector>

namespace tl {
namespace {

struct Case {
  int count, piece, threads;
};

TEST(WorkerPool, EveryIndexExactlyOnce) {
  WorkerPool pool(4);
  const Case cases[] = {{0, 1, 4}, {1, 1, 4}, {5, 16, 4}, {17, 16, 4}, {600, 1, 4},
                        {600, 16, 2}, {600, 7, 99}, {1000, 1, 1}, {3, 1, 3}};
  for (const Case& c : cases) {
    std::vector<std::atomic<int>> seen(static_cast<size_t>(c.count));
    pool.For(c.count, c.piece, c.threads, [&](int begin, int end) {
      EXPECT_LE(end - begin, c.piece);
      for (int i = begin; i < end; ++i) seen[i].fetch_add(1);
    });
    for (int i = 0; i < c.count; ++i)
      ASSERT_EQ(seen[i].load(), 1) << "index " << i << " of " << c.count << ", piece " << c.piece;
  }
}

TEST(WorkerPool, ManyShortJobsInARowAllComplete) {
  WorkerPool pool(8);
  std::vector<long> sums(600);
  for (int job = 0; job < 3000; ++job) {
    pool.For(600, 1 + job % 20, 1 + job % 8, [&](int begin, int end) {
      for (int i = begin; i < end; ++i) sums[i] += i;
    });
  }
  for (int i = 0; i < 600; ++i) ASSERT_EQ(sums[i], 3000L * i);
}

TEST(WorkerPool, OneThreadRunsOnTheCaller) {
  WorkerPool pool(1);
  const auto caller = std::this_thread::get_id();
  int pieces = 0;
  pool.For(50, 10, 8, [&](int, int) {
    EXPECT_EQ(std::this_thread::get_id(), caller);
    ++pieces;
  });
  EXPECT_EQ(pieces, 5);
}

TEST(WorkerPool, WorkersTakeNoSignals) {
  WorkerPool pool(4);
  const auto caller = std::this_thread::get_id();
  std::atomic<int> checked{0}, open{0};
  pool.For(64, 1, 4, [&](int, int) {
    if (std::this_thread::get_id() == caller) {
      // Hold the caller until a worker has joined in (or long enough).
      for (int k = 0; k < 2000 && checked.load() == 0; ++k)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      return;
    }
    sigset_t mask;
    pthread_sigmask(SIG_SETMASK, nullptr, &mask);
    ++checked;
    if (!sigismember(&mask, SIGINT) || !sigismember(&mask, SIGWINCH)) ++open;
  });
  EXPECT_GT(checked.load(), 0);
  EXPECT_EQ(open.load(), 0);
  sigset_t mine;
  pthread_sigmask(SIG_SETMASK, nullptr, &mine);
  EXPECT_FALSE(sigismember(&mine, SIGINT));  // the caller's mask is as it was
}

}  // namespace
}  // namespace tl
