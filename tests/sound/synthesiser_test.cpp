#include "sound/synthesiser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <numbers>
#include <string>
#include <vector>

// Counts every allocation of the test program, so a test can show that
// rendering allocates nothing.
namespace {
// Atomic because operator new can be called from any thread.
std::atomic<std::size_t> allocations{0};
}  // namespace

// Replaces the global operator; the default array form calls it too, so vectors and strings are
// counted alike. A request for 0 bytes becomes 1, since malloc(0) may return null while new must
// not.
void* operator new(std::size_t size) {
  ++allocations;
  if (void* memory = std::malloc(size == 0 ? 1 : size)) {
    return memory;
  }
  throw std::bad_alloc();
}
// Both forms of delete have to free what malloc gave, so they are replaced together with new.
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }

namespace {

// With its closing word gap this is 50 units, so at 20 wpm a unit is 60 / (50 * 20) s = 60 ms, or
// 2880 samples at 48000 Hz.
constexpr std::u16string_view kParis = u".--./.-/.-./../...//";

std::vector<std::int16_t> RenderAll(std::u16string_view morse,
                                    const sound::ToneSettings& settings) {
  sound::Synthesiser synthesiser{std::u16string(morse), settings};
  // The 100 spare samples let a render that runs past the computed duration show up in the size
  // instead of being cut off by the buffer.
  std::vector<std::int16_t> samples(sound::DurationSamples(morse, settings) + 100);
  samples.resize(synthesiser.Render(samples));
  EXPECT_TRUE(synthesiser.Finished());
  return samples;
}

sound::ToneSettings Settings(int wpm, double toneHz = 600, int farnsworthWpm = 0,
                             int sampleRate = 48000) {
  sound::ToneSettings settings;
  settings.wpm = wpm;
  settings.farnsworthWpm = farnsworthWpm;
  settings.toneHz = toneHz;
  settings.sampleRate = sampleRate;
  return settings;
}

TEST(Synthesiser, ParisLastsSixtySecondsDividedByTheSpeed) {
  struct Row {
    int wpm;
    int farnsworthWpm;
    int sampleRate;
    std::uint64_t samples;
  };
  // At 13 wpm the word takes 60 / 13 s, which is 221538.46 samples and rounds to 221538. A
  // Farnsworth speed equal to the character speed changes nothing, as the last row shows.
  const Row rows[] = {
      {20, 0, 48000, 144000},  // exactly 3 s
      {5, 0, 48000, 576000},
      {30, 0, 44100, 88200},
      {13, 0, 48000, 221538},  // 4.615 s, rounded to the sample
      // Farnsworth: characters at 20 or 18 wpm, the whole word at 10 or 5.
      {20, 10, 48000, 288000},
      {18, 5, 48000, 576000},
      {20, 20, 48000, 144000},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << row.wpm << "/" << row.farnsworthWpm << " wpm");
    const sound::ToneSettings settings = Settings(row.wpm, 600, row.farnsworthWpm, row.sampleRate);
    EXPECT_EQ(sound::DurationSamples(kParis, settings), row.samples);
    EXPECT_EQ(RenderAll(kParis, settings).size(), row.samples);
  }
  // A hundred words at 7 wpm: the boundaries do not drift.
  std::u16string hundred;
  for (int i = 0; i < 100; ++i) {
    hundred += kParis;
  }
  // A unit at 7 wpm is 8228.57 samples. Rounding each of the 5000 units to 8229 would give
  // 41145000, while the exact length is 41142857.
  EXPECT_EQ(sound::DurationSamples(hundred, Settings(7)), 100 * 60 * 48000 / 7);
}

TEST(Synthesiser, FarnsworthStretchesOnlyTheGapsBetweenCodesAndWords) {
  // Advance returns the end of the element counted from the start of the timeline, so the expected
  // values add up: 1, 2 and 5 units of 2880, then the spacing on top.
  sound::SampleClock clock(Settings(20, 600, 5));
  // Signs and the gaps inside a code at 20 wpm: 60 ms a unit.
  EXPECT_EQ(clock.Advance(sound::Element::kDot), 2880u);
  EXPECT_EQ(clock.Advance(sound::Element::kSignGap), 5760u);
  EXPECT_EQ(clock.Advance(sound::Element::kDash), 14400u);
  // (60 * 20 - 37.2 * 5) / (19 * 5 * 20) s = 533.7 ms a unit.
  const double spacing = (60.0 * 20 - 37.2 * 5) / (19.0 * 5 * 20) * 48000;
  // The 37.2 is 31 * 1.2, for the 31 units of PARIS outside its spacing; the 19 is its spacing
  // units.
  EXPECT_DOUBLE_EQ(clock.SpacingUnitSamples(), spacing);
  EXPECT_EQ(clock.Advance(sound::Element::kCharacterGap),
            static_cast<std::uint64_t>(std::llround(14400 + 3 * spacing)));
  // Rounded from the exact sum, 270568.42 to 270568. Adding a rounded word gap of 179318 to the
  // rounded 91251 before it would give 270569.
  EXPECT_EQ(clock.Advance(sound::Element::kWordGap),
            static_cast<std::uint64_t>(std::llround(14400 + 10 * spacing)));
}

