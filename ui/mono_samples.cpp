/*
 * Turns interleaved PCM bytes into mono floats: the format's sample type picks a template
 * instance, which appends each whole frame's channel mean to the caller's vector.
 */
#include "ui/mono_samples.h"

#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>

namespace ui {

namespace {

template <typename Sample>
float FullScale(const char* bytes) {
  Sample sample;
  // Copied out because the bytes need not be aligned for Sample.
  std::memcpy(&sample, bytes, sizeof sample);
  if constexpr (std::is_same_v<Sample, std::uint8_t>) {
    // Unsigned silence is 128: 0 gives -1, 255 gives 127/128.
    return (static_cast<float>(sample) - 128) / 128;
  } else if constexpr (std::is_same_v<Sample, float>) {
    return sample;
  } else {
    // For 16 bits the divisor is 32768, so -32768 gives exactly -1 and 32767 stays just below 1.
    return static_cast<float>(sample) /
           (static_cast<float>(std::numeric_limits<Sample>::max()) + 1);
  }
}

template <typename Sample>
qsizetype AppendFrames(int channels, QByteArrayView bytes, std::vector<float>& mono) {
  const qsizetype frameBytes = static_cast<qsizetype>(sizeof(Sample)) * channels;
  // Rounds down: 10 bytes of 16-bit stereo give 2 frames, and the returned 8 excludes the cut-off
  // frame.
  const qsizetype frames = bytes.size() / frameBytes;
  for (qsizetype frame = 0; frame < frames; ++frame) {
    float sum = 0;
    for (int channel = 0; channel < channels; ++channel) {
      sum += FullScale<Sample>(bytes.data() + frame * frameBytes +
                               channel * static_cast<qsizetype>(sizeof(Sample)));
    }
    mono.push_back(sum / static_cast<float>(channels));
  }
  return frames * frameBytes;
}

}  // namespace

qsizetype AppendMonoSamples(const QAudioFormat& format, QByteArrayView bytes,
                            std::vector<float>& mono) {
  const int channels = format.channelCount();
  // Keeps the frame size, a divisor in AppendFrames, from being zero.
  if (channels < 1) {
    return 0;
  }
  switch (format.sampleFormat()) {
    case QAudioFormat::UInt8:
      return AppendFrames<std::uint8_t>(channels, bytes, mono);
    case QAudioFormat::Int16:
      return AppendFrames<std::int16_t>(channels, bytes, mono);
    case QAudioFormat::Int32:
      return AppendFrames<std::int32_t>(channels, bytes, mono);
    case QAudioFormat::Float:
      return AppendFrames<float>(channels, bytes, mono);
    default:
      return 0;
  }
}

}  // namespace ui
