#pragma once

#include <algorithm>
#include <cmath>

namespace hearing {

// Follows one quantile of a positive quantity in the log domain, by steps
// toward each new value: up by `fraction` times the step when the value is
// above, down by the rest when it is below. Bounded memory, scale-free.
class QuantileTracker {
 public:
  QuantileTracker(double fraction, double step) : fraction_(fraction), step_(step) {}

  void Push(double value) {
    const double level = std::log(value + 1e-30);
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

  double Value() const { return std::exp(log_); }

 private:
  double fraction_;
  double step_;
  double log_ = 0;
  bool started_ = false;
  long count_ = 0;
};

}  // namespace hearing
