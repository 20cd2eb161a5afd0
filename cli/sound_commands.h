#pragma once

#include <functional>
#include <optional>
#include <string>

#include "sound/tone_settings.h"

namespace cli {

// The commands that need the sound libraries, sound and listen, as the parser
// leaves them. dorvexa-cli parses them itself but runs them in its sound
// helper (cli/sound_helper.h), so that encoding and decoding load none of
// those libraries.

inline constexpr int kSampleRate = 48000;

struct SoundOptions {
  sound::ToneSettings settings;
  bool morse = false;
  std::string soundFile;
  std::string path = "-";
};

struct ListenOptions {
  // Given or not: 0 is no speed or tone to start from, and is refused.
  std::optional<double> toneHz;
  std::optional<double> wpm;
  bool morse = false;
  bool verbose = false;
  std::string path;
};

// How each runs once parsed; its status, as a command callback sets it.
struct SoundCommands {
  std::function<int(const SoundOptions&)> sound;
  std::function<int(const ListenOptions&)> listen;
};

// Check the options (a value they cannot run with throws
// CLI::ValidationError) and run the command, in this process:
// cli/sound_run.cpp and cli/listen_run.cpp.
int RunSound(const SoundOptions& options);
int RunListen(const ListenOptions& options);

}  // namespace cli
