#pragma once

#include <QMetaObject>
#include <QString>
#include <QThread>
#include <utility>

namespace ui {

// A worker that lives on a thread of its own. The thread starts with the
// first call that needs it, so an owner that is never used costs no thread;
// on destruction the worker is closed on its thread (what it opened belongs
// to that thread), then the thread ends and the worker goes.
template <typename Worker>
class WorkerThread {
 public:
  explicit WorkerThread(const QString& name) : worker_(new Worker) {
    thread_.setObjectName(name);
    worker_->moveToThread(&thread_);
  }
  ~WorkerThread() {
    if (thread_.isRunning()) {
      Worker* worker = worker_;
      QMetaObject::invokeMethod(
          worker, [worker] { worker->Close(); }, Qt::BlockingQueuedConnection);
      thread_.quit();
      thread_.wait();
    }
    delete worker_;
  }
  WorkerThread(const WorkerThread&) = delete;
  WorkerThread& operator=(const WorkerThread&) = delete;

  // Runs call(worker) on the worker's thread, after the calls before it,
  // starting the thread if it has not started.
  template <typename Call>
  void Start(Call call) {
    if (!thread_.isRunning()) {
      thread_.start();
    }
    Post(std::move(call));
  }
  // The same, but only on a thread that has started: a worker that never
  // started has nothing to stop.
  template <typename Call>
  void Post(Call call) {
    if (!thread_.isRunning()) {
      return;
    }
    Worker* worker = worker_;
    QMetaObject::invokeMethod(
        worker, [worker, call = std::move(call)] { call(*worker); }, Qt::QueuedConnection);
  }

 private:
  QThread thread_;
  Worker* worker_;
};

}  // namespace ui
