#include "hearing/tone_channel.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace hearing {

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;
// A 20% quantile of exponentially distributed power is 0.223 of its mean.
constexpr double kFloorToMean = 0.223;
// The matched envelope's mean power over the noise's for a tone to be
// heard, and for it to be lost again; and the detector's mean power over the
// median detector's.
constexpr double kPresentOverNoise = 3.0;
constexpr double kAbsentOverNoise = 2.0;
constexpr double kPresentStanding = 1.8;
constexpr double kAbsentStanding = 1.3;
constexpr double kPresenceDots = 12;
constexpr double kLeastNoiseOfMedian = 0.7;
// How much higher another detector must stand to take over.
constexpr double kTakeOver = 1.5;
constexpr double kNeighbourTakeOver = 1.1;
// The mark amplitude is never taken below this power over the noise's, so
// noise alone does not set a threshold at its own level.
constexpr double kLeastMarkOverNoise = 8.5;
// A tone that has lately stood this far over the noise is a signal, not
// noise: when it fades, its mark amplitude may sink lower, as far as a
// power that scales with the matched sum's length (the per-dot energy
// falls with the dot), so the bottom of a fade is still heard; but only
// within a few dots of the last tone, so a long gap (Farnsworth spacing,
// a pause) lets no noise in.
constexpr double kStrongOverNoise = 60;
constexpr double kFadedMarkOverNoise = 5.0;
constexpr double kFadedAtMatched = 19;
constexpr double kLeastFadedMarkOverNoise = 4.0;
constexpr double kPeakSeconds = 5;
constexpr double kFadedWithinDots = 5;
constexpr double kToneMatched = 0.6;
// Nor in the first seconds of a tone, while its level and speed are still new.
constexpr double kFadedAfterSeconds = 3;
constexpr std::size_t kChannelHops = 128;
constexpr double kFadeDots = 8;
constexpr int kSearchHops = 8;
constexpr std::size_t kMostBins = 64;

// Evidence for space where no keyed tone is heard at all.
constexpr double kNoToneEvidence = 100;

double LogBesselI0(double x) {
  if (x < 2) {
    const double q = x * x / 4;
    double term = 1;
    double sum = 1;
    for (int k = 1; k < 8; ++k) {
      term *= q / (k * k);
      sum += term;
    }
    return std::log(sum);
  }
  return x - 0.5 * std::log(kTwoPi * x) +
         std::log(1 + 1 / (8 * x) + 9 / (128 * x * x) + 225 / (3072 * x * x * x));
}

// Where, as a fraction of the mark amplitude, an envelope is as likely a
// mark of power `markOverNoise` times the noise's as noise alone.
double EvenFraction(double markOverNoise) {
  double low = 0;
  double high = 1.5;
  for (int i = 0; i < 30; ++i) {
    const double middle = 0.5 * (low + high);
    (LogBesselI0(2 * markOverNoise * middle) < markOverNoise ? low : high) = middle;
  }
  return 0.5 * (low + high);
}

double Wrap(double angle) { return std::remainder(angle, kTwoPi); }

}  // namespace

ToneChannel::ToneChannel(int bins, double binSpacingHz, double lowestHz, double hopSeconds,
                         double toneHint)
    : binSpacing_(binSpacingHz),
      lowest_(lowestHz),
      hop_(hopSeconds),
      detectors_(bins),
      channel_(kChannelHops) {
  if (toneHint > 0) {
    for (int bin = 0; bin < bins; ++bin) {
      if (std::fabs(lowestHz + binSpacingHz * bin - toneHint) <= 1.5 * binSpacingHz) {
        detectors_[bin].hintWeight = 1.5;
      }
    }
  }
}

void ToneChannel::SetDot(double seconds) {
  const int wanted = std::clamp(static_cast<int>(std::lround(0.8 * seconds / hop_)), 2,
                                static_cast<int>(kChannelHops));
  if (std::abs(wanted - matched_) < std::max(1, matched_ / 10)) {
    return;
  }
  matched_ = wanted;
}

