#include "hearing/decimator.h"

#include <cmath>
#include <numbers>

namespace hearing {

namespace {

constexpr double kWorkingRate = 6000;
// The highest tone heard, with the search's margin above it.
constexpr double kHighestTone = 2100;

}  // namespace

Decimator::Decimator(double inputRate)
    : factor_(std::max(1, static_cast<int>(inputRate / kWorkingRate))),
      outputRate_(inputRate / factor_),
      delay_(0) {
  if (factor_ == 1) {
    return;
  }
  // Cut-off at the output's Nyquist rate: what lies above it folds onto
  // frequencies above kHighestTone only once it is past the output rate less
  // kHighestTone, where the stop band begins. A Blackman window's transition
  // is about 5.5 rates over the length.
  const double transition = outputRate_ - 2 * kHighestTone;
  int length = static_cast<int>(std::ceil(5.5 * inputRate / transition)) | 1;
  const double cutoff = 0.5 * outputRate_ / inputRate;
  taps_.resize(length);
  double sum = 0;
  const double middle = (length - 1) / 2.0;
  for (int i = 0; i < length; ++i) {
    const double t = i - middle;
    const double sinc =
        t == 0 ? 2 * cutoff : std::sin(2 * std::numbers::pi * cutoff * t) / (std::numbers::pi * t);
    const double x = 2 * std::numbers::pi * i / (length - 1);
    const double window = 0.42 - 0.5 * std::cos(x) + 0.08 * std::cos(2 * x);
    taps_[i] = static_cast<float>(sinc * window);
    sum += sinc * window;
  }
  for (float& tap : taps_) {
    tap = static_cast<float>(tap / sum);
  }
  history_.assign(2 * taps_.size(), 0.0F);
  delay_ = middle / inputRate;
}

bool Decimator::Push(float input, float& output) {
  if (factor_ == 1) {
    output = input;
    return true;
  }
  const std::size_t length = taps_.size();
  history_[position_] = input;
  history_[position_ + length] = input;
  position_ = position_ + 1 == length ? 0 : position_ + 1;
  if (++phase_ < factor_) {
    return false;
  }
  phase_ = 0;
  // history_[position_ .. position_ + length) is the window, oldest first.
  const float* window = history_.data() + position_;
  float sum = 0;
  for (std::size_t i = 0; i < length; ++i) {
    sum += taps_[i] * window[i];
  }
  output = sum;
  return true;
}

}  // namespace hearing
