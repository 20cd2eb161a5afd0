#pragma once

#include <QObject>
#include <vector>

#include "hearing/morse_listener.h"
#include "ui/worker_thread.h"

namespace ui {

// Something that hears Morse and tells the signs it decides, on the GUI
// thread. MorseHearer hears the default sound input; tests tell signs of
// their own.
class SignSource : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;

  // Whether there is an input to hear (PulseAudio or PipeWire on a desktop).
  virtual bool HasInput() const = 0;
  virtual void Start() = 0;
  // Ends the hearing: what is pending is decided and told, then `ended`.
  virtual void Stop() = 0;

 signals:
  void heard(const std::vector<hearing::HeardSign>& signs);
  // The hearing ended: stopped, or the input failed.
  void ended();
};

// Hears Morse on the default sound input. The samples are taken from the
// input and heard on a thread of its own, so a long translation on the GUI
// thread loses none; the signs come back to the GUI thread. The thread starts
// with the first hearing, and the sound system is loaded with the first
// question about the input or the first hearing. Destroying it
// stops the input at once and ends its thread.
class MorseHearer : public SignSource {
  Q_OBJECT

 public:
  explicit MorseHearer(QObject* parent = nullptr);
  ~MorseHearer() override;

  bool HasInput() const override;
  void Start() override;
  void Stop() override;

 private:
  class Worker;

  WorkerThread<Worker> worker_;
  // Each hearing's number, so that a late word from a stopped one is ignored.
  unsigned hearing_ = 0;
};

}  // namespace ui
