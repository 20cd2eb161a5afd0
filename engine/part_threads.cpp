/*
 * Posts each job by bumping a generation counter and learns of its end from a count of unfinished
 * threads. RunJob writes the plain job fields before the release bump and Serve reads them after
 * its acquire load, so they need no lock. RunJob returns only after every thread has checked in,
 * so the next job cannot overwrite fields still in use.
 */
#include "engine/part_threads.h"

#include <exception>

namespace engine::detail {

PartThreads::PartThreads(std::size_t threads) {
  try {
    threads_.reserve(threads);
    while (threads_.size() < threads) {
      threads_.emplace_back([this, part = threads_.size() + 1] { Serve(part); });
    }
  } catch (const std::exception&) {
    // Out of threads, or of memory for them: fewer threads run the parts.
  }
}

PartThreads::~PartThreads() {
  stopping_ = true;
  generation_.fetch_add(1, std::memory_order_release);
  generation_.notify_all();
  for (std::thread& thread : threads_) {
    thread.join();
  }
}

void PartThreads::RunJob(std::size_t parts, Job job, void* context) {
  parts_ = parts;
  job_ = job;
  context_ = context;
  // Counts threads that get no part too, since each one checks in.
  pending_.store(threads_.size(), std::memory_order_relaxed);
  generation_.fetch_add(1, std::memory_order_release);
  generation_.notify_all();
  job(context, 0);
  // With 2 threads and 5 parts, the caller runs 0, 3 and 4.
  for (std::size_t part = threads_.size() + 1; part < parts; ++part) {
    job(context, part);
  }
  for (std::size_t left = pending_.load(std::memory_order_acquire); left != 0;
       left = pending_.load(std::memory_order_acquire)) {
    pending_.wait(left, std::memory_order_acquire);
  }
}

void PartThreads::Serve(std::size_t part) {
  // The counter's initial value, so a thread that starts late still sees the first job.
  unsigned seen = 0;
  for (;;) {
    generation_.wait(seen, std::memory_order_acquire);
    seen = generation_.load(std::memory_order_acquire);
    if (stopping_) {
      return;
    }
    if (part < parts_) {
      job_(context_, part);
    }
    if (pending_.fetch_sub(1, std::memory_order_acq_rel) == 1) {
      pending_.notify_one();
    }
  }
}

}  // namespace engine::detail
