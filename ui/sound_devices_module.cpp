// The sound devices' module: the outputs and inputs on Qt Multimedia, which
// brings the sound system with it. The window loads this module when a sound
// device is first asked for, not at start (docs/design.md, "Start-up").

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QAudioSource>
#include <QIODevice>
#include <QMediaDevices>
#include <algorithm>
#include <array>
#include <cstring>
#include <utility>
#include <vector>

#include "ui/mono_samples.h"
#include "ui/sound_devices.h"

namespace ui {

namespace {

// The samples of a source as a device the output pulls from, then a little
// silence: the output reports idle as soon as its source runs dry, while the
// last tone is still in the sound server's buffer.
class SourceDevice : public QIODevice {
 public:
  SourceDevice(SampleSource source, int sampleRate)
      : source_(std::move(source)), tailSamples_(static_cast<qint64>(sampleRate) / 2) {
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
  }

  bool isSequential() const override { return true; }
  bool Drained() const { return sourceEnded_ && tailSamples_ == 0; }

 protected:
  qint64 readData(char* data, qint64 maxSize) override {
    std::array<std::int16_t, 4096> block;
    qint64 written = 0;
    while (maxSize - written >= 2) {
      const std::size_t wanted =
          std::min<std::size_t>(block.size(), static_cast<std::size_t>((maxSize - written) / 2));
      std::size_t made = sourceEnded_ ? 0 : source_(std::span(block.data(), wanted));
      if (made == 0) {
        sourceEnded_ = true;
        made =
            static_cast<std::size_t>(std::min<qint64>(static_cast<qint64>(wanted), tailSamples_));
        std::fill_n(block.begin(), made, std::int16_t{0});
        tailSamples_ -= static_cast<qint64>(made);
        if (made == 0) {
          break;
        }
      }
      std::memcpy(data + written, block.data(), made * sizeof block[0]);
      written += static_cast<qint64>(made * sizeof block[0]);
    }
    return written;
  }

  qint64 writeData(const char*, qint64) override { return -1; }

 private:
  SampleSource source_;
  bool sourceEnded_ = false;
  qint64 tailSamples_;
};

class SinkOutput final : public QObject, public PlaybackOutput {
 public:
  ~SinkOutput() override { Stop(); }

  void Start(SampleSource source, int sampleRate, std::function<void()> ended) override {
    Stop();
    QAudioFormat format;
    format.setSampleRate(sampleRate);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    sink_ = new QAudioSink(QMediaDevices::defaultAudioOutput(), format, this);
    // A fifth of a second ahead: Stop is heard at once.
    sink_->setBufferSize(sampleRate * 2 / 5);
    auto* device = new SourceDevice(std::move(source), sampleRate);
    device->setParent(sink_);
    QAudioSink* sink = sink_;
    connect(sink, &QAudioSink::stateChanged, this, [this, sink, device, ended = std::move(ended)] {
      const bool over = (sink->state() == QAudio::IdleState && device->Drained()) ||
                        (sink->state() == QAudio::StoppedState && sink->error() != QAudio::NoError);
      if (over && sink == sink_) {
        const std::function<void()> done = ended;
        Stop();
        done();
      }
    });
    sink->start(device);
  }

  void Stop() override {
    if (sink_ == nullptr) {
      return;
    }
    QAudioSink* sink = std::exchange(sink_, nullptr);
    sink->disconnect(this);
    sink->stop();
    // Later: this may run inside the output's own signal.
    sink->deleteLater();
  }

 private:
  QAudioSink* sink_ = nullptr;
};

// The rate the listener hears best at, taken when the input offers it.
constexpr int kListeningRate = 48000;

class SourceInput final : public QObject, public ListeningInput {
 public:
  ~SourceInput() override { Stop(); }

  int ChooseFormat() override {
    device_ = QMediaDevices::defaultAudioInput();
    format_.setSampleRate(kListeningRate);
    format_.setChannelCount(1);
    format_.setSampleFormat(QAudioFormat::Float);
    if (!device_.isFormatSupported(format_)) {
      format_ = device_.preferredFormat();
    }
    return format_.sampleRate();
  }

  bool Start(HeardSamples heard, std::function<void()> failed) override {
    Stop();
    pending_.clear();
    source_ = new QAudioSource(device_, format_, this);
    // A twentieth of a second at a time: a character shows soon after it ends.
    source_->setBufferSize(format_.bytesForDuration(50'000));
    QAudioSource* source = source_;
    connect(source, &QAudioSource::stateChanged, this, [this, source, failed = std::move(failed)] {
      if (source == source_ && source->state() == QAudio::StoppedState &&
          source->error() != QAudio::NoError) {
        const std::function<void()> fail = failed;
        Stop();
        fail();
      }
    });
    QIODevice* input = source->start();
    if (input == nullptr) {
      Stop();
      return false;
    }
    connect(input, &QIODevice::readyRead, this, [this, input, source, heard = std::move(heard)] {
      if (source == source_) {
        pending_ += input->readAll();
        samples_.clear();
        pending_.remove(0, AppendMonoSamples(format_, pending_, samples_));
        heard(samples_);
      }
    });
    return true;
  }

  void Stop() override {
    if (source_ == nullptr) {
      return;
    }
    QAudioSource* source = std::exchange(source_, nullptr);
    source->disconnect(this);
    source->stop();
    // Later: this may run inside the input's own signal.
    source->deleteLater();
  }

 private:
  QAudioSource* source_ = nullptr;
  QAudioDevice device_;
  QAudioFormat format_;
  QByteArray pending_;
  std::vector<float> samples_;
};

bool HasOutputDevice() { return !QMediaDevices::defaultAudioOutput().isNull(); }

PlaybackOutput* CreateOutput() { return new SinkOutput; }

bool HasInputDevice() { return !QMediaDevices::defaultAudioInput().isNull(); }

ListeningInput* CreateInput() { return new SourceInput; }

constexpr SoundDevices kDevices{HasOutputDevice, CreateOutput, HasInputDevice, CreateInput};

}  // namespace

}  // namespace ui

extern "C" Q_DECL_EXPORT const ui::SoundDevices* dorvexa_sound_devices() { return &ui::kDevices; }
