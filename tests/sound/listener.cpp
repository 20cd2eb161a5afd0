/*
 * Reads Morse back out of samples in two passes. The first holds each sample against half the peak
 * height and collects alternating runs of tone and silence, counting sign changes for the pitch on
 * the way. The second turns each run into text by its length and keeps the largest distance from a
 * nominal length.
 */
#include "tests/sound/listener.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace sound_test {

namespace {

struct Run {
  bool tone;
  double samples;
};

}  // namespace

Hearing Listen(std::span<const std::int16_t> samples, int sampleRate, double signUnitSamples,
               double spacingUnitSamples) {
  Hearing hearing;
  int peak = 0;
  for (const std::int16_t sample : samples) {
    peak = std::max(peak, std::abs(int{sample}));
  }
  // Silence gives an empty reading with zeros; past this point at least one sample is above the
  // threshold.
  if (peak == 0) {
    return hearing;
  }
  // Loud samples closer than this belong to one tone: a sine's magnitude
  // dips below half height twice a period, for a third of a period each time.
  const auto bridge = static_cast<std::size_t>(sampleRate * 0.0015);
  const int threshold = peak / 2;
  std::vector<Run> runs;
  std::size_t toneStart = 0;
  std::size_t lastLoud = 0;
  bool inTone = false;
  std::size_t crossings = 0;
  double toneSamples = 0;
  for (std::size_t i = 0; i < samples.size(); ++i) {
    if (std::abs(int{samples[i]}) <= threshold) {
      continue;
    }
    // A tone is closed only when a later loud sample arrives, so silence after the last tone never
    // becomes a run.
    if (inTone && i - lastLoud > bridge) {
      runs.push_back({true, static_cast<double>(lastLoud - toneStart + 1)});
      runs.push_back({false, static_cast<double>(i - lastLoud - 1)});
      toneSamples += static_cast<double>(lastLoud - toneStart + 1);
      inTone = false;
    }
    if (!inTone) {
      toneStart = i;
      inTone = true;
    } else if ((samples[i] > 0) != (samples[lastLoud] > 0)) {
      ++crossings;
    }
    lastLoud = i;
  }
  if (inTone) {
    runs.push_back({true, static_cast<double>(lastLoud - toneStart + 1)});
    toneSamples += static_cast<double>(lastLoud - toneStart + 1);
  }
  // Two crossings make a period: 72 crossings in 2880 tone samples at 48000 Hz are 36 periods in
  // 0.06 s, so 600 Hz.
  hearing.toneHz =
      toneSamples > 0 ? static_cast<double>(crossings) / 2.0 * sampleRate / toneSamples : 0;

  const double ramp = sampleRate * 0.005;
  double worst = 0;
  for (const Run& run : runs) {
    double nominal = 0;
    if (run.tone) {
      // With a unit of 2880 samples at 48000 Hz the split lies at 5760, and a dot's nominal length
      // is 2880 - 240 = 2640.
      const bool dot = run.samples < 2 * signUnitSamples;
      hearing.morse += dot ? u'.' : u'-';
      nominal = (dot ? 1 : 3) * signUnitSamples - ramp;
    } else if (run.samples < 2 * signUnitSamples) {
      nominal = signUnitSamples + ramp;
    } else if (run.samples < 5 * spacingUnitSamples) {
      hearing.morse += u'/';
      nominal = 3 * spacingUnitSamples + ramp;
    } else {
      hearing.morse += u"//";
      nominal = 7 * spacingUnitSamples + ramp;
    }
    worst = std::max(worst, std::abs(run.samples - nominal));
  }
  if (!runs.empty()) {
    hearing.morse += u'/';
  }
  hearing.worstTimingErrorMs = worst * 1000 / sampleRate;
  return hearing;
}

}  // namespace sound_test
