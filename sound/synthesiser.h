#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "sound/keyer.h"
#include "sound/tone_settings.h"

namespace sound {

// Where the elements of a timeline start and end, in samples. Each boundary
// is rounded from the running count of units, so rounding never adds up:
// "PARIS " at 20 wpm ends at exactly 3 s whatever the rate.
class SampleClock {
 public:
  // `settings` must have no SettingsProblem.
  explicit SampleClock(const ToneSettings& settings);

  // Moves past `element` and returns the sample at which it ends.
  std::uint64_t Advance(Element element);

  // A unit of signs and of the gaps inside a code, and one of the gaps
  // between codes and words, which Farnsworth spacing stretches.
  double SignUnitSamples() const { return signUnit_; }
  double SpacingUnitSamples() const { return spacingUnit_; }

 private:
  double signUnit_;
  double spacingUnit_;
  std::uint64_t signUnits_ = 0;
  std::uint64_t spacingUnits_ = 0;
};

// How many samples the whole text lasts, found by keying it through once.
std::uint64_t DurationSamples(std::u16string_view morse, const ToneSettings& settings);

// 16-bit mono samples of a Morse text: a sine tone keyed by the text's
// timeline, each tone rising and falling along a raised cosine of 5 ms so the
// keying does not click, silence exactly 0. Samples are made as they are
// asked for; the synthesiser holds the text, or the one part of it it is
// keying, and a few numbers, nothing else, whatever the text's length.
class Synthesiser {
 public:
  static constexpr double kRampMs = 5;
  // Half of full scale: loud enough, and clear of clipping in any mixer.
  static constexpr double kAmplitude = 16384;

  // Gives the next part of a text into `part`, which is empty, and true; or
  // false once the text has ended.
  using MorseSource = std::function<bool(std::u16string& part)>;

  // `settings` must have no SettingsProblem.
  Synthesiser(std::u16string morse, const ToneSettings& settings);
  // A text of any length, read a part at a time as the samples need it,
  // that sounds exactly as its parts joined.
  Synthesiser(MorseSource source, const ToneSettings& settings);

  Synthesiser(const Synthesiser&) = delete;
  Synthesiser& operator=(const Synthesiser&) = delete;

  // Fills `samples` from the start, and returns how many it filled: fewer
  // than asked for only at the end of the text, 0 from then on.
  std::size_t Render(std::span<std::int16_t> samples);

  bool Finished() const { return finished_; }

  // Keys the text ahead of the samples made, until it is known to last at
  // least `samples` or it ends; returns how long it is known to last, its
  // whole length when that is less than `samples`. The elements keyed ahead
  // are held, a byte each, until their samples are made.
  std::uint64_t LookAhead(std::uint64_t samples);

 private:
  // The next element keyed, reading the next part of the text when needed.
  std::optional<Element> Key();
  // Takes the next element of the timeline; false when there is none.
  bool NextElement();
  std::int16_t ToneSample(std::uint64_t offset, std::uint64_t length) const;

  MorseSource source_;
  std::u16string morse_;
  Keyer keyer_;
  SampleClock clock_;
  // Keyed ahead, from aheadTaken_ on, and where they end.
  std::vector<Element> ahead_;
  std::size_t aheadTaken_ = 0;
  SampleClock aheadClock_;
  std::uint64_t aheadEnd_ = 0;
  double radiansPerSample_;
  double rampSamples_;
  bool tone_ = false;
  bool finished_ = false;
  // The current element spans [start_, end_); next_ is the sample to make.
  std::uint64_t start_ = 0;
  std::uint64_t end_ = 0;
  std::uint64_t next_ = 0;
};

}  // namespace sound
