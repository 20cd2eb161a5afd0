/*
 * Synthesizes Morse recordings in memory and scores what a listener makes of them. Record lays the
 * keyed tones into one sample buffer, then adds a second station, noise and the telephone band, in
 * that order. Listen plays such a buffer to a MorseListener, MorseOf and TextOf turn the heard
 * signs into text, and CharacterErrorRate measures it against the reference. One Random, seeded
 * from the condition, serves first the jitter and then the noise, so changing the number or order
 * of draws changes the recording for a given seed.
 */
#include "tests/hearing/recording.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <span>

#include "engine/alphabet.h"
#include "engine/code_table.h"
#include "engine/decoder.h"

namespace hearing_test {

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;
constexpr double kRampSeconds = 0.004;

// One element of keyed Morse, in units of its kind.
struct Element {
  bool tone;
  double units;
  // A gap between codes or words, which Farnsworth spacing stretches.
  bool spacing;
};

// Gaps inside a code are put before each sign but its first, and a slash closes the code with the
// longer gap. ".-//" gives tone 1, gap 1, tone 3, gap 7; the second slash adds nothing, as inCode
// is already false.
std::vector<Element> Elements(std::string_view morse) {
  std::vector<Element> elements;
  bool inCode = false;
  for (std::size_t i = 0; i < morse.size(); ++i) {
    const char sign = morse[i];
    if (sign == '.' || sign == '-') {
      if (inCode) {
        elements.push_back({false, 1, false});
      }
      elements.push_back({true, sign == '.' ? 1.0 : 3.0, false});
      inCode = true;
    } else if (sign == '/' && inCode) {
      const bool word = i + 1 < morse.size() && morse[i + 1] == '/';
      elements.push_back({false, word ? 7.0 : 3.0, true});
      inCode = false;
    }
  }
  return elements;
}

// A gated tone: the keyer's timeline turned into samples of one station.
void AddStation(std::vector<float>& out, std::size_t first, std::string_view morse,
                const Condition& condition, double toneHz, double amplitude, Random& random) {
  const double rate = condition.sampleRate;
  const std::vector<Element> elements = Elements(morse);
  // Lengths in seconds, speed drift and jitter applied.
  std::vector<double> lengths;
  double total = 0;
  for (const Element& element : elements) {
    total += element.units;
  }
  double done = 0;
  for (const Element& element : elements) {
    // Progress counts nominal units, before jitter and Farnsworth stretching, and each element
    // keeps the speed it starts with.
    const double progress = total > 0 ? done / total : 0;
    done += element.units;
    const double wpm = condition.wpm * (1 + condition.speedDrift * progress);
    // A standard word is 50 units, so a unit lasts 60 / 50 / wpm seconds: 60 ms at 20 WPM.
    double unit = 1.2 / wpm;
    if (element.spacing && condition.farnsworthWpm > 0) {
      const double c = wpm;
      const double s = condition.farnsworthWpm;
      // With signs at 20 WPM and 10 overall, a gap unit is 828 / 3800, about 0.218 s instead of
      // 0.06. When both speeds are equal this comes back to 1.2 / wpm.
      unit = (60 * c - 37.2 * s) / (19 * s * c);
    }
    double stretch = 1;
    if (condition.jitter > 0) {
      stretch = 1 + condition.jitter * std::clamp(random.Normal(), -2.0, 2.0);
    }
    // The floor keeps a length positive under heavy jitter: 0.5 at two deviations down would
    // otherwise give 0.
    lengths.push_back(element.units * unit * std::max(0.3, stretch));
  }
  const std::size_t ramp = static_cast<std::size_t>(kRampSeconds * rate);
  // Time stays in fractional seconds, so rounding to samples does not add up over the elements.
  double time = static_cast<double>(first) / rate;
  double phase = 0;
  const double duration = static_cast<double>(out.size()) / rate;
  for (std::size_t i = 0; i < elements.size(); ++i) {
    const double end = time + lengths[i];
    if (elements[i].tone) {
      const auto from = static_cast<std::size_t>(time * rate);
      // The second station's text may run past the recording's end, and this bound cuts it off
      // there.
      const auto to = std::min(out.size(), static_cast<std::size_t>(end * rate));
      for (std::size_t n = from; n < to; ++n) {
        const double t = static_cast<double>(n) / rate;
        const double hz = toneHz + condition.pitchDriftHz * t / duration;
        // The distance to the nearer end shapes rise and fall alike. At 48000 Hz the ramp is 192
        // samples, so the gate is 0 at the edge, 0.5 at 96 and 1 from 192 on.
        const std::size_t edge = std::min(n - from, to - 1 - n);
        const double gate =
            edge >= ramp ? 1
                         : 0.5 - 0.5 * std::cos(std::numbers::pi * static_cast<double>(edge) /
                                                static_cast<double>(ramp));
        double level = amplitude;
        if (condition.fadeHz > 0) {
          const double db =
              -0.5 * condition.fadeDepthDb * (1 - std::cos(kTwoPi * condition.fadeHz * t));
          level *= std::pow(10, db / 20);
        }
        out[n] += static_cast<float>(level * gate * std::sin(phase + kTwoPi * hz * (t - time)));
      }
      phase = std::fmod(phase + kTwoPi * toneHz * lengths[i], kTwoPi);
    }
    time = end;
  }
}

// A second-order section (the audio cookbook's), direct form I.
struct Biquad {
  double b0, b1, b2, a1, a2;
  // The state carries over from sample to sample, so each filter needs its own Biquad for each
  // stream.
  double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  double Run(double x) {
    const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    return y;
  }
};

// The sine over the root of two is the cookbook's alpha at Q = 1 / sqrt(2). `hz` must lie below
// half of `rate`. The third coefficient repeats the first, as b2 equals b0 in both shapes.
Biquad Butterworth(double hz, double rate, bool highPass) {
  const double w = kTwoPi * hz / rate;
  const double alpha = std::sin(w) / std::sqrt(2.0);
  const double c = std::cos(w);
  const double a0 = 1 + alpha;
  const double b1 = highPass ? -(1 + c) : 1 - c;
  const double b0 = highPass ? (1 + c) / 2 : (1 - c) / 2;
  return {b0 / a0, b1 / a0, b0 / a0, -2 * c / a0, (1 - alpha) / a0};
}

// Thousandths of Czech text, as the letters the encoder sends.
struct Letter {
  char16_t text;
  int perMille;
};
constexpr Letter kLetters[] = {
    {u'a', 87}, {u'b', 16}, {u'c', 29}, {u'd', 36}, {u'e', 106}, {u'f', 3},  {u'g', 2},
    {u'h', 13}, {u'i', 75}, {u'j', 21}, {u'k', 37}, {u'l', 38},  {u'm', 32}, {u'n', 66},
    {u'o', 80}, {u'p', 34}, {u'r', 49}, {u's', 56}, {u't', 56},  {u'u', 38}, {u'v', 44},
    {u'y', 28}, {u'z', 32}, {u'1', 3},  {u'5', 3},  {u'0', 3},   {u'.', 5},  {u',', 6}};

// Rows of several characters, such as a digraph, never match. A letter without a row gives an
// empty code, whose slash in RandomText would read as a word gap, so each of kLetters needs a row.
std::string CodeOf(char16_t letter) {
  for (const engine::AlphabetRow& row : engine::kAlphabet) {
    if (row.text.size() == 1 && row.text[0] == letter) {
      return std::string(row.code.begin(), row.code.end());
    }
  }
  return {};
}

}  // namespace

