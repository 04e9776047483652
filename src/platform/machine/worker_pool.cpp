#include "platform/machine/worker_pool.h"

#include <algorithm>
#include <csignal>
#include <pthread.h>
#include <sched.h>

namespace tl {

namespace {

// Processors this process may run on (taskset and cgroups narrow them).
int UsableProcessors() {
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
  return std::max(1u, std::thread::hardware_concurrency());
}

constexpr int kMostThreads = 32;

}  // namespace

WorkerPool& WorkerPool::Shared() {
  static WorkerPool pool(std::min(UsableProcessors(), kMostThreads));
  return pool;
}

WorkerPool::WorkerPool(int threads) : threads_(std::max(1, threads)) {}

WorkerPool::~WorkerPool() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  for (std::thread& t : workers_) t.join();
}

void WorkerPool::Start() {
  if (!workers_.empty() || threads_ <= 1) return;
  // The workers take no signals (they inherit the mask they start with):
  // Ctrl-Break, a resized terminal and the like stay with the thread that
  // reads the keys, whose waits they interrupt.
  sigset_t all, old;
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &old);
  workers_.reserve(threads_ - 1);
  for (int k = 1; k < threads_; ++k) workers_.emplace_back([this] { Work(); });
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
}

void WorkerPool::RunPieces() {
  for (;;) {
    const int begin = next_.fetch_add(piece_, std::memory_order_relaxed);
    if (begin >= count_) return;
    (*body_)(begin, std::min(begin + piece_, count_));
  }
}

void WorkerPool::Work() {
  unsigned seen = 0;
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    wake_.wait(lock, [&] { return stop_ || (open_ && job_ != seen && wanted_ > 0); });
    if (stop_) return;
    seen = job_;
    --wanted_;
    ++active_;
    lock.unlock();
    RunPieces();
    lock.lock();
    if (--active_ == 0) idle_.notify_one();
  }
}

void WorkerPool::For(int count, int piece, int threads, const std::function<void(int, int)>& body) {
  if (count <= 0) return;
  piece = std::max(1, piece);
  const int helpers = std::min({threads_, threads, (count + piece - 1) / piece}) - 1;
  if (helpers <= 0) {
    for (int begin = 0; begin < count; begin += piece) body(begin, std::min(begin + piece, count));
    return;
  }
  Start();
  {
    std::lock_guard<std::mutex> lock(mutex_);
    body_ = &body;
    count_ = count;
    piece_ = piece;
    next_.store(0, std::memory_order_relaxed);
    open_ = true;
    wanted_ = helpers;
    ++job_;
  }
  if (helpers >= static_cast<int>(workers_.size())) wake_.notify_all();
  else
    for (int k = 0; k < helpers; ++k) wake_.notify_one();
  RunPieces();
  // Workers that have not joined in yet stay out; those inside finish the
  // pieces they took.
  std::unique_lock<std::mutex> lock(mutex_);
  open_ = false;
  wanted_ = 0;
  idle_.wait(lock, [&] { return active_ == 0; });
  body_ = nullptr;
}

}  // namespace tl
