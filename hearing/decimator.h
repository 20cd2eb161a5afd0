#pragma once

#include <vector>

namespace hearing {

// Brings any input rate down to the listener's working rate, 6000 to 12000
// Hz, by an integer factor, behind windowed-sinc low-passes that keep what
// would fold onto the tones (up to 2000 Hz) out. Only the kept outputs are
// computed, one dot product each. From 96 kHz up it goes in two steps, the
// first to about 48 kHz through a short filter, which costs less than one
// long filter at the input rate.
class Decimator {
 public:
  explicit Decimator(double inputRate);

  double OutputRate() const { return outputRate_; }
  // The low-passes' delay, in seconds of input.
  double DelaySeconds() const { return delay_; }

  // Takes one input sample; true when it completes an output, in `output`.
  bool Push(float input, float& output);

 private:
  // One low-pass and the factor it decimates by.
  struct Stage {
    Stage(double inputRate, int factor);
    bool Push(float input, float& output);

    int factor;
    std::vector<float> taps;
    // The last taps.size() inputs, held twice over so a window is contiguous.
    std::vector<float> history;
    std::size_t position = 0;
    int phase = 0;
    double delaySeconds = 0;
  };

  double outputRate_;
  double delay_ = 0;
  std::vector<Stage> stages_;
};

}  // namespace hearing
