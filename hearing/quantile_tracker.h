#pragma once

#include <algorithm>
#include <cmath>

namespace hearing {

// Follows one quantile of a positive quantity in the log domain, by steps
// toward each new value: up by `fraction` times the step when the value is
// above, down by the rest when it is below. Bounded memory, scale-free.
class QuantileTracker {
 public:
  // A power this far below full scale is digital silence.
  static constexpr double kSilence = 1e-14;

  QuantileTracker(double fraction, double step) : fraction_(fraction), step_(step) {}

  void Push(double value) {
    // Digital silence tells nothing of the noise to come, and a floor
    // followed down into it would take minutes to climb back out.
    if (value < kSilence) {
      return;
    }
    const double level = std::log(value);
    if (!started_) {
      log_ = level;
      started_ = true;
      return;
    }
    // Large steps at first, so a first value far out is soon left behind.
    ++count_;
    const double step = std::max(step_, 4 / static_cast<double>(count_));
    log_ += level > log_ ? step * fraction_ : -step * (1 - fraction_);
  }

  // Before any value, as before any noise: nothing.
  double Value() const { return started_ ? std::exp(log_) : 0; }

 private:
  double fraction_;
  double step_;
  double log_ = 0;
  bool started_ = false;
  long count_ = 0;
};

}  // namespace hearing
