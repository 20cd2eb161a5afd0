#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>

namespace dorvexa {

// Fills the span from its start with 16-bit mono samples and returns how many
// it filled; 0 once the sound has ended.
using SampleSource = std::function<std::size_t(std::span<std::int16_t>)>;

// One sound output, made, used and destroyed on one thread with an event loop.
class PlaybackOutput {
 public:
  virtual ~PlaybackOutput() = default;

  // Plays the source's samples at `sampleRate`, in place of what played
  // before; calls `ended` on this thread once they have been heard or the
  // output has failed. Returns at once.
  virtual void Start(SampleSource source, int sampleRate, std::function<void()> ended) = 0;
  // Silences the output at once; `ended` is not called.
  virtual void Stop() = 0;
};

// What the playback module gives: the sound system is in that module, so
// that the window does not load it before a playback is asked for.
struct PlaybackBackend {
  bool (*hasOutputDevice)();
  PlaybackOutput* (*createOutput)();
};

// The module's one symbol, returning its backend.
inline constexpr const char* kPlaybackBackendSymbol = "dorvexa_playback_backend";

// Loads the playback module at the first call; null when it cannot be
// loaded, which the window takes as having no sound device.
const PlaybackBackend* LoadPlaybackBackend();

}  // namespace dorvexa
