#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "sound/synthesiser.h"

namespace sound {

// The sound files written, chosen by the file name's extension.
enum class SoundFileFormat {
  kWav,   // .wav: 16-bit PCM
  kFlac,  // .flac: 16-bit, lossless
  kOgg,   // .ogg: Ogg Vorbis
};

// The format a file name's extension asks for (in any case), or nothing.
std::optional<SoundFileFormat> FormatForFileName(std::string_view fileName);

// The most samples a file of `format` can hold, or nothing when no sound
// made here could pass it. A WAV file longer than 4 GiB is written as RF64.
std::optional<std::uint64_t> MaxSamples(SoundFileFormat format);

// Writes every sample the synthesiser still has into a mono sound file at
// `sampleRate`, a block at a time, so a text of hours is written in constant
// memory. Returns why it failed, the system's reason where there is one
// ("No space left on device"), or empty on success; a regular file that it
// made or emptied and could not write is removed. A sound longer than the
// format can hold is written up to the last block that fits, and told.
std::string WriteSoundFile(const std::string& fileName, SoundFileFormat format, int sampleRate,
                           Synthesiser& synthesiser);

}  // namespace sound
