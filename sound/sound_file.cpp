/*
 * Chooses a sound format from a file name and streams a synthesiser's samples into such a file
 * through libsndfile. One table serves both steps: it maps an extension to a format, and that
 * format to libsndfile's own code. Rendering and writing alternate over one fixed block until the
 * synthesiser gives no more samples.
 */
#include "sound/sound_file.h"

#include <sndfile.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>

namespace sound {

namespace {

struct FormatRow {
  std::string_view extension;
  SoundFileFormat format;
  int sndfileFormat;
};

// Give every SoundFileFormat value a row: WriteSoundFile uses the row it finds without testing for
// a miss.
constexpr std::array kFormats{
    FormatRow{".wav", SoundFileFormat::kWav, SF_FORMAT_WAV | SF_FORMAT_PCM_16},
    FormatRow{".flac", SoundFileFormat::kFlac, SF_FORMAT_FLAC | SF_FORMAT_PCM_16},
    FormatRow{".ogg", SoundFileFormat::kOgg, SF_FORMAT_OGG | SF_FORMAT_VORBIS},
};

bool EndsWithFolded(std::string_view text, std::string_view ending) {
  return text.size() >= ending.size() &&
         std::equal(ending.begin(), ending.end(), text.end() - static_cast<long>(ending.size()),
                    [](char a, char b) {
                      // std::tolower is undefined for negative values, which a plain char can hold
                      // for non-ASCII bytes.
                      return std::tolower(static_cast<unsigned char>(a)) ==
                             std::tolower(static_cast<unsigned char>(b));
                    });
}

}  // namespace

std::optional<SoundFileFormat> FormatForFileName(std::string_view fileName) {
  for (const FormatRow& row : kFormats) {
    // The name needs something before the extension: "a.WAV" gives kWav, ".wav" alone gives
    // nothing.
    if (EndsWithFolded(fileName, row.extension) && fileName.size() > row.extension.size()) {
      return row.format;
    }
  }
  return std::nullopt;
}

std::string WriteSoundFile(const std::string& fileName, SoundFileFormat format, int sampleRate,
                           Synthesiser& synthesiser) {
  SF_INFO info{};
  info.samplerate = sampleRate;
  info.channels = 1;
  info.format = std::find_if(kFormats.begin(), kFormats.end(), [format](const FormatRow& row) {
                  return row.format == format;
                })->sndfileFormat;
  SNDFILE* file = sf_open(fileName.c_str(), SFM_WRITE, &info);
  if (file == nullptr) {
    return sf_strerror(nullptr);
  }
  std::array<std::int16_t, 8192> block;
  std::string problem;
  while (const std::size_t count = synthesiser.Render(block)) {
    if (sf_write_short(file, block.data(), static_cast<sf_count_t>(count)) !=
        static_cast<sf_count_t>(count)) {
      // Fetched before sf_close, which ends the life of the handle.
      problem = sf_strerror(file);
      break;
    }
  }
  // The file is closed after a failed write too, but the earlier problem is the one reported.
  if (sf_close(file) != 0 && problem.empty()) {
    problem = "the file could not be closed";
  }
  return problem;
}

}  // namespace sound