double ToneChannel::NoiseNear(int bin) const {
  // The floors two to four detectors away on either side: clear of the
  // tone's own keying, near enough for a noise that is not white.
  std::array<double, 6> floors{};
  std::size_t count = 0;
  for (int distance = 2; distance <= 4; ++distance) {
    for (const int neighbour : {bin - distance, bin + distance}) {
      if (neighbour >= 0 && neighbour < static_cast<int>(detectors_.size())) {
        floors[count++] = detectors_[neighbour].floor.Value() / kFloorToMean;
      }
    }
  }
  // At most six: in order by insertion.
  for (std::size_t i = 1; i < count; ++i) {
    for (std::size_t j = i; j > 0 && floors[j] < floors[j - 1]; --j) {
      std::swap(floors[j], floors[j - 1]);
    }
  }
  // Never nothing, even in digital silence, so that ratios to it stay numbers.
  return std::max(floors[count / 2], QuantileTracker::kSilence);
}

double ToneChannel::OffsetHz(const Detector& detector) const {
  const double coarse = std::arg(detector.turnCoarse) / (kTwoPi * hop_);
  const double span = kSearchHops * hop_;
  // The fine turn tells frequencies apart only within half a detector's
  // spacing of the coarse one, and the 20 ms sums are blind a whole spacing
  // away: beyond that the coarse turn alone.
  if (std::fabs(coarse) > 0.6 * binSpacing_) {
    return std::clamp(coarse, -binSpacing_, binSpacing_);
  }
  const double fine = Wrap(std::arg(detector.turnFine) - kTwoPi * coarse * span);
  return std::clamp(coarse + fine / (kTwoPi * span), -binSpacing_, binSpacing_);
}

