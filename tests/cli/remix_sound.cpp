// remix_sound IN OUT RATE CHANNELS: writes the mono sound file IN again at
// another sample rate (linear interpolation) and with 1 or 2 channels, in the
// format OUT's extension names (.wav 16-bit, .flac, .ogg Vorbis, .au float).
// Of two channels only the second carries the sound, so a reader that takes
// the first channel alone hears nothing. For the listen tests' fixtures.

#include <sndfile.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

int FormatFor(const std::string& path) {
  const std::string extension = path.substr(path.rfind('.') + 1);
  if (extension == "wav") {
    return SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  }
  if (extension == "flac") {
    return SF_FORMAT_FLAC | SF_FORMAT_PCM_16;
  }
  if (extension == "ogg") {
    return SF_FORMAT_OGG | SF_FORMAT_VORBIS;
  }
  if (extension == "au") {
    return SF_FORMAT_AU | SF_FORMAT_FLOAT;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: remix_sound IN OUT RATE CHANNELS\n");
    return 2;
  }
  SF_INFO in{};
  SNDFILE* input = sf_open(argv[1], SFM_READ, &in);
  if (input == nullptr || in.channels != 1) {
    std::fprintf(stderr, "remix_sound: %s: not a mono sound file\n", argv[1]);
    return 1;
  }
  std::vector<float> samples(static_cast<std::size_t>(in.frames));
  sf_readf_float(input, samples.data(), in.frames);
  sf_close(input);

  SF_INFO out{};
  out.samplerate = std::atoi(argv[3]);
  out.channels = std::atoi(argv[4]);
  out.format = FormatFor(argv[2]);
  SNDFILE* output = sf_open(argv[2], SFM_WRITE, &out);
  if (output == nullptr) {
    std::fprintf(stderr, "remix_sound: %s: %s\n", argv[2], sf_strerror(nullptr));
    return 1;
  }
  const double step = static_cast<double>(in.samplerate) / out.samplerate;
  std::vector<float> frames;
  for (double at = 0; at + 1 < static_cast<double>(samples.size()); at += step) {
    const auto index = static_cast<std::size_t>(at);
    const double part = at - static_cast<double>(index);
    const auto sample = static_cast<float>(samples[index] * (1 - part) + samples[index + 1] * part);
    if (out.channels == 2) {
      frames.push_back(0);
    }
    frames.push_back(sample);
  }
  sf_writef_float(output, frames.data(), static_cast<sf_count_t>(frames.size()) / out.channels);
  sf_close(output);
  return 0;
}
