/*
 * Records mono float samples from the default sound input through PulseAudio's simple, blocking
 * interface. OpenDefaultInput connects the stream and hands it to a DefaultInput, which frees it
 * when destroyed. A stop is looked for before each wait, not during it.
 */
#include <pulse/error.h>
#include <pulse/simple.h>

#include <cstdint>
#include <memory>
#include <string>

#include "cli/io.h"
#include "cli/sound_input.h"

namespace cli {

namespace {

constexpr std::uint32_t kRate = 48000;
// A read waits for this many samples, so a stop is seen within 20 ms.
constexpr std::size_t kBlock = kRate / 50;

struct StreamCloser {
  void operator()(pa_simple* stream) const { pa_simple_free(stream); }
};

class DefaultInput : public SoundInput {
 public:
  explicit DefaultInput(pa_simple* stream) : stream_(stream) {}

  double SampleRate() const override { return kRate; }

  std::size_t Read(std::span<float> samples) override {
    if (ListeningStopped()) {
      return 0;
    }
    // A longer span is filled only in part, so callers must go by the count returned. An empty
    // span would give 0, which reads as the end.
    const std::size_t count = std::min(samples.size(), kBlock);
    int error = 0;
    if (pa_simple_read(stream_.get(), samples.data(), count * sizeof(float), &error) != 0) {
      throw IoError(std::string("the sound input failed: ") + pa_strerror(error));
    }
    return count;
  }

 private:
  std::unique_ptr<pa_simple, StreamCloser> stream_;
};

}  // namespace

std::unique_ptr<SoundInput> OpenDefaultInput() {
  const pa_sample_spec format{PA_SAMPLE_FLOAT32NE, kRate, 1};
  // Small fragments: each character is to be shown soon after it ends.
  pa_buffer_attr buffering{};
  // The largest value leaves the buffer's limit to the server.
  buffering.maxlength = static_cast<std::uint32_t>(-1);
  // Counted in bytes: 960 samples of 4 bytes are 3840.
  buffering.fragsize = static_cast<std::uint32_t>(kBlock * sizeof(float));
  int error = 0;
  pa_simple* stream = pa_simple_new(nullptr, "dorvexa-cli", PA_STREAM_RECORD, nullptr, "Morse",
                                    &format, nullptr, &buffering, &error);
  if (stream == nullptr) {
    throw IoError(std::string("cannot listen on the sound input: ") + pa_strerror(error));
  }
  return std::make_unique<DefaultInput>(stream);
}

}  // namespace cli