Random::Random(std::uint64_t seed)
    : state_(seed * 6364136223846793005ULL + 1442695040888963407ULL) {
  Next();
}

std::uint32_t Random::Next() {
  const std::uint64_t old = state_;
  state_ = old * 6364136223846793005ULL + 1442695040888963407ULL;
  const auto shifted = static_cast<std::uint32_t>(((old >> 18U) ^ old) >> 27U);
  const auto rotation = static_cast<std::uint32_t>(old >> 59U);
  // The mask turns a shift by 32, undefined when the rotation is 0, into a shift by 0.
  return (shifted >> rotation) | (shifted << ((32 - rotation) & 31U));
}

// The half keeps 0 out of the range, so the logarithm in Normal stays finite.
double Random::Uniform() { return (Next() + 0.5) / 4294967296.0; }

double Random::Normal() {
  if (spare_) {
    spare_ = false;
    return spareValue_;
  }
  // Two uniform draws make two deviates; the sine one waits for the next call.
  const double radius = std::sqrt(-2 * std::log(Uniform()));
  const double angle = kTwoPi * Uniform();
  spare_ = true;
  spareValue_ = radius * std::sin(angle);
  return radius * std::cos(angle);
}

std::vector<float> Record(std::string_view morse, const Condition& condition) {
  const double rate = condition.sampleRate;
  Random random(condition.seed);
  // The timeline's length first, at the slowest the drift and jitter allow.
  double units = 0;
  for (const Element& element : Elements(morse)) {
    // Farnsworth's spacing unit over the sign unit, at the fastest signs.
    const double c = condition.wpm * (1 + std::max(0.0, condition.speedDrift));
    const double s = condition.farnsworthWpm;
    // At 20 WPM signs and 10 overall the ratio is 828 / 228, about 3.63. It grows with the sign
    // speed, so the fastest signs give the upper bound.
    units += element.units * (element.spacing && s > 0 ? (60 * c - 37.2 * s) / (22.8 * s) : 1);
  }
  const double slowest = std::min(condition.wpm, condition.wpm * (1 + condition.speedDrift));
  // The factor for jitter matches AddStation's clamp at two deviations; widening one needs the
  // other. speedDrift must stay above -1, or the slowest speed is no longer positive.
  const double seconds = 0.5 + units * 1.2 / slowest * (1 + 2 * condition.jitter) + 1.0;
  std::vector<float> out(static_cast<std::size_t>(seconds * rate), 0.0F);
  const auto first = static_cast<std::size_t>(0.5 * rate);
  AddStation(out, first, morse, condition, condition.toneHz, kToneAmplitude, random);
  if (condition.otherOffsetHz != 0) {
    Condition other = condition;
    other.wpm = condition.wpm * 0.85;
    // Without jitter this station draws nothing from `random`, so the noise is the same with or
    // without it.
    other.jitter = 0;
    other.farnsworthWpm = 0;
    const Sample text = RandomText(400, condition.seed + 1000);
    AddStation(out, first / 2, text.morse, other, condition.toneHz + condition.otherOffsetHz,
               kToneAmplitude * std::pow(10, condition.otherLevelDb / 20), random);
  }
  if (condition.snrDb < 99) {
    // Tone power a^2 / 2 over noise of variance v spread over rate / 2 Hz,
    // of which 500 Hz count.
    const double tonePower = kToneAmplitude * kToneAmplitude / 2;
    // At 0 dB and 48000 Hz this is sqrt(0.00125 * 24000 / 500), about 0.245.
    const double deviation =
        std::sqrt(tonePower / std::pow(10, condition.snrDb / 10) * (rate / 2) / 500);
    for (float& sample : out) {
      sample += static_cast<float>(deviation * random.Normal());
    }
  }
  // Filtering comes last, so the noise is limited to the band along with the tones.
  if (condition.telephone) {
    Biquad low = Butterworth(300, rate, true);
    Biquad high = Butterworth(3400, rate, false);
    for (float& sample : out) {
      sample = static_cast<float>(high.Run(low.Run(sample)));
    }
  }
  return out;
}

