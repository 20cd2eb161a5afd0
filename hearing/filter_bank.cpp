/*
 * Measures the strength and phase of the sound at each bin's frequency over back-to-back blocks of
 * hop_ samples. Push mixes every sample with a running cosine and sine per bin and sums the
 * products; when it returns true, frame_ holds the finished block. The sums restart with each
 * block but the mixers run on, so phases stay comparable between frames.
 */
#include "hearing/filter_bank.h"

#include <cmath>
#include <numbers>

namespace hearing {

FilterBank::FilterBank(double rate)
    : rate_(rate),
      hop_(static_cast<int>(std::lround(rate * kHopSeconds))),
      cosine_(kBins, 1.0F),
      sine_(kBins, 0.0F),
      stepCosine_(kBins),
      stepSine_(kBins),
      sumReal_(kBins, 0.0F),
      sumImaginary_(kBins, 0.0F),
      frame_(kBins) {
  for (int bin = 0; bin < kBins; ++bin) {
    const double step = 2 * std::numbers::pi * BinHz(bin) / rate;
    stepCosine_[bin] = static_cast<float>(std::cos(step));
    stepSine_[bin] = static_cast<float>(std::sin(step));
  }
}

bool FilterBank::Push(float sample) {
  for (int bin = 0; bin < kBins; ++bin) {
    const float c = cosine_[bin];
    const float s = sine_[bin];
    sumReal_[bin] += sample * c;
    sumImaginary_[bin] -= sample * s;
    // Turns the mixer by one sample's angle; both lines need the values from before the turn.
    cosine_[bin] = c * stepCosine_[bin] - s * stepSine_[bin];
    sine_[bin] = s * stepCosine_[bin] + c * stepSine_[bin];
  }
  if (++count_ < hop_) {
    return false;
  }
  count_ = 0;
  // A tone of amplitude A on the bin's frequency sums to about A * hop_ / 2, so this scales it
  // back to A.
  const float scale = 2.0F / static_cast<float>(hop_);
  for (int bin = 0; bin < kBins; ++bin) {
    frame_[bin] = {sumReal_[bin] * scale, sumImaginary_[bin] * scale};
    sumReal_[bin] = 0;
    sumImaginary_[bin] = 0;
    // The rotation's rounding would let the mixers' amplitude wander.
    const float norm = 1.0F / std::sqrt(cosine_[bin] * cosine_[bin] + sine_[bin] * sine_[bin]);
    cosine_[bin] *= norm;
    sine_[bin] *= norm;
  }
  return true;
}

}  // namespace hearing
