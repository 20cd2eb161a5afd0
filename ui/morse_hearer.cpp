#include "ui/morse_hearer.h"

#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>

#include "ui/sound_devices.h"

namespace ui {

// Lives on the hearer's thread and owns the input and the listener there.
class MorseHearer::Worker : public QObject {
 public:
  void Start(unsigned hearing, MorseHearer* hearer) {
    Stop(false);
    hearing_ = hearing;
    hearer_ = hearer;
    if (input_ == nullptr) {
      const SoundDevices* devices = LoadSoundDevices();
      if (devices == nullptr) {
        Tell({}, true);
        return;
      }
      input_.reset(devices->createInput());
    }
    try {
      listener_.emplace(input_->ChooseFormat());
    } catch (const std::invalid_argument&) {
      Tell({}, true);
      return;
    }
    listening_ = true;
    if (!input_->Start([this](std::span<const float> samples) { Hear(samples); },
                       [this] { Stop(true); })) {
      Stop(true);
    }
  }

  // Stops the input; unless the hearer is going away, what is pending is
  // decided and told, then the end.
  void Stop(bool tell) {
    if (!listening_) {
      return;
    }
    listening_ = false;
    input_->Stop();
    if (tell) {
      listener_->Finish();
      Tell(listener_->Take(), true);
    }
    listener_.reset();
  }

  // Before the thread ends: the input belongs to it.
  void Close() {
    Stop(false);
    input_.reset();
  }

 private:
  void Hear(std::span<const float> samples) {
    listener_->Feed(samples);
    std::vector<hearing::HeardSign> signs = listener_->Take();
    if (!signs.empty()) {
      Tell(std::move(signs), false);
    }
  }

  void Tell(std::vector<hearing::HeardSign> signs, bool ended) {
    MorseHearer* hearer = hearer_;
    const unsigned hearing = hearing_;
    QMetaObject::invokeMethod(
        hearer,
        [hearer, hearing, signs = std::move(signs), ended] {
          if (hearing != hearer->hearing_) {
            return;
          }
          if (!signs.empty()) {
            emit hearer->heard(signs);
          }
          if (ended) {
            // A new number: nothing more of this hearing is taken.
            ++hearer->hearing_;
            emit hearer->ended();
          }
        },
        Qt::QueuedConnection);
  }

  std::unique_ptr<ListeningInput> input_;
  bool listening_ = false;
  MorseHearer* hearer_ = nullptr;
  unsigned hearing_ = 0;
  std::optional<hearing::MorseListener> listener_;
};

MorseHearer::MorseHearer(QObject* parent)
    : SignSource(parent), worker_(QStringLiteral("Morse hearing")) {}

MorseHearer::~MorseHearer() = default;

bool MorseHearer::HasInput() const {
  const SoundDevices* devices = LoadSoundDevices();
  return devices != nullptr && devices->hasInputDevice();
}

void MorseHearer::Start() {
  const unsigned hearing = ++hearing_;
  // Started at the first hearing: a window that never listens has no thread for it.
  worker_.Start([hearing, this](Worker& worker) { worker.Start(hearing, this); });
}

void MorseHearer::Stop() {
  worker_.Post([](Worker& worker) { worker.Stop(true); });
}

}  // namespace ui
