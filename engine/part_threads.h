#pragma once

#include <atomic>
#include <cstddef>
#include <mutex>
#include <thread>
#include <vector>

namespace engine::detail {

// Threads that run the parts of a job beside the calling thread, started once
// and kept, waiting, until the process ends. A thread that ended would free
// what started it, and glibc gives every thread that calls malloc or free a
// heap of its own (64 MB of address space) that stays when the thread ends;
// threads that never end before exit take none.
class PartThreads {
 public:
  explicit PartThreads(std::size_t threads);
  ~PartThreads();
  PartThreads(const PartThreads&) = delete;
  PartThreads& operator=(const PartThreads&) = delete;

  // Held by whoever runs jobs on the threads, one caller at a time.
  std::mutex& Busy() { return busy_; }

  // Runs work(part) for every part below `parts`: the first on the calling
  // thread, the next ones each on a thread of its own, any beyond the threads
  // there are on the calling thread. Returns when all are done. The caller
  // holds Busy(); `work` must not throw.
  template <typename Work>
  void Run(std::size_t parts, Work& work) {
    RunJob(
        parts, [](void* context, std::size_t part) { (*static_cast<Work*>(context))(part); },
        &work);
  }

 private:
  using Job = void (*)(void* context, std::size_t part);

  void RunJob(std::size_t parts, Job job, void* context);
  void Serve(std::size_t part);

  std::mutex busy_;
  std::vector<std::thread> threads_;
  // Bumped for every job, and to stop.
  std::atomic<unsigned> generation_ = 0;
  // Threads that have not yet finished the job.
  std::atomic<std::size_t> pending_ = 0;
  bool stopping_ = false;
  std::size_t parts_ = 0;
  Job job_ = nullptr;
  void* context_ = nullptr;
};

}  // namespace engine::detail
