#pragma once

#include <QObject>
#include <string>

#include "sound/tone_settings.h"
#include "ui/worker_thread.h"

namespace ui {

// Plays Morse text on the default sound output. The sound is made and handed
// to the output on a thread of its own, so the window's event loop goes on
// meanwhile and a long translation on it never starves the sound. The thread
// starts with the first playback, and the sound system is loaded with the
// first question about the device or the first playback. Destroying the player
// stops the sound at once and ends its thread.
class MorsePlayer : public QObject {
  Q_OBJECT

 public:
  explicit MorsePlayer(QObject* parent = nullptr);
  ~MorsePlayer() override;

  // Whether there is an output to play on (PulseAudio or PipeWire on a desktop).
  static bool HasOutputDevice();

  // Plays Morse text, in place of whatever played before.
  void Play(std::u16string morse, const sound::ToneSettings& settings);
  void Stop();
  bool IsPlaying() const { return playing_; }

 signals:
  // Playback ended by itself: the text was played, or the output failed.
  void finished();

 private:
  class Worker;

  void Finished(unsigned playback);

  WorkerThread<Worker> worker_;
  // Each playback's number, so a late word from a stopped one is ignored.
  unsigned playback_ = 0;
  bool playing_ = false;
};

}  // namespace ui
