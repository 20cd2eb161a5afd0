/*
 * Renders Morse samples on demand and feeds them to an audio output on a separate thread. Play and
 * Stop post work to the worker, which builds a sink that pulls from a device wrapping the
 * synthesiser. When the sink goes idle with that device drained, or stops with an error, the
 * worker tears it down and posts the playback's number back. The player emits finished() only if
 * that number is still current. The counter and the playing flag stay on the player's thread, the
 * sink on the worker's.
 */
#include "ui/morse_player.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QIODevice>
#include <QMediaDevices>
#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <utility>

#include "sound/synthesiser.h"

namespace dorvexa {

namespace {

// Samples of a synthesiser as a device the output pulls from, then a little
// silence: the output reports idle as soon as its source runs dry, while the
// last tone is still in the sound server's buffer.
class SynthesiserDevice : public QIODevice {
 public:
  SynthesiserDevice(std::shared_ptr<sound::Synthesiser> synthesiser, int sampleRate)
      : synthesiser_(std::move(synthesiser)), tailSamples_(static_cast<qint64>(sampleRate) / 2) {
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
  }

  bool isSequential() const override { return true; }
  bool Drained() const { return synthesiser_->Finished() && tailSamples_ == 0; }

 protected:
  // Writes whole 16-bit samples only, so a request for 9 bytes yields at most 8. A Render that
  // makes nothing counts as the end of the tones, and silence then comes out of tailSamples_: at
  // 44100 Hz that is 22050 samples, handed out at most 4096 at a time.
  qint64 readData(char* data, qint64 maxSize) override {
    std::array<std::int16_t, 4096> block;
    qint64 written = 0;
    while (maxSize - written >= 2) {
      const std::size_t wanted =
          std::min<std::size_t>(block.size(), static_cast<std::size_t>((maxSize - written) / 2));
      std::size_t made = synthesiser_->Render(std::span(block.data(), wanted));
      if (made == 0) {
        made =
            static_cast<std::size_t>(std::min<qint64>(static_cast<qint64>(wanted), tailSamples_));
        std::fill_n(block.begin(), made, std::int16_t{0});
        tailSamples_ -= static_cast<qint64>(made);
        // Tones and tail are both used up; without the break the loop would spin, as written no
        // longer grows.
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
  std::shared_ptr<sound::Synthesiser> synthesiser_;
  qint64 tailSamples_;
};

}  // namespace

// Lives on the player's thread and owns the output there.
class MorsePlayer::Worker : public QObject {
 public:
  void Start(std::shared_ptr<sound::Synthesiser> synthesiser, int sampleRate, unsigned playback,
             MorsePlayer* player) {
    Stop();
    // Mono 16-bit sound takes two bytes a sample, so at 44100 Hz the buffer set below is 17640
    // bytes, or 8820 samples.
    QAudioFormat format;
    format.setSampleRate(sampleRate);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    sink_ = new QAudioSink(QMediaDevices::defaultAudioOutput(), format, this);
    // A fifth of a second ahead: Stop is heard at once.
    sink_->setBufferSize(sampleRate * 2 / 5);
    auto* device = new SynthesiserDevice(std::move(synthesiser), sampleRate);
    device->setParent(sink_);
    QAudioSink* sink = sink_;
    connect(sink, &QAudioSink::stateChanged, this, [this, sink, device, playback, player] {
      const bool ended =
          (sink->state() == QAudio::IdleState && device->Drained()) ||
          (sink->state() == QAudio::StoppedState && sink->error() != QAudio::NoError);
      if (ended && sink == sink_) {
        Stop();
        QMetaObject::invokeMethod(
            player, [player, playback] { player->Finished(playback); }, Qt::QueuedConnection);
      }
    });
    sink->start(device);
  }

  void Stop() {
    if (sink_ == nullptr) {
      return;
    }
    // Cleared and disconnected before stop(), so the state change that stop() causes cannot
    // re-enter the handler set up in Start.
    QAudioSink* sink = std::exchange(sink_, nullptr);
    sink->disconnect(this);
    sink->stop();
    // Later: this may run inside the output's own signal.
    sink->deleteLater();
  }

 private:
  QAudioSink* sink_ = nullptr;
};

MorsePlayer::MorsePlayer(QObject* parent) : QObject(parent), worker_(new Worker) {
  thread_.setObjectName(QStringLiteral("Morse playback"));
  worker_->moveToThread(&thread_);
  thread_.start();
}

MorsePlayer::~MorsePlayer() {
  Worker* worker = worker_;
  // Waits until the worker's thread has stopped the sink, so the player must not be destroyed on
  // that thread. The worker is deleted only after wait(), when its event loop has ended.
  QMetaObject::invokeMethod(
      worker, [worker] { worker->Stop(); }, Qt::BlockingQueuedConnection);
  thread_.quit();
  thread_.wait();
  delete worker_;
}

bool MorsePlayer::HasOutputDevice() { return !QMediaDevices::defaultAudioOutput().isNull(); }

void MorsePlayer::Play(std::u16string morse, const sound::ToneSettings& settings) {
  const unsigned playback = ++playback_;
  playing_ = true;
  // Handed over: from here on only the worker's thread touches it.
  auto synthesiser = std::make_shared<sound::Synthesiser>(std::move(morse), settings);
  Worker* worker = worker_;
  const int sampleRate = settings.sampleRate;
  QMetaObject::invokeMethod(
      worker,
      [worker, synthesiser, sampleRate, playback, this] {
        worker->Start(synthesiser, sampleRate, playback, this);
      },
      Qt::QueuedConnection);
}

void MorsePlayer::Stop() {
  ++playback_;
  playing_ = false;
  Worker* worker = worker_;
  QMetaObject::invokeMethod(
      worker, [worker] { worker->Stop(); }, Qt::QueuedConnection);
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

}  // namespace dorvexa
