#include "ui/morse_player.h"

#include <memory>
#include <utility>

#include "sound/synthesiser.h"
#include "ui/sound_devices.h"

namespace ui {

// Lives on the player's thread and owns the output there.
class MorsePlayer::Worker : public QObject {
 public:
  void Start(std::shared_ptr<sound::Synthesiser> synthesiser, int sampleRate, unsigned playback,
             MorsePlayer* player) {
    auto ended = [player, playback] {
      QMetaObject::invokeMethod(
          player, [player, playback] { player->Finished(playback); }, Qt::QueuedConnection);
    };
    if (output_ == nullptr) {
      const SoundDevices* devices = LoadSoundDevices();
      if (devices == nullptr) {
        ended();
        return;
      }
      output_.reset(devices->createOutput());
    }
    output_->Start(
        [synthesiser](std::span<std::int16_t> samples) { return synthesiser->Render(samples); },
        sampleRate, ended);
  }

  void Stop() {
    if (output_ != nullptr) {
      output_->Stop();
    }
  }

  // Before the thread ends: the output belongs to it.
  void Close() { output_.reset(); }

 private:
  std::unique_ptr<PlaybackOutput> output_;
};

MorsePlayer::MorsePlayer(QObject* parent)
    : QObject(parent), worker_(QStringLiteral("Morse playback")) {}

MorsePlayer::~MorsePlayer() = default;

bool MorsePlayer::HasOutputDevice() {
  const SoundDevices* devices = LoadSoundDevices();
  return devices != nullptr && devices->hasOutputDevice();
}

void MorsePlayer::Play(std::u16string morse, const sound::ToneSettings& settings) {
  const unsigned playback = ++playback_;
  playing_ = true;
  // Handed over: from here on only the worker's thread touches it.
  auto synthesiser = std::make_shared<sound::Synthesiser>(std::move(morse), settings);
  const int sampleRate = settings.sampleRate;
  // Started at the first playback: a window that never plays has no thread for it.
  worker_.Start([synthesiser, sampleRate, playback, this](Worker& worker) {
    worker.Start(synthesiser, sampleRate, playback, this);
  });
}

void MorsePlayer::Stop() {
  ++playback_;
  playing_ = false;
  worker_.Post([](Worker& worker) { worker.Stop(); });
}

void MorsePlayer::Finished(unsigned playback) {
  // If Play numbers a sound 1 and Stop moves the counter to 2, an end already queued for 1 is
  // dropped here and cannot clear playing_ for a newer sound.
  if (playback != playback_) {
    return;
  }
  playing_ = false;
  emit finished();
}

}  // namespace ui
