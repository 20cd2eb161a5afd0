#pragma once

#include <array>
#include <complex>
#include <span>
#include <vector>

#include "hearing/quantile_tracker.h"

namespace hearing {

// What the channel made of one hop.
struct ChannelFrame {
  // A keyed tone is heard at all; without one the evidence is for space.
  bool present = false;
  // How much likelier a tone of the mark amplitude than noise alone, as a
  // log ratio, for a soft reading where the threshold leaves doubt.
  double evidence = 0;
  double toneHz = 0;
};

// Picks the keyed tone from the filter bank's detectors and follows it:
// - each detector keeps its noise floor (a low quantile of its 20 ms power)
//   and its mean power; the one whose mean stands highest over the median
//   detector's is the tone, and it takes over from another only when
//   clearly higher (a neighbour sooner);
// - the tone's frequency within the detector comes from the phase turn of
//   its hops and of its 20 ms sums, so the detectors' 50 Hz spacing costs
//   nothing once the tone is found;
// - turned back by that frequency, the detector's hops are summed over most
//   of a dot: the filter matched to a dot, which passes 1 / dot of noise;
// - key down is where that envelope's likelihood under "tone of the mark
//   amplitude" passes that under "noise alone" (Rician against Rayleigh),
//   with a little hysteresis, while the envelope's mean stands over the
//   noise; the noise is the floor of the detectors about the tone's, scaled
//   to the matched sum's length.
class ToneChannel {
 public:
  static constexpr int kLookBackHops = 40;

  ToneChannel(int bins, double binSpacingHz, double lowestHz, double hopSeconds, double toneHint);

  // The matched sum's length follows the dot, in seconds.
  void SetDot(double seconds);
  // Its delay, in hops, for dating what it shows.
  double DelayHops() const { return 0.5 * matched_ + kLookBackHops - 1; }

  ChannelFrame Push(std::span<const std::complex<float>> frame);

 private:
  struct Detector {
    std::array<std::complex<float>, 16> recent{};
    double meanPower = 0;
    QuantileTracker floor{0.2, 0.01};
    std::complex<double> turnCoarse{};
    std::complex<double> turnFine{};
    double hintWeight = 1;
  };

  double OffsetHz(const Detector& detector) const;
  // The noise power per search sum about detector `bin`.
  double NoiseNear(int bin) const;

  double binSpacing_;
  double lowest_;
  double hop_;
  std::vector<Detector> detectors_;
  long frames_ = 0;
  int chosen_ = -1;
  double phase_ = 0;
  // The turned-back hops of the chosen detector, newest at head_.
  std::vector<std::complex<float>> channel_;
  std::size_t head_ = 0;
  int matched_ = 6;
  double markPower_ = 0;
  // The envelope's peak power over the last seconds, held and let sink.
  double peak_ = 0;
  long hopsSinceMark_ = 0;
  long markHops_ = 0;
  std::array<double, kLookBackHops> lookBack_{};
  bool mark_ = false;
  bool present_ = false;
  // The matched envelope's mean power since the detector was chosen.
  double channelMean_ = 0;
  long channelHops_ = 0;
  // The last mark-over-noise ratio the even point was found for, and that point.
  double evenAt_ = 1;
  double evenFraction_ = 0.5;
};

}  // namespace hearing
