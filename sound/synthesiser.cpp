#include "sound/synthesiser.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <utility>

namespace sound {

namespace {

// Seconds of the 50-unit word "PARIS " at `wpm`.
double UnitSeconds(int wpm) { return 1.2 / wpm; }

// The stretched unit of the gaps between codes and words (the ARRL's
// Farnsworth formula): "PARIS " has 31 units of signs and the gaps inside its
// codes, keyed at the character speed c, and 19 units of gaps between codes
// and words, stretched so that the word lasts 60 / s seconds at the overall
// speed s: (60 c - 37.2 s) / (19 s c) seconds.
double SpacingUnitSeconds(int wpm, int farnsworthWpm) {
  if (farnsworthWpm == 0 || farnsworthWpm >= wpm) {
    return UnitSeconds(wpm);
  }
  const double c = wpm;
  const double s = farnsworthWpm;
  return (60 * c - 37.2 * s) / (19 * s * c);
}

}  // namespace

SampleClock::SampleClock(const ToneSettings& settings)
    : signUnit_(UnitSeconds(settings.wpm) * settings.sampleRate),
      spacingUnit_(SpacingUnitSeconds(settings.wpm, settings.farnsworthWpm) * settings.sampleRate) {
}

std::uint64_t SampleClock::Advance(Element element) {
  (IsSpacing(element) ? spacingUnits_ : signUnits_) += static_cast<std::uint64_t>(Units(element));
  return static_cast<std::uint64_t>(
      std::llround(static_cast<double>(signUnits_) * signUnit_ +
                   static_cast<double>(spacingUnits_) * spacingUnit_));
}

std::uint64_t DurationSamples(std::u16string_view morse, const ToneSettings& settings) {
  Keyer keyer(morse);
  SampleClock clock(settings);
  std::uint64_t end = 0;
  while (const std::optional<Element> element = keyer.Next()) {
    end = clock.Advance(*element);
  }
  return end;
}

Synthesiser::Synthesiser(std::u16string morse, const ToneSettings& settings)
    : morse_(std::move(morse)),
      keyer_(morse_),
      clock_(settings),
      aheadClock_(settings),
      radiansPerSample_(2 * std::numbers::pi * settings.toneHz / settings.sampleRate),
      rampSamples_(kRampMs / 1000 * settings.sampleRate) {}

Synthesiser::Synthesiser(MorseSource source, const ToneSettings& settings)
    : source_(std::move(source)),
      keyer_({}, false),
      clock_(settings),
      aheadClock_(settings),
      radiansPerSample_(2 * std::numbers::pi * settings.toneHz / settings.sampleRate),
      rampSamples_(kRampMs / 1000 * settings.sampleRate) {}

std::optional<Element> Synthesiser::Key() {
  for (;;) {
    if (const std::optional<Element> element = keyer_.Next()) {
      return element;
    }
    if (keyer_.Ended()) {
      return std::nullopt;
    }
    morse_.clear();
    const bool more = source_(morse_);
    keyer_.Continue(morse_, !more);
  }
}

std::uint64_t Synthesiser::LookAhead(std::uint64_t samples) {
  if (aheadTaken_ == ahead_.size()) {
    aheadClock_ = clock_;
    aheadEnd_ = end_;
  }
  while (aheadEnd_ < samples) {
    const std::optional<Element> element = Key();
    if (!element) {
      break;
    }
    ahead_.push_back(*element);
    aheadEnd_ = aheadClock_.Advance(*element);
  }
  return aheadEnd_;
}

bool Synthesiser::NextElement() {
  std::optional<Element> element;
  if (aheadTaken_ < ahead_.size()) {
    element = ahead_[aheadTaken_++];
    if (aheadTaken_ == ahead_.size()) {
      ahead_ = {};
      aheadTaken_ = 0;
    }
  } else {
    element = Key();
  }
  if (!element) {
    finished_ = true;
    return false;
  }
  tone_ = IsTone(*element);
  start_ = end_;
  end_ = clock_.Advance(*element);
  return true;
}

std::int16_t Synthesiser::ToneSample(std::uint64_t offset, std::uint64_t length) const {
  // Both ends of a tone are exactly 0 and the envelope rises over at most half
  // of it, so even the shortest dot at the highest speed starts and ends
  // without a step.
  const double ramp = std::min(rampSamples_, static_cast<double>(length - 1) / 2);
  const double fromEdge = static_cast<double>(std::min(offset, length - 1 - offset));
  const double envelope =
      fromEdge >= ramp ? 1.0 : 0.5 * (1 - std::cos(std::numbers::pi * fromEdge / ramp));
  // The phase starts at 0 with each tone, so no phase grows without bound.
  const double wave = std::sin(radiansPerSample_ * static_cast<double>(offset));
  return static_cast<std::int16_t>(std::lround(kAmplitude * envelope * wave));
}

std::size_t Synthesiser::Render(std::span<std::int16_t> samples) {
  std::size_t filled = 0;
  while (filled < samples.size()) {
    if (next_ == end_ && (finished_ || !NextElement())) {
      break;
    }
    const std::size_t count =
        static_cast<std::size_t>(std::min<std::uint64_t>(end_ - next_, samples.size() - filled));
    std::span<std::int16_t> part = samples.subspan(filled, count);
    if (tone_) {
      const std::uint64_t length = end_ - start_;
      for (std::size_t i = 0; i < count; ++i) {
        part[i] = ToneSample(next_ - start_ + i, length);
      }
    } else {
      std::fill(part.begin(), part.end(), std::int16_t{0});
    }
    filled += count;
    next_ += count;
  }
  return filled;
}

}  // namespace sound
