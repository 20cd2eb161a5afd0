#include "hearing/morse_listener.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

#include "hearing/decimator.h"
#include "hearing/filter_bank.h"
#include "hearing/timing_reader.h"
#include "hearing/tone_channel.h"

namespace hearing {

namespace {

// How often the matched envelope's length is set again from the timing.
constexpr long kDotCheckHops = 40;
constexpr float kLoudest = 16;
// Until the speed is known the envelope is kept short enough for fast
// Morse, which a longer one would run together.
constexpr double kFirstDot = 0.02;

}  // namespace

// The stages in a row: the working rate, the detectors, the tone's matched
// envelope and the timing. See docs/design.md, "The listener".
class ListenerCore {
 public:
  ListenerCore(double sampleRate, ListenHints hints)
      : decimator_(sampleRate),
        bank_(decimator_.OutputRate()),
        channel_(FilterBank::kBins, FilterBank::kSpacingHz, FilterBank::kLowestHz,
                 bank_.HopSeconds(), hints.toneHz),
        reader_(bank_.HopSeconds(), hints.wpm) {
    channel_.SetDot(std::min(reader_.Dot(), kFirstDot));
  }

  void Feed(std::span<const float> samples) {
    for (const float sample : samples) {
      // A damaged file's samples that are not numbers, or far past full
      // scale, would leave every filter's state not a number for good.
      const float kept = std::isfinite(sample) ? std::clamp(sample, -kLoudest, kLoudest) : 0.0F;
      float working = 0;
      if (decimator_.Push(kept, working) && bank_.Push(working)) {
        Hop();
      }
    }
  }

  void Finish() { reader_.Finish(Now()); }

  std::vector<HeardSign> Take() { return std::exchange(reader_.Signs(), {}); }

 private:
  // Where a change of key the channel shows now began, in seconds of input.
  double Now() const {
    return (static_cast<double>(hops_) - channel_.DelayHops()) * bank_.HopSeconds() -
           decimator_.DelaySeconds();
  }

  void Hop() {
    const ChannelFrame frame = channel_.Push(bank_.Frame());
    ++hops_;
    reader_.Push(frame.evidence, Now(), static_cast<float>(frame.toneHz));
    if (hops_ % kDotCheckHops == 0) {
      channel_.SetDot(reader_.Warm() ? reader_.Dot() : std::min(reader_.Dot(), kFirstDot));
    }
  }

  Decimator decimator_;
  FilterBank bank_;
  ToneChannel channel_;
  TimingReader reader_;
  long hops_ = 0;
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
