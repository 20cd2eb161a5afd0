#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "hearing/morse_listener.h"

namespace hearing_test {

// PCG32 (O'Neill), with normal deviates by Box-Muller: the same numbers on
// every standard library, which std::normal_distribution does not promise.
class Random {
 public:
  explicit Random(std::uint64_t seed);
  std::uint32_t Next();
  // Uniform in (0, 1).
  double Uniform();
  double Normal();

 private:
  std::uint64_t state_;
  bool spare_ = false;
  double spareValue_ = 0;
};

// How a test recording sounds.
struct Condition {
  double sampleRate = 48000;
  double wpm = 20;
  // The overall speed Farnsworth spacing stretches the gaps to; 0: none.
  double farnsworthWpm = 0;
  double toneHz = 700;
  // Key-down tone power over the noise power in 500 Hz; above 99: no noise.
  double snrDb = 100;
  // Each tone and gap lasts its length times 1 + jitter * a normal deviate
  // (held within two deviations): a hand on a straight key.
  double jitter = 0;
  // The pitch moves by this much, and the speed by this fraction, linearly
  // over the recording.
  double pitchDriftHz = 0;
  double speedDrift = 0;
  // The tone's level swings between 0 dB and -fadeDepthDb at fadeHz (the SNR
  // holds at the top of the swing).
  double fadeHz = 0;
  double fadeDepthDb = 0;
  // The audio through a telephone's 300-3400 Hz band.
  bool telephone = false;
  // A second station keying other text this far off in pitch, this much
  // weaker (0 Hz: none).
  double otherOffsetHz = 0;
  double otherLevelDb = -6;
  std::uint64_t seed = 1;
};

// The tone's amplitude, low enough that noise at 0 dB stays clear of full scale.
inline constexpr double kToneAmplitude = 0.05;

// Samples of `morse` (".", "-", each code closed by "/", "//" between words)
// keyed by the generator's own keyer under `condition`, with half a second of
// the noise before and a second after.
std::vector<float> Record(std::string_view morse, const Condition& condition);

// Random Czech-like text as Morse and as the letters the engine reads back:
// `characters` letters in words of 1 to 8, letters as often as in Czech.
struct Sample {
  std::string morse;
  std::u16string text;
};
Sample RandomText(std::size_t characters, std::uint64_t seed);

// The heard signs as Morse text in the notation above.
std::string MorseOf(const std::vector<hearing::HeardSign>& signs);
// Morse text read back by the engine's decoder, as the window reads it.
std::u16string TextOf(std::string_view morse);

// Levenshtein distance over the reference's length.
double CharacterErrorRate(std::u16string_view heard, std::u16string_view reference);

// The whole recording fed in blocks of `block` samples, then Finish.
std::vector<hearing::HeardSign> Listen(const std::vector<float>& samples, double sampleRate,
                                       std::size_t block, hearing::ListenHints hints = {});

}  // namespace hearing_test
