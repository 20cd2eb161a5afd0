#pragma once

#include <complex>
#include <span>
#include <vector>

namespace hearing {

// Narrow detectors 50 Hz apart from 200 to 2000 Hz: each mixes the signal
// down from its frequency and sums it over a hop of 2.5 ms, giving one
// complex value per detector and hop. The phase of every mixer runs on
// across hops, so a steady tone turns a steady phasor slowly.
class FilterBank {
 public:
  static constexpr double kLowestHz = 200;
  static constexpr double kSpacingHz = 50;
  static constexpr int kBins = 37;
  static constexpr double kHopSeconds = 0.0025;

  explicit FilterBank(double rate);

  double BinHz(int bin) const { return kLowestHz + kSpacingHz * bin; }
  // The length of a hop, in seconds, exactly.
  double HopSeconds() const { return hop_ / rate_; }

  // Takes one sample; true when it ends a hop, whose values Frame() then holds.
  bool Push(float sample);
  std::span<const std::complex<float>> Frame() const { return frame_; }

 private:
  double rate_;
  int hop_;
  int count_ = 0;
  // Kept apart, real and imaginary, so the loop over the detectors vectorises.
  std::vector<float> cosine_, sine_, stepCosine_, stepSine_, sumReal_, sumImaginary_;
  std::vector<std::complex<float>> frame_;
};

}  // namespace hearing