// The tone of a dash at 5 wpm (720 ms), by its zero crossings past the ramps.
TEST(Synthesiser, ToneHasTheFrequencyAskedFor) {
  for (const double hz : {400.0, 600.0, 1000.0, 2500.0}) {
    SCOPED_TRACE(hz);
    const std::vector<std::int16_t> samples = RenderAll(u"-", Settings(5, hz));
    ASSERT_EQ(samples.size(), 3u * 11520);
    int crossings = 0;
    // Two ramp lengths of 240 samples are left out at each end, where the signal is too faint to
    // count crossings well.
    const std::size_t from = 480;
    const std::size_t to = samples.size() - 480;
    for (std::size_t i = from + 1; i < to; ++i) {
      crossings += (samples[i - 1] < 0) != (samples[i] < 0) ? 1 : 0;
    }
    const double measured = crossings / 2.0 * 48000 / static_cast<double>(to - from);
    // One crossing more or less over 33600 samples moves the result by about 0.7 Hz, so 2 Hz
    // allows for two.
    EXPECT_NEAR(measured, hz, 2.0);
  }
}

TEST(Synthesiser, ToneRisesAndFallsAlongARaisedCosineOfFiveMilliseconds) {
  const std::vector<std::int16_t> samples = RenderAll(u"-", Settings(20, 1000));
  const double amplitude = sound::Synthesiser::kAmplitude;
  const double ramp = 240;  // 5 ms at 48 kHz
  const std::size_t length = samples.size();
  ASSERT_EQ(length, 3u * 2880);
  double loudestInRamp = 0;
  double loudestPastRamp = 0;
  for (std::size_t i = 0; i < length; ++i) {
    // Distance to the nearer end, so one formula covers rise and fall: the envelope is 0 at
    // distance 0, 0.5 at 120 and 1 from 240 on.
    const double fromEdge = static_cast<double>(std::min(i, length - 1 - i));
    const double envelope =
        fromEdge >= ramp ? 1 : 0.5 * (1 - std::cos(std::numbers::pi * fromEdge / ramp));
    // Never louder than the envelope allows.
    EXPECT_LE(std::abs(samples[i]), amplitude * envelope + 1) << "sample " << i;
    // The split is at 120 samples, where the envelope passes half height, so the second maximum
    // also takes in the upper half of each ramp.
    double& loudest = fromEdge < ramp / 2 ? loudestInRamp : loudestPastRamp;
    loudest = std::max(loudest, static_cast<double>(std::abs(samples[i])));
  }
  // Half height is reached halfway through the ramp, full height after it.
  EXPECT_LE(loudestInRamp, amplitude / 2 + 1);
  // At 1000 Hz a period has 48 samples, so one always lies within 3.75 degrees of the crest, above
  // 0.99 of full height.
  EXPECT_GE(loudestPastRamp, amplitude * 0.99);
}

TEST(Synthesiser, KeyingMakesNoStepAndSilenceIsExactlySilent) {
  const std::u16string morse = u"..././-.-.//----/---/";
  // The settings cover a low sample rate, stretched spacing and 100 wpm, where a dot is 576
  // samples and barely holds its two ramps of 240.
  for (const sound::ToneSettings& settings :
       {Settings(30, 1000), Settings(5, 400, 0, 8000), Settings(100, 600), Settings(20, 700, 8)}) {
    SCOPED_TRACE(testing::Message() << settings.wpm << " wpm " << settings.toneHz << " Hz");
    const std::vector<std::int16_t> samples = RenderAll(morse, settings);
    // No two neighbours differ by more than the sine's own steepest step.
    const double steepest = sound::Synthesiser::kAmplitude * 2 * std::numbers::pi *
                                settings.toneHz / settings.sampleRate +
                            2;
    int largest = 0;
    for (std::size_t i = 1; i < samples.size(); ++i) {
      largest = std::max(largest, std::abs(samples[i] - samples[i - 1]));
    }
    // At 1000 Hz and 48000 Hz the limit is about 0.13 of the amplitude plus 2 for rounding, so a
    // tone cut off near its crest would break it.
    EXPECT_LE(largest, steepest);
    // Every tone starts and ends at 0, and every gap is all 0.
    sound::Keyer keyer(morse);
    // A second keyer and clock replay the same text to find where each element starts and ends in
    // the samples.
    sound::SampleClock clock(settings);
    std::uint64_t start = 0;
    while (const std::optional<sound::Element> element = keyer.Next()) {
      const std::uint64_t end = clock.Advance(*element);
      // Stops the test before the indexing below could run past the samples.
      ASSERT_LE(end, samples.size());
      if (sound::IsTone(*element)) {
        EXPECT_EQ(samples[start], 0);
        EXPECT_EQ(samples[end - 1], 0);
        // Without this a tone rendered as plain silence would pass the two checks above.
        EXPECT_TRUE(std::any_of(&samples[start], &samples[end], [](auto s) { return s != 0; }));
      } else {
        EXPECT_TRUE(std::all_of(&samples[start], &samples[end], [](auto s) { return s == 0; }))
            << "a gap from sample " << start << " to " << end << " is not silent";
      }
      start = end;
    }
    EXPECT_EQ(start, samples.size());
  }
}

