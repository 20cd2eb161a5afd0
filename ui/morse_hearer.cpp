#include "ui/morse_hearer.h"

#include <QAudioDevice>
#include <QAudioSource>
#include <QIODevice>
#include <QMediaDevices>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>

namespace dorvexa {

namespace {

constexpr int kRate = 48000;

template <typename Sample>
float FullScale(const char* bytes) {
  Sample sample;
  std::memcpy(&sample, bytes, sizeof sample);
  if constexpr (std::is_same_v<Sample, std::uint8_t>) {
    return (static_cast<float>(sample) - 128) / 128;
  } else if constexpr (std::is_same_v<Sample, float>) {
    return sample;
  } else {
    return static_cast<float>(sample) /
           (static_cast<float>(std::numeric_limits<Sample>::max()) + 1);
  }
}

template <typename Sample>
qsizetype AppendFrames(int channels, QByteArrayView bytes, std::vector<float>& mono) {
  const qsizetype frameBytes = static_cast<qsizetype>(sizeof(Sample)) * channels;
  const qsizetype frames = bytes.size() / frameBytes;
  for (qsizetype frame = 0; frame < frames; ++frame) {
    float sum = 0;
    for (int channel = 0; channel < channels; ++channel) {
      sum += FullScale<Sample>(bytes.data() + frame * frameBytes +
                               channel * static_cast<qsizetype>(sizeof(Sample)));
    }
    mono.push_back(sum / static_cast<float>(channels));
  }
  return frames * frameBytes;
}

}  // namespace

qsizetype AppendMonoSamples(const QAudioFormat& format, QByteArrayView bytes,
                            std::vector<float>& mono) {
  const int channels = format.channelCount();
  if (channels < 1) {
    return 0;
  }
  switch (format.sampleFormat()) {
    case QAudioFormat::UInt8:
      return AppendFrames<std::uint8_t>(channels, bytes, mono);
    case QAudioFormat::Int16:
      return AppendFrames<std::int16_t>(channels, bytes, mono);
    case QAudioFormat::Int32:
      return AppendFrames<std::int32_t>(channels, bytes, mono);
    case QAudioFormat::Float:
      return AppendFrames<float>(channels, bytes, mono);
    default:
      return 0;
  }
}

// Lives on the hearer's thread and owns the input and the listener there.
class MorseHearer::Worker : public QObject {
 public:
  void Start(unsigned hearing, MorseHearer* hearer) {
    Stop(false);
    const QAudioDevice device = QMediaDevices::defaultAudioInput();
    QAudioFormat format;
    format.setSampleRate(kRate);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Float);
    if (!device.isFormatSupported(format)) {
      format = device.preferredFormat();
    }
    hearing_ = hearing;
    hearer_ = hearer;
    format_ = format;
    pending_.clear();
    try {
      listener_.emplace(format.sampleRate());
    } catch (const std::invalid_argument&) {
      Tell({}, true);
      return;
    }
    source_ = new QAudioSource(device, format, this);
    // A twentieth of a second at a time: a character shows soon after it ends.
    source_->setBufferSize(format.bytesForDuration(50'000));
    QAudioSource* source = source_;
    connect(source, &QAudioSource::stateChanged, this, [this, source] {
      if (source == source_ && source->state() == QAudio::StoppedState &&
          source->error() != QAudio::NoError) {
        Stop(true);
      }
    });
    QIODevice* input = source->start();
    if (input == nullptr) {
      Stop(true);
      return;
    }
    connect(input, &QIODevice::readyRead, this, [this, input, source] {
      if (source == source_) {
        Hear(input->readAll());
      }
    });
  }

  // Stops the input; unless the hearer is going away, what is pending is
  // decided and told, then the end.
  void Stop(bool tell) {
    if (source_ == nullptr) {
      return;
    }
    QAudioSource* source = std::exchange(source_, nullptr);
    source->disconnect(this);
    source->stop();
    // Later: this may run inside the input's own signal.
    source->deleteLater();
    if (tell) {
      listener_->Finish();
      Tell(listener_->Take(), true);
    }
    listener_.reset();
  }

 private:
  void Hear(const QByteArray& bytes) {
    pending_ += bytes;
    samples_.clear();
    pending_.remove(0, AppendMonoSamples(format_, pending_, samples_));
    listener_->Feed(samples_);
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

  QAudioSource* source_ = nullptr;
  MorseHearer* hearer_ = nullptr;
  unsigned hearing_ = 0;
  QAudioFormat format_;
  std::optional<hearing::MorseListener> listener_;
  QByteArray pending_;
  std::vector<float> samples_;
};

MorseHearer::MorseHearer(QObject* parent) : SignSource(parent), worker_(new Worker) {
  thread_.setObjectName(QStringLiteral("Morse hearing"));
  worker_->moveToThread(&thread_);
  thread_.start();
}

MorseHearer::~MorseHearer() {
  Worker* worker = worker_;
  QMetaObject::invokeMethod(
      worker, [worker] { worker->Stop(false); }, Qt::BlockingQueuedConnection);
  thread_.quit();
  thread_.wait();
  delete worker_;
}

bool MorseHearer::HasInput() const { return !QMediaDevices::defaultAudioInput().isNull(); }

void MorseHearer::Start() {
  const unsigned hearing = ++hearing_;
  Worker* worker = worker_;
  QMetaObject::invokeMethod(
      worker, [worker, hearing, this] { worker->Start(hearing, this); }, Qt::QueuedConnection);
}

void MorseHearer::Stop() {
  Worker* worker = worker_;
  QMetaObject::invokeMethod(
      worker, [worker] { worker->Stop(true); }, Qt::QueuedConnection);
}

}  // namespace dorvexa
