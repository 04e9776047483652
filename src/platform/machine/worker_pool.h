// Threads for work that does not care in which order it is done: the fits of
// a batch pass. The calling thread takes part, so the work is done even when
// the other threads are slow to start; the call returns when all of it is.
#pragma once
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace tl {

class WorkerPool {
 public:
  // The pool of the process: one thread per processor this process may run
  // on, the caller's included (started at the first call that needs them).
  static WorkerPool& Shared();

  explicit WorkerPool(int threads);
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  // Calls body(begin, end) over [0, count) in pieces of at most `piece`,
  // on at most `threads` threads (the caller's included), each index exactly
  // once. Light work asks for few threads: waking a thread costs about as
  // much as a few microseconds of work. `body` must not throw. Not
  // reentrant: one call at a time, from one thread.
  void For(int count, int piece, int threads, const std::function<void(int, int)>& body);

  int Threads() const { return threads_; }

 private:
  void Start();
  void Work();
  void RunPieces();

  const int threads_;
  std::vector<std::thread> workers_;
  std::mutex mutex_;
  std::condition_variable wake_, idle_;
  bool stop_ = false;
  bool open_ = false;    // a job is on
  unsigned job_ = 0;     // counts the jobs
  int active_ = 0;       // workers inside the job
  int wanted_ = 0;       // workers the job may still take in
  const std::function<void(int, int)>* body_ = nullptr;
  int count_ = 0, piece_ = 1;
  std::atomic<int> next_{0};
};

}  // namespace tl
