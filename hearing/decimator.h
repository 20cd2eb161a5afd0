#pragma once

#include <vector>

namespace hearing {

// Brings any input rate down to the listener's working rate, 6000 to 12000
// Hz, by an integer factor, behind a windowed-sinc low-pass that keeps what
// would fold onto the tones (up to 2000 Hz) out. Only the kept outputs are
// computed, one dot product each.
class Decimator {
 public:
  explicit Decimator(double inputRate);

  double OutputRate() const { return outputRate_; }
  // The low-pass's delay, in seconds of input.
  double DelaySeconds() const { return delay_; }

  // Takes one input sample; true when it completes an output, in `output`.
  bool Push(float input, float& output);

 private:
  int factor_;
  double outputRate_;
  double delay_;
  std::vector<float> taps_;
  // The last taps_.size() inputs, held twice over so a window is contiguous.
  std::vector<float> history_;
  std::size_t position_ = 0;
  int phase_ = 0;
};

}  // namespace hearing