ChannelFrame ToneChannel::Push(std::span<const std::complex<float>> frame) {
  const double fps = 1 / hop_;
  const double meanStep = 1 / (2 * fps);
  const double turnStep = 1 / fps;
  const std::size_t now = static_cast<std::size_t>(frames_) % 16;
  const std::size_t before = (now + 15) % 16;
  for (std::size_t bin = 0; bin < detectors_.size(); ++bin) {
    Detector& detector = detectors_[bin];
    detector.recent[now] = frame[bin];
    std::complex<float> latest{};
    std::complex<float> earlier{};
    for (int k = 0; k < kSearchHops; ++k) {
      latest += detector.recent[(now + 16 - k) % 16];
      earlier += detector.recent[(now + 16 - kSearchHops - k) % 16];
    }
    const double power = std::norm(latest) / (kSearchHops * kSearchHops);
    detector.floor.Push(power);
    detector.meanPower +=
        std::max(meanStep, 1 / (static_cast<double>(frames_) + 1)) * (power - detector.meanPower);
    const std::complex<double> coarse(frame[bin] * std::conj(detector.recent[before]));
    detector.turnCoarse += turnStep * (coarse - detector.turnCoarse);
    if (frames_ >= 2 * kSearchHops) {
      const std::complex<double> fine(latest * std::conj(earlier));
      detector.turnFine += turnStep * (fine - detector.turnFine);
    }
  }
  ++frames_;

  // Each detector's mean power against the median of all: in white noise
  // the same for all, and right from the start, while the floors still
  // settle. The tone is the detector that stands highest.
  std::array<double, kMostBins> means{};
  const std::size_t bins = std::min(detectors_.size(), means.size());
  for (std::size_t bin = 0; bin < bins; ++bin) {
    means[bin] = detectors_[bin].meanPower;
  }
  std::nth_element(means.begin(), means.begin() + static_cast<std::ptrdiff_t>(bins / 2),
                   means.begin() + static_cast<std::ptrdiff_t>(bins));
  const double median = means[bins / 2] + 1e-30;
  const auto standing = [&](int bin) {
    return detectors_[bin].hintWeight * detectors_[bin].meanPower / median;
  };
  int best = 0;
  for (int bin = 1; bin < static_cast<int>(detectors_.size()); ++bin) {
    if (standing(bin) > standing(best)) {
      best = bin;
    }
  }
  // A neighbour takes over more readily: the tone lies between the two, or
  // is drifting from one to the other.
  const bool neighbour = std::abs(best - chosen_) == 1;
  if (chosen_ < 0 ||
      (best != chosen_ &&
       standing(best) > (neighbour ? kNeighbourTakeOver : kTakeOver) * standing(chosen_))) {
    chosen_ = best;
    phase_ = 0;
    std::fill(channel_.begin(), channel_.end(), std::complex<float>{});
    mark_ = false;
    channelHops_ = 0;
    peak_ = 0;
  }
  const Detector& detector = detectors_[chosen_];
  const double offset = OffsetHz(detector);
  phase_ = Wrap(phase_ + kTwoPi * offset * hop_);
  head_ = (head_ + 1) % kChannelHops;
  channel_[head_] = frame[chosen_] * std::polar(1.0F, static_cast<float>(-phase_));
  std::complex<float> sum{};
  for (int k = 0; k < matched_; ++k) {
    sum += channel_[(head_ + kChannelHops - k) % kChannelHops];
  }
  // Key down is read a little behind the detector's score, so the start of
  // a tone the score has only now told from noise is not lost.
  lookBack_[static_cast<std::size_t>(frames_ % kLookBackHops)] =
      std::norm(sum) / (static_cast<double>(matched_) * matched_);
  const double power = lookBack_[static_cast<std::size_t>((frames_ + 1) % kLookBackHops)];
  // Never far under the median detector's mean power: in white noise that
  // is the noise itself, right from the start, while the floors settle.
  const double noise =
      std::max(NoiseNear(chosen_), kLeastNoiseOfMedian * median) * kSearchHops / matched_;
  // Heard when the matched envelope's mean stands over the noise about it
  // (turned back to the tone's own frequency it loses nothing to the
  // detectors' spacing), and the detector over the others.
  const double newest = lookBack_[static_cast<std::size_t>(frames_ % kLookBackHops)];
  ++channelHops_;
  // Over a dozen dots or so: long enough to hold over word gaps, short
  // enough that the noise after a transmission soon stops being heard.
  channelMean_ +=
      std::max(1 / (kPresenceDots / 0.8 * matched_), 1 / static_cast<double>(channelHops_)) *
      (newest - channelMean_);
  present_ = channelMean_ > (present_ ? kAbsentOverNoise : kPresentOverNoise) * noise &&
             standing(chosen_) > (present_ ? kAbsentStanding : kPresentStanding);
  // The mark amplitude fades with a fading tone: down by half over a few
  // dots without a tone, back up with the next.
  peak_ = std::max(peak_ * (1 - hop_ / kPeakSeconds), power);
  const double sinceTone = static_cast<double>(hopsSinceMark_);
  const double heardFor = static_cast<double>(channelHops_) * hop_;
  const bool lately =
      sinceTone < kFadedWithinDots / 0.8 * matched_ && heardFor > kFadedAfterSeconds;
  const double least = lately && peak_ > kStrongOverNoise * noise
                           ? std::clamp(kFadedMarkOverNoise * matched_ / kFadedAtMatched,
                                        kLeastFadedMarkOverNoise, kLeastMarkOverNoise)
                           : kLeastMarkOverNoise;
  markPower_ = std::max(markPower_ * (1 - 0.8 / (kFadeDots * matched_)), least * noise);
  const double markOverNoise = markPower_ / noise;
  if (std::fabs(std::log(markOverNoise / evenAt_)) > 0.05) {
    evenAt_ = markOverNoise;
    evenFraction_ = EvenFraction(markOverNoise);
  }
  const double even = evenFraction_ * evenFraction_ * markPower_;
  mark_ = present_ && power > (mark_ ? 0.85 : 1.2) * even;
  // Since the last tone as long as half a dot: a blip of noise in a gap
  // does not count, or it would let the next one in more easily.
  markHops_ = mark_ ? markHops_ + 1 : 0;
  hopsSinceMark_ =
      static_cast<double>(markHops_) >= kToneMatched * matched_ ? 0 : hopsSinceMark_ + 1;
  // Up at once to a stronger tone, down slowly over a few tones.
  if (mark_ && power > 2 * markPower_) {
    markPower_ += 0.2 * (power - markPower_);
  } else if (mark_ && power > 0.3 * markPower_) {
    markPower_ += (power - markPower_) / (0.1 * fps);
  }

  ChannelFrame result;
  result.present = present_;
  // Rician against Rayleigh for the envelope; no tone heard is sure space.
  result.evidence = present_
                        ? LogBesselI0(2 * std::sqrt(markOverNoise * power / noise)) - markOverNoise
                        : -kNoToneEvidence;
  result.toneHz = lowest_ + binSpacing_ * chosen_ + offset;
  return result;
}

}  // namespace hearing
