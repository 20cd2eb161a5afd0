#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>

namespace ui {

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

// Takes the mono samples heard, full scale +-1.
using HeardSamples = std::function<void(std::span<const float>)>;

// One sound input, made, used and destroyed on one thread with an event loop.
class ListeningInput {
 public:
  virtual ~ListeningInput() = default;

  // Chooses the default input's format for the next Start and gives its
  // sample rate.
  virtual int ChooseFormat() = 0;
  // Starts hearing the default input in the chosen format, in place of what
  // was heard before: `heard` on this thread as the samples come, `failed` if
  // the input fails later. False when it cannot start.
  virtual bool Start(HeardSamples heard, std::function<void()> failed) = 0;
  // Stops the input at once; neither function is called again.
  virtual void Stop() = 0;
};

// What the sound devices' module gives: the sound system is in that module,
// so that the window does not load it before a sound device is asked for.
struct SoundDevices {
  bool (*hasOutputDevice)();
  PlaybackOutput* (*createOutput)();
  bool (*hasInputDevice)();
  ListeningInput* (*createInput)();
};

// The module's one symbol, returning its devices.
inline constexpr const char* kSoundDevicesSymbol = "dorvexa_sound_devices";

// Loads the sound devices' module at the first call; null when it cannot be
// loaded, which the window takes as having no sound device.
const SoundDevices* LoadSoundDevices();

}  // namespace ui
