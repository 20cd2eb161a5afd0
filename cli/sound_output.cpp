#include "cli/sound_output.h"

#include <pulse/error.h>
#include <pulse/simple.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "cli/io.h"

namespace cli {

namespace {

struct StreamCloser {
  void operator()(pa_simple* stream) const { pa_simple_free(stream); }
};

void Check(bool done, int error) {
  if (!done) {
    throw IoError(std::string("cannot play on the sound output: ") + pa_strerror(error));
  }
}

}  // namespace

void PlayOnDefaultOutput(sound::Synthesiser& synthesiser, int sampleRate) {
  const pa_sample_spec format{PA_SAMPLE_S16NE, static_cast<std::uint32_t>(sampleRate), 1};
  int error = 0;
  const std::unique_ptr<pa_simple, StreamCloser> stream(
      pa_simple_new(nullptr, "dorvexa-cli", PA_STREAM_PLAYBACK, nullptr, "Morse", &format, nullptr,
                    nullptr, &error));
  Check(stream != nullptr, error);
  std::array<std::int16_t, 4800> block{};
  // A tenth of a second of silence first: a sound server may drop the start
  // of a new stream while it wakes its output.
  Check(pa_simple_write(stream.get(), block.data(), block.size() * sizeof block[0], &error) == 0,
        error);
  while (const std::size_t count = synthesiser.Render(block)) {
    Check(pa_simple_write(stream.get(), block.data(), count * sizeof block[0], &error) == 0, error);
  }
  Check(pa_simple_drain(stream.get(), &error) == 0, error);
}

}  // namespace cli
