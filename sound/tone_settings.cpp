/*
 * Tests the settings one rule at a time and returns the message for the first that fails, or an
 * empty string when all hold.
 */
#include "sound/tone_settings.h"

namespace sound {

std::string SettingsProblem(const ToneSettings& settings) {
  const std::string speeds =
      "from " + std::to_string(kMinWpm) + " to " + std::to_string(kMaxWpm) + " words per minute";
  if (settings.wpm < kMinWpm || settings.wpm > kMaxWpm) {
    return "the speed must be " + speeds;
  }
  // Zero skips the check, as it means no stretching; the upper bound is the character speed
  // already checked above.
  if (settings.farnsworthWpm != 0 &&
      (settings.farnsworthWpm < kMinWpm || settings.farnsworthWpm > settings.wpm)) {
    return "the Farnsworth speed must be from " + std::to_string(kMinWpm) +
           " up to the character speed, " + std::to_string(settings.wpm) + " words per minute";
  }
  if (settings.sampleRate <= 0) {
    return "the sample rate must be above 0";
  }
  // Written so that NaN fails too.
  if (!(settings.toneHz >= kMinToneHz && settings.toneHz <= kMaxToneHz)) {
    return "the tone must be from " + std::to_string(static_cast<int>(kMinToneHz)) + " to " +
           std::to_string(static_cast<int>(kMaxToneHz)) + " Hz";
  }
  // A sine at or above half the rate would alias. Dividing by 2.0 keeps the fraction: 8001 gives
  // 4000.5.
  if (settings.toneHz >= settings.sampleRate / 2.0) {
    return "the tone must be below half the sample rate, " +
           std::to_string(settings.sampleRate / 2) + " Hz";
  }
  return {};
}

}  // namespace sound
