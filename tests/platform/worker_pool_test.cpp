// The pool that runs the fits of a batch pass: every index exactly once,
// whatever the sizes, however many jobs follow one another.
#include "platform/worker_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

namespace tl {
namespace {

struct Case {
  int count, piece, threads;
};

TEST(WorkerPool, EveryIndexExactlyOnce) {
  WorkerPool pool(4);
  // The edges: no indices at all, a piece larger than the count, more threads asked for than the
  // pool has, and an uneven split, where 600 in pieces of 7 leaves a last piece of 5.
  const Case cases[] = {{0, 1, 4}, {1, 1, 4}, {5, 16, 4}, {17, 16, 4}, {600, 1, 4},
                        {600, 16, 2}, {600, 7, 99}, {1000, 1, 1}, {3, 1, 3}};
  for (const Case& c : cases) {
    // Counters rather than flags, so an index run twice shows as 2; atomic because pieces may run
    // at the same time.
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
  // Plain longs: this relies on each index belonging to one piece per job, and on For returning
  // only when its job is done. A lost or repeated piece leaves a sum other than 3000 * i.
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

}  // namespace
}  // namespace tl
