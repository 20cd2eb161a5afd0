/*
 * Checks the Morse listener on sound whose text is known. Most tests make samples, either with the
 * recording helpers under a chosen condition or with the project's own synthesiser, pass them to
 * the listener in blocks, and turn the signs it returns into Morse and then into text to compare
 * with what was sent. Others look at the signs themselves: their times, how soon they come out,
 * whether block size changes them, and how many noise alone produces. Random texts and noise made
 * here come from fixed seeds, so a failure can be repeated.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/encoder.h"
#include "hearing/morse_listener.h"
#include "sound/synthesiser.h"
#include "tests/hearing/recording.h"

namespace {

using hearing::HeardSign;
using hearing_test::Condition;

// Drops spaces at the end only, such as a word gap heard after the last code leaves. A space at
// the front or a doubled one inside stays and still counts as an error.
std::u16string Trimmed(std::u16string text) {
  while (!text.empty() && text.back() == u' ') {
    text.pop_back();
  }
  return text;
}

struct Case {
  const char* name;
  Condition condition;
  std::size_t characters;
  // The highest character error rate accepted, as a fraction: 0.02 of 150 characters is about
  // three mistakes.
  double ceiling;
};

// Sets speed and signal-to-noise ratio only. Everything else keeps the defaults of Condition, so a
// case built on this differs from the plain one just in the fields it then assigns.
Condition With(double wpm, double snrDb) {
  Condition condition;
  condition.wpm = wpm;
  condition.snrDb = snrDb;
  return condition;
}

// The ceilings leave room over what the benchmark measures on these
// conditions; they catch a listener that has lost its way, not a per cent.
std::vector<Case> Cases() {
  std::vector<Case> cases;
  cases.push_back({"20 WPM, +10 dB", With(20, 10), 150, 0.02});
  cases.push_back({"20 WPM, 0 dB", With(20, 0), 150, 0.12});
  cases.push_back({"5 WPM, +10 dB", With(5, 10), 30, 0.04});
  cases.push_back({"50 WPM, +10 dB", With(50, 10), 150, 0.04});
  Condition hand = With(20, 10);
  hand.jitter = 0.2;
  cases.push_back({"hand-sent, 20 % jitter", hand, 150, 0.12});
  Condition faded = With(15, 10);
  faded.fadeHz = 0.3;
  faded.fadeDepthDb = 15;
  cases.push_back({"fading 0.3 Hz to -15 dB", faded, 100, 0.35});
  Condition farnsworth = With(18, 10);
  farnsworth.farnsworthWpm = 8;
  cases.push_back({"Farnsworth 18/8 WPM", farnsworth, 60, 0.05});
  Condition phone = With(20, 3);
  phone.sampleRate = 8000;
  phone.telephone = true;
  cases.push_back({"8 kHz telephone band, +3 dB", phone, 150, 0.05});
  Condition other = With(20, 10);
  other.otherOffsetHz = 150;
  cases.push_back({"a second signal 150 Hz up, 6 dB weaker", other, 150, 0.04});
  Condition drift = With(15, 10);
  // The drifts are the whole change over the recording: speed grows by a factor of 1 + 1, from 15
  // to 30 WPM, and pitch by 300 Hz, from 400 to 700. The checks of the last sign in the test below
  // rely on this meaning.
  drift.speedDrift = 1;
  drift.toneHz = 400;
  drift.pitchDriftHz = 300;
  cases.push_back({"15 to 30 WPM, 400 to 700 Hz", drift, 150, 0.06});
  Condition low = With(20, 10);
  low.toneHz = 210;
  cases.push_back({"210 Hz", low, 80, 0.03});
  Condition high = With(20, 10);
  high.toneHz = 1990;
  high.sampleRate = 44100;
  cases.push_back({"1990 Hz at 44.1 kHz", high, 80, 0.03});
  return cases;
}

TEST(Listener, HearsEachConditionWithinItsCeiling) {
  for (const Case& test : Cases()) {
    SCOPED_TRACE(test.name);
    const hearing_test::Sample text = hearing_test::RandomText(test.characters, 7);
    const Condition& condition = test.condition;
    const std::vector<float> samples = hearing_test::Record(text.morse, condition);
    const std::vector<HeardSign> signs = hearing_test::Listen(samples, condition.sampleRate, 4096);
    const std::u16string heard = Trimmed(hearing_test::TextOf(hearing_test::MorseOf(signs)));
    EXPECT_LE(hearing_test::CharacterErrorRate(heard, text.text), test.ceiling)
        << "heard " << std::string(heard.begin(), heard.end());
    // What it believed at the end: the pitch and speed it followed there.
    ASSERT_FALSE(signs.empty());
    // Needs the assertion before it, as back() on an empty vector is undefined. A failed assertion
    // leaves the whole test, so later cases do not run.
    const HeardSign& last = signs.back();
    const double seconds = static_cast<double>(samples.size()) / condition.sampleRate;
    // Pitch is taken to drift evenly, so it is expected at the point where the last sign ends:
    // ending nine tenths of the way through the drifting case, it should be near 400 + 300 * 0.9 =
    // 670 Hz.
    EXPECT_NEAR(last.toneHz, condition.toneHz + condition.pitchDriftHz * last.end / seconds, 15);
    // Speed is compared with its final value, not scaled by where the sign ends; the tolerance of
    // a fifth, 30 ± 6 WPM in the drifting case, takes up the difference.
    EXPECT_NEAR(last.wpm, condition.wpm * (1 + condition.speedDrift),
                0.2 * condition.wpm * (1 + condition.speedDrift));
  }
}

TEST(Listener, DecidesTheSameWhateverTheBlocks) {
  Condition condition = With(25, 4);
  condition.jitter = 0.1;
  const std::vector<float> samples =
      hearing_test::Record(hearing_test::RandomText(40, 3).morse, condition);
  const std::vector<HeardSign> whole = hearing_test::Listen(samples, 48000, 4096);
  // Guards against agreement by hearing next to nothing: 40 characters must give more than 30
  // signs before the comparison means anything.
  ASSERT_GT(whole.size(), 30U);
  for (const std::size_t block : {std::size_t{1}, std::size_t{17}}) {
    SCOPED_TRACE(block);
    const std::vector<HeardSign> cut = hearing_test::Listen(samples, 48000, block);
    ASSERT_EQ(cut.size(), whole.size());
    for (std::size_t i = 0; i < whole.size(); ++i) {
      // Times and confidence are compared exactly, without tolerance. Whatever the listener
      // computes must therefore depend on the samples alone, not on where one block ends and the
      // next begins.
      EXPECT_EQ(cut[i].kind, whole[i].kind);
      EXPECT_EQ(cut[i].code, whole[i].code);
      EXPECT_EQ(cut[i].start, whole[i].start);
      EXPECT_EQ(cut[i].end, whole[i].end);
      EXPECT_EQ(cut[i].confidence, whole[i].confidence);
    }
  }
}

// A hint far from the signal is only where the search starts: the first
// dots of fast Morse are not taken for noise because the hint said slow.
TEST(Listener, TakesHintsForHintsOnly) {
  Condition condition = With(30, 20);
  condition.toneHz = 800;
  const hearing_test::Sample text = hearing_test::RandomText(60, 5);
  const std::vector<float> samples = hearing_test::Record(text.morse, condition);
  // Pairs of pitch and speed. The signal is at 800 Hz and 30 WPM, so the speeds hinted are half
  // and twice the true one, and the pitches lie 300 Hz below and 400 Hz above it.
  const hearing::ListenHints hints[] = {{0, 15}, {0, 60}, {500, 0}, {1200, 0}, {500, 15}};
  for (const hearing::ListenHints& hint : hints) {
    SCOPED_TRACE(::testing::Message() << hint.toneHz << " Hz, " << hint.wpm << " WPM");
    const std::u16string heard = Trimmed(hearing_test::TextOf(
        hearing_test::MorseOf(hearing_test::Listen(samples, 48000, 4096, hint))));
    EXPECT_LE(hearing_test::CharacterErrorRate(heard, text.text), 0.02)
        << "heard " << std::string(heard.begin(), heard.end());
  }
}

// Czech text with every kind of letter the encoder sends: diacritics, "ch",
// digits and marks, in random order.
std::u16string CzechText(std::uint64_t seed) {
  const std::u16string words[] = {u"příliš", u"žluťoučký", u"kůň",    u"úpěl",   u"ďábelské",
                                  u"ódy",    u"chata",     u"na",     u"horách", u"v",
                                  u"roce",   u"2027,",     u"večer",  u"přišel", u"déšť.",
                                  u"Čechy",  u"a",         u"Morava", u"šel",    u"domů?",
                                  u"mlýn",   u"řeka",      u"Zuzana", u"ťuká",   u"0123456789"};
  hearing_test::Random random(seed);
  std::u16string text;
  // Words are drawn with repetition, so one seed need not cover the whole list. Single spaces go
  // between them, none at either end.
  for (int i = 0; i < 24; ++i) {
    if (!text.empty()) {
      text += u' ';
    }
    text += words[random.Next() % std::size(words)];
  }
  return text;
}

// Unlike the recorded conditions, this allows no errors. Both sides of the comparison are decoded
// from Morse, because encoding loses capitals and diacritics and the Czech text itself would not
// match.
TEST(Listener, HearsTheProjectsOwnSoundBackAsItsText) {
  struct Setting {
    int sampleRate;
    int wpm;
    int farnsworthWpm;
    double toneHz;
  };
  const Setting settings[] = {
      {48000, 20, 0, 600}, {8000, 30, 0, 1000}, {44100, 12, 0, 450}, {22050, 40, 0, 800}};
  std::uint64_t seed = 1;
  for (const Setting& setting : settings) {
    SCOPED_TRACE(setting.sampleRate);
    std::u16string morse;
    engine::EncodeText(CzechText(seed), morse, [](std::u16string_view) {});
    sound::ToneSettings tone;
    tone.sampleRate = setting.sampleRate;
    tone.wpm = setting.wpm;
    tone.farnsworthWpm = setting.farnsworthWpm;
    tone.toneHz = setting.toneHz;
    sound::Synthesiser synthesiser(morse, tone);
    // A little noise first, as a recording starts; noise at +20 dB
    // throughout. The synthesiser's tone is half of full scale.
    hearing_test::Random random(seed++);
    const double tonePower = 0.5 * 0.5 / 2;
    // The ratio of 100 (+20 dB) holds within a band of 500 Hz, while white noise spreads over half
    // the sample rate, so its total power is scaled up by that share. At 48 kHz: 0.125 / 100 *
    // 24000 / 500 = 0.06, a deviation of about 0.245.
    const double deviation = std::sqrt(tonePower / 100 * (setting.sampleRate / 2.0) / 500);
    std::vector<float> samples(static_cast<std::size_t>(0.3 * setting.sampleRate), 0.0F);
    std::vector<std::int16_t> block(4096);
    // Render returns how many samples it wrote and 0 at the end. Only the first `made` entries of
    // the block are new; the rest may be left from the round before.
    while (const std::size_t made = synthesiser.Render(block)) {
      for (std::size_t i = 0; i < made; ++i) {
        samples.push_back(static_cast<float>(block[i] / 32768.0));
      }
    }
    for (float& sample : samples) {
      sample += static_cast<float>(deviation * random.Normal());
    }
    const std::vector<HeardSign> signs = hearing_test::Listen(samples, setting.sampleRate, 4096);
    const std::string ascii(morse.begin(), morse.end());
    EXPECT_EQ(hearing_test::TextOf(hearing_test::MorseOf(signs)), hearing_test::TextOf(ascii));
  }
}

TEST(Listener, NoiseAlonePrintsAtMostOneCode) {
  struct Noise {
    double rate;
    std::uint64_t seed;
    // Times the power of the noise at 0 dB under the recordings' tone.
    double power;
  };
  // The second found the start, while the floors settle, open to noise.
  for (const Noise& noise : {Noise{48000, 99, 1}, Noise{8000, 22, 10}}) {
    SCOPED_TRACE(noise.rate);
    hearing_test::Random random(noise.seed);
    // The same band reckoning as above, for a tone that is not there: `power` 1 is noise at 0 dB,
    // 10 is noise ten decibels stronger.
    const double deviation = std::sqrt(hearing_test::kToneAmplitude * hearing_test::kToneAmplitude /
                                       2 * (noise.rate / 2) / 500 * noise.power);
    std::vector<float> minute(static_cast<std::size_t>(60 * noise.rate));
    for (float& sample : minute) {
      sample = static_cast<float>(deviation * random.Normal());
    }
    int codes = 0;
    for (const HeardSign& sign : hearing_test::Listen(minute, noise.rate, 4096)) {
      // Word gaps are not counted, only codes.
      codes += sign.kind == HeardSign::Kind::kCode ? 1 : 0;
    }
    EXPECT_LE(codes, 1);
  }
}

TEST(Listener, DecidesEachCodeWithinASecondOfItsEnd) {
  // The text begins with codes close together, as the first code, decided
  // while the speed is still being found, must not wait for the next.
  for (const double wpm : {5.0, 12.0, 20.0}) {
    SCOPED_TRACE(wpm);
    const Condition condition = With(wpm, 10);
    const hearing_test::Sample text = hearing_test::RandomText(wpm < 10 ? 12 : 40, 950);
    const std::vector<float> samples = hearing_test::Record(text.morse, condition);
    hearing::MorseListener listener(condition.sampleRate);
    // Live, 10 ms at a time.
    const std::size_t block = 480;
    int codes = 0;
    for (std::size_t at = 0; at < samples.size(); at += block) {
      const std::size_t length = std::min(block, samples.size() - at);
      listener.Feed(std::span(samples).subspan(at, length));
      // Time by the audio handed over so far, not by the clock, so a slow machine cannot fail the
      // test. Taking signs after every block dates each decision to within 10 ms.
      const double now = static_cast<double>(at + length) / condition.sampleRate;
      for (const HeardSign& sign : listener.Take()) {
        if (sign.kind == HeardSign::Kind::kCode) {
          ++codes;
          EXPECT_LE(now - sign.end, 1.0) << sign.code << " at " << sign.end;
          EXPECT_GE(now, sign.end);
        }
      }
    }
    // One code is due for each character that is not a space. Nothing tells the listener that the
    // recording is over, so the last code too must be decided from the samples alone.
    EXPECT_EQ(codes, static_cast<int>(text.text.size() -
                                      std::count(text.text.begin(), text.text.end(), u' ')));
  }
}

TEST(Listener, DatesTheCodesItHears) {
  // "e t" at 20 WPM after half a second: a dot, a word gap, a dash.
  const std::vector<HeardSign> signs =
      hearing_test::Listen(hearing_test::Record(".//-/", With(20, 20)), 48000, 4096);
  ASSERT_EQ(signs.size(), 3U);
  EXPECT_EQ(signs[0].code, ".");
  // A dot at 20 WPM lasts 1.2 / 20 = 0.06 s, so the first ends at 0.56. The word gap is seven dots
  // long and the dash three, which puts the dash from 0.98 to 1.16.
  EXPECT_NEAR(signs[0].start, 0.5, 0.01);
  EXPECT_NEAR(signs[0].end, 0.56, 0.01);
  EXPECT_EQ(signs[1].kind, HeardSign::Kind::kWordGap);
  EXPECT_EQ(signs[2].code, "-");
  EXPECT_NEAR(signs[2].start, 0.56 + 7 * 0.06, 0.01);
  EXPECT_NEAR(signs[2].end, 0.56 + 10 * 0.06, 0.01);
}

TEST(Listener, GoesOnHearingAfterSamplesThatAreNotNumbers) {
  // A damaged float file: a few samples not finite, then Morse.
  std::vector<float> samples(4800, std::numeric_limits<float>::quiet_NaN());
  samples[100] = std::numeric_limits<float>::infinity();
  samples[200] = -std::numeric_limits<float>::infinity();
  const hearing_test::Sample text = hearing_test::RandomText(20, 4);
  const std::vector<float> morse = hearing_test::Record(text.morse, With(20, 20));
  samples.insert(samples.end(), morse.begin(), morse.end());
  const std::vector<HeardSign> signs = hearing_test::Listen(samples, 48000, 4096);
  EXPECT_EQ(Trimmed(hearing_test::TextOf(hearing_test::MorseOf(signs))), text.text);
}

TEST(Listener, RefusesRatesOutsideItsRange) {
  // The values just outside the limits, and NaN, which makes every ordered comparison false and
  // would slip past a check written only as "too low or too high".
  for (const double rate : {0.0, 7999.0, 192001.0, std::numeric_limits<double>::quiet_NaN()}) {
    EXPECT_THROW(hearing::MorseListener listener(rate), std::invalid_argument) << rate;
  }
  // Both limits themselves belong to the range.
  EXPECT_NO_THROW(hearing::MorseListener listener(8000));
  EXPECT_NO_THROW(hearing::MorseListener listener(192000));
}

}  // namespace
