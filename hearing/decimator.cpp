#include "hearing/decimator.h"

#include <cmath>
#include <numbers>

namespace hearing {

namespace {

constexpr double kWorkingRate = 6000;
// The highest tone heard, with the search's margin above it.
constexpr double kHighestTone = 2100;
// Factors from this one up go in two steps, the first to no less than
// kFirstStepRate.
constexpr int kTwoStepFactor = 16;
constexpr double kFirstStepRate = 44100;

}  // namespace

Decimator::Stage::Stage(double inputRate, int stageFactor) : factor(stageFactor) {
  // Cut-off at the output's Nyquist rate: what lies above it folds onto
  // frequencies above kHighestTone only once it is past the output rate less
  // kHighestTone, where the stop band begins. A Blackman window's transition
  // is about 5.5 rates over the length.
  const double outputRate = inputRate / factor;
  const double transition = outputRate - 2 * kHighestTone;
  const int length = static_cast<int>(std::ceil(5.5 * inputRate / transition)) | 1;
  const double cutoff = 0.5 * outputRate / inputRate;
  taps.resize(length);
  double sum = 0;
  const double middle = (length - 1) / 2.0;
  for (int i = 0; i < length; ++i) {
    const double t = i - middle;
    const double sinc =
        t == 0 ? 2 * cutoff : std::sin(2 * std::numbers::pi * cutoff * t) / (std::numbers::pi * t);
    const double x = 2 * std::numbers::pi * i / (length - 1);
    const double window = 0.42 - 0.5 * std::cos(x) + 0.08 * std::cos(2 * x);
    taps[i] = static_cast<float>(sinc * window);
    sum += sinc * window;
  }
  for (float& tap : taps) {
    tap = static_cast<float>(tap / sum);
  }
  history.assign(2 * taps.size(), 0.0F);
  delaySeconds = middle / inputRate;
}

bool Decimator::Stage::Push(float input, float& output) {
  const std::size_t length = taps.size();
  history[position] = input;
  history[position + length] = input;
  position = position + 1 == length ? 0 : position + 1;
  if (++phase < factor) {
    return false;
  }
  phase = 0;
  // history[position .. position + length) is the window, oldest first.
  const float* window = history.data() + position;
  float sum = 0;
  for (std::size_t i = 0; i < length; ++i) {
    sum += taps[i] * window[i];
  }
  output = sum;
  return true;
}

Decimator::Decimator(double inputRate) {
  const int factor = std::max(1, static_cast<int>(inputRate / kWorkingRate));
  outputRate_ = inputRate / factor;
  if (factor == 1) {
    return;
  }
  // The largest first step that leaves at least kFirstStepRate and divides
  // the factor; none for a prime factor.
  int first = 1;
  if (factor >= kTwoStepFactor) {
    for (int step = 2; inputRate / step >= kFirstStepRate; ++step) {
      if (factor % step == 0) {
        first = step;
      }
    }
  }
  double rate = inputRate;
  for (const int step : {first, factor / first}) {
    if (step > 1) {
      stages_.emplace_back(rate, step);
      delay_ += stages_.back().delaySeconds;
      rate /= step;
    }
  }
}

bool Decimator::Push(float input, float& output) {
  float value = input;
  for (Stage& stage : stages_) {
    if (!stage.Push(value, value)) {
      return false;
    }
  }
  output = value;
  return true;
}

}  // namespace hearing
