#pragma once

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

// Writes every sample the synthesiser still has into a mono sound file at
// `sampleRate`, a block at a time, so a text of hours is written in constant
// memory. Returns why it failed (libsndfile's words), or empty on success.
std::string WriteSoundFile(const std::string& fileName, SoundFileFormat format, int sampleRate,
                           Synthesiser& synthesiser);

}  // namespace sound