Sample RandomText(std::size_t characters, std::uint64_t seed) {
  Random random(seed);
  // The weights add up to 998, not 1000, so the draw is taken from their real sum.
  int total = 0;
  for (const Letter& letter : kLetters) {
    total += letter.perMille;
  }
  Sample sample;
  std::size_t wordLeft = 1 + random.Next() % 8;
  for (std::size_t i = 0; i < characters; ++i) {
    int pick = static_cast<int>(random.Next() % static_cast<std::uint32_t>(total));
    char16_t chosen = u'e';
    for (const Letter& letter : kLetters) {
      // A pick of 90 passes 'a' (87), leaving 3, which falls within the 16 of 'b'.
      if (pick < letter.perMille) {
        chosen = letter.text;
        break;
      }
      pick -= letter.perMille;
    }
    sample.text += chosen;
    sample.morse += CodeOf(chosen) + "/";
    // The last letter gets no space after it, even when its word is complete.
    if (--wordLeft == 0 && i + 1 < characters) {
      sample.text += u' ';
      sample.morse += "/";
      wordLeft = 1 + random.Next() % 8;
    }
  }
  return sample;
}

std::string MorseOf(const std::vector<hearing::HeardSign>& signs) {
  std::string morse;
  for (const hearing::HeardSign& sign : signs) {
    // A code brings its own slash, so the word gap's single one completes the "//".
    morse += sign.kind == hearing::HeardSign::Kind::kWordGap ? "/" : sign.code + "/";
  }
  return morse;
}

std::u16string TextOf(std::string_view morse) {
  const std::u16string wide(morse.begin(), morse.end());
  std::u16string text;
  engine::DecodeMorse(engine::FilledCodeTable(), wide, text, [](std::u16string_view) {});
  return text;
}

// Keeps one row of the edit distance table. The rate can pass 1: "tea" heard for "e" gives 2. An
// empty reference gives the number of characters heard.
double CharacterErrorRate(std::u16string_view heard, std::u16string_view reference) {
  std::vector<std::size_t> row(heard.size() + 1);
  for (std::size_t j = 0; j <= heard.size(); ++j) {
    row[j] = j;
  }
  for (std::size_t i = 1; i <= reference.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= heard.size(); ++j) {
      // The old value is saved before it is overwritten, as the next column needs it as its
      // diagonal.
      const std::size_t above = row[j];
      row[j] = std::min(
          {row[j] + 1, row[j - 1] + 1, diagonal + (reference[i - 1] == heard[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return reference.empty()
             ? static_cast<double>(heard.size())
             : static_cast<double>(row[heard.size()]) / static_cast<double>(reference.size());
}

// `block` must not be 0, or the loop would never advance; the last block may be shorter.
std::vector<hearing::HeardSign> Listen(const std::vector<float>& samples, double sampleRate,
                                       std::size_t block, hearing::ListenHints hints) {
  hearing::MorseListener listener(sampleRate, hints);
  std::vector<hearing::HeardSign> signs;
  for (std::size_t at = 0; at < samples.size(); at += block) {
    listener.Feed(std::span(samples).subspan(at, std::min(block, samples.size() - at)));
    for (hearing::HeardSign& sign : listener.Take()) {
      signs.push_back(std::move(sign));
    }
  }
  listener.Finish();
  // Finish may settle signs still pending, so they are taken once more.
  for (hearing::HeardSign& sign : listener.Take()) {
    signs.push_back(std::move(sign));
  }
  return signs;
}

}  // namespace hearing_test