TEST(Synthesiser, BlocksOfAnySizeMakeTheSameSamples) {
  const std::u16string morse = u"-.-./..../.-/-/.-//";
  const std::vector<std::int16_t> whole = RenderAll(morse, Settings(25));
  // At 25 wpm a unit is 2304 samples: blocks of 1 and 7 split every element, and 4096 can span
  // several.
  for (const std::size_t blockSize : {std::size_t{1}, std::size_t{7}, std::size_t{4096}}) {
    SCOPED_TRACE(blockSize);
    sound::Synthesiser synthesiser{morse, Settings(25)};
    std::vector<std::int16_t> joined;
    std::vector<std::int16_t> block(blockSize);
    while (const std::size_t count = synthesiser.Render(block)) {
      // The last block may be only partly filled, so just the samples counted are taken.
      joined.insert(joined.end(), block.begin(), block.begin() + static_cast<long>(count));
    }
    EXPECT_EQ(joined, whole);
    EXPECT_EQ(synthesiser.Render(block), 0u);
  }
}

// A text given in parts as the synthesiser asks for them, split at every
// kind of place, sounds exactly as the whole text.
TEST(Synthesiser, TextInPartsMakesTheSameSamplesAsTheWholeText) {
  const std::u16string morse = u"//.-/-.../\r\n----//-.-./..../.-/-/.-//...-/-";
  const std::vector<std::int16_t> whole = RenderAll(morse, Settings(30, 700, 12));
  for (const std::size_t partSize :
       {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{5}, morse.size()}) {
    SCOPED_TRACE(partSize);
    std::size_t given = 0;
    int calls = 0;
    sound::Synthesiser synthesiser{[&](std::u16string& part) {
                                     // An empty part now and then changes nothing either.
                                     if (given == morse.size() || ++calls % 4 == 0) {
                                       return given < morse.size();
                                     }
                                     part.assign(morse, given, partSize);
                                     given += part.size();
                                     return true;
                                   },
                                   Settings(30, 700, 12)};
    std::vector<std::int16_t> joined;
    std::vector<std::int16_t> block(1000);
    while (const std::size_t count = synthesiser.Render(block)) {
      joined.insert(joined.end(), block.begin(), block.begin() + static_cast<long>(count));
    }
    EXPECT_EQ(joined, whole);
    EXPECT_TRUE(synthesiser.Finished());
  }
}

// Keying ahead tells how long the text is, as far as asked, and the samples
// made afterwards are the same.
TEST(Synthesiser, LookingAheadTellsTheLengthAndChangesNoSample) {
  const std::u16string morse = u".--./.-/.-./../...//.--./.-/.-./../...//";
  const std::uint64_t length = sound::DurationSamples(morse, Settings(20));
  const std::vector<std::int16_t> whole = RenderAll(morse, Settings(20));
  for (const std::uint64_t asked :
       {std::uint64_t{1}, length / 3, length, length + 1, std::uint64_t{1} << 40}) {
    SCOPED_TRACE(asked);
    sound::Synthesiser synthesiser{morse, Settings(20)};
    std::vector<std::int16_t> joined(4000);
    joined.resize(synthesiser.Render(joined));
    const std::uint64_t known = synthesiser.LookAhead(asked);
    EXPECT_EQ(known, asked > length ? length : known);
    EXPECT_GE(known, std::min(asked, length));
    std::vector<std::int16_t> block(777);
    while (const std::size_t count = synthesiser.Render(block)) {
      joined.insert(joined.end(), block.begin(), block.begin() + static_cast<long>(count));
    }
    EXPECT_EQ(joined, whole);
  }
}

TEST(Synthesiser, RendersALongTextWithoutAllocating) {
  // A million characters of Morse play for hours; a minute of them is made
  // in a fixed block without a single allocation, so nothing is rendered
  // ahead or kept.
  std::u16string morse;
  while (morse.size() < 1'000'000) {
    morse += u".-/..../---/.---//";
  }
  sound::Synthesiser synthesiser{std::move(morse), Settings(20)};
  std::vector<std::int16_t> block(4096);
  // Read after the text, the synthesiser and the block exist, so only allocations made while
  // rendering count.
  const std::size_t before = allocations;
  std::size_t rendered = 0;
  while (rendered < 60 * 48000) {
    rendered += synthesiser.Render(block);
  }
  EXPECT_EQ(allocations - before, 0u);
  // Text is still left, so the minute was not cut short by its end.
  EXPECT_FALSE(synthesiser.Finished());
}

TEST(Synthesiser, EmptyOrSilentTextRendersNothing) {
  for (const std::u16string_view morse : {u"", u"///", u"\r\n", u"abc"}) {
    sound::Synthesiser synthesiser{std::u16string(morse), Settings(20)};
    // The block has room, so a result of 0 means there is nothing to play.
    std::vector<std::int16_t> block(16);
    EXPECT_EQ(synthesiser.Render(block), 0u);
    EXPECT_TRUE(synthesiser.Finished());
  }
}

}  // namespace
