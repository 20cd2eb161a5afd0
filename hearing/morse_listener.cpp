#include "hearing/morse_listener.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

namespace hearing {

// A first listener for clean audio: the envelope against half its peak, runs
// of tone and silence named by their length against the dot length seen.
class ListenerCore {
 public:
  ListenerCore(double sampleRate, ListenHints hints)
      : rate_(sampleRate),
        smoothing_(1 - std::exp(-1 / (0.004 * sampleRate))),
        dot_(hints.wpm > 0 ? 1.2 / hints.wpm : 0.06) {}

  void Feed(std::span<const float> samples) {
    for (const float sample : samples) {
      envelope_ += smoothing_ * (std::fabs(sample) - envelope_);
      peak_ = std::max(peak_ * decay_, envelope_);
      const bool tone = peak_ > 1e-3 && envelope_ > 0.4 * peak_;
      ++sampleCount_;
      const double now = static_cast<double>(sampleCount_) / rate_;
      if (tone != tone_) {
        const double length = now - runStart_;
        if (tone_) {
          Mark(length);
        } else {
          Gap(length, runStart_);
        }
        tone_ = tone;
        runStart_ = now;
      } else if (!tone_) {
        CheckGap(now);
      }
    }
  }

  void Finish() { CloseCode(static_cast<double>(sampleCount_) / rate_); }

  std::vector<HeardSign> Take() { return std::exchange(signs_, {}); }

 private:
  void Mark(double length) {
    if (code_.empty()) {
      codeStart_ = runStart_;
    }
    const bool dash = length > 2 * dot_;
    code_ += dash ? '-' : '.';
    dot_ += 0.3 * ((dash ? length / 3 : length) - dot_);
    codeEnd_ = runStart_ + length;
    wordOpen_ = true;
  }

  void Gap(double length, double start) {
    (void)start;
    (void)length;
  }

  void CheckGap(double now) {
    const double gap = now - runStart_;
    if (!code_.empty() && gap > 2 * dot_) {
      CloseCode(now);
    }
    if (wordOpen_ && code_.empty() && gap > 5 * dot_) {
      HeardSign sign;
      sign.kind = HeardSign::Kind::kWordGap;
      sign.start = codeEnd_;
      sign.end = now;
      sign.confidence = 0.5F;
      sign.wpm = static_cast<float>(1.2 / dot_);
      signs_.push_back(sign);
      wordOpen_ = false;
    }
  }

  void CloseCode(double now) {
    (void)now;
    if (code_.empty()) {
      return;
    }
    HeardSign sign;
    sign.code = std::exchange(code_, {});
    sign.start = codeStart_;
    sign.end = codeEnd_;
    sign.confidence = 0.5F;
    sign.wpm = static_cast<float>(1.2 / dot_);
    signs_.push_back(sign);
  }

  double rate_;
  double smoothing_;
  double decay_ = 0.99999;
  double dot_;
  double envelope_ = 0;
  double peak_ = 0;
  bool tone_ = false;
  bool wordOpen_ = false;
  long long sampleCount_ = 0;
  double runStart_ = 0;
  double codeStart_ = 0;
  double codeEnd_ = 0;
  std::string code_;
  std::vector<HeardSign> signs_;
};

MorseListener::MorseListener(double sampleRate, ListenHints hints) {
  if (!(sampleRate >= 8000 && sampleRate <= 192000)) {
    throw std::invalid_argument("the sample rate must be from 8000 to 192000 Hz");
  }
  core_ = std::make_unique<ListenerCore>(sampleRate, hints);
}

MorseListener::~MorseListener() = default;
MorseListener::MorseListener(MorseListener&&) noexcept = default;
MorseListener& MorseListener::operator=(MorseListener&&) noexcept = default;

void MorseListener::Feed(std::span<const float> samples) { core_->Feed(samples); }
void MorseListener::Finish() { core_->Finish(); }
std::vector<HeardSign> MorseListener::Take() { return core_->Take(); }

}  // namespace hearing
