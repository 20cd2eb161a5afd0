#pragma once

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
    log_ += level > log_ ? step_ * fraction_ : -step_ * (1 - fraction_);
  }

  double Value() const { return std::exp(log_); }
  void Scale(double factor) { log_ += std::log(factor); }

 private:
  double fraction_;
  double step_;
  double log_ = 0;
  bool started_ = false;
};

}  // namespace hearing
