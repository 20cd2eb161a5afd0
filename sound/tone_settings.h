#pragma once

#include <string>

namespace sound {

// How a Morse text sounds. Speeds are in words per minute of the standard
// word "PARIS " (50 units): a unit lasts 1200 / wpm ms.
struct ToneSettings {
  // The character speed: signs and the gaps inside a code.
  int wpm = 20;
  // With Farnsworth spacing, the lower overall speed that stretched gaps
  // between codes and words bring the text to; 0 keys every gap at `wpm`.
  int farnsworthWpm = 0;
  double toneHz = 600;
  int sampleRate = 48000;
};

inline constexpr int kMinWpm = 1;
inline constexpr int kMaxWpm = 100;
// Tones that every listener hears on common speakers and headphones, and
// that every sound file keeps: Ogg Vorbis drops what is much higher.
inline constexpr double kMinToneHz = 100;
inline constexpr double kMaxToneHz = 8000;

// Why `settings` cannot be keyed, in a sentence, or empty when they can.
std::string SettingsProblem(const ToneSettings& settings);

}  // namespace sound
