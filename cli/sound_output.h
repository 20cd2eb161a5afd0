#pragma once

#include "sound/synthesiser.h"

namespace cli {

// Plays every sample the synthesiser has on the default sound output
// (PulseAudio, or PipeWire through its PulseAudio service) and returns once
// the last one has been heard. Throws IoError when there is no output to play
// on or it fails.
void PlayOnDefaultOutput(sound::Synthesiser& synthesiser, int sampleRate);

}  // namespace cli
