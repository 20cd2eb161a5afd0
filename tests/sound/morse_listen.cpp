// Reads keyed Morse back from a recording, for the end-to-end tests:
//
//   morse_listen --wpm N [--farnsworth N] [--rate HZ] (FILE | -)
//
// FILE is any sound file libsndfile reads (mono); "-" is raw signed 16-bit
// little-endian mono samples on standard input, as parec records them.
// Prints "morse=...", "worst_ms=..." and "tone_hz=...", one a line.
#include <sndfile.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "sound/synthesiser.h"
#include "tests/sound/listener.h"

namespace {

int Usage() {
  std::cerr << "usage: morse_listen --wpm N [--farnsworth N] [--rate HZ] (FILE | -)\n";
  return 2;
}

bool ReadRaw(std::vector<std::int16_t>& samples) {
  std::int16_t block[4096];
  while (const std::size_t count = std::fread(block, sizeof block[0], 4096, stdin)) {
    samples.insert(samples.end(), block, block + count);
  }
  return std::ferror(stdin) == 0;
}

bool ReadFile(const std::string& name, std::vector<std::int16_t>& samples, int& rate) {
  SF_INFO info{};
  SNDFILE* file = sf_open(name.c_str(), SFM_READ, &info);
  if (file == nullptr || info.channels != 1) {
    std::cerr << "morse_listen: " << name << ": " << sf_strerror(file) << "\n";
    if (file != nullptr) {
      sf_close(file);
    }
    return false;
  }
  rate = info.samplerate;
  samples.resize(static_cast<std::size_t>(info.frames));
  samples.resize(static_cast<std::size_t>(sf_readf_short(file, samples.data(), info.frames)));
  sf_close(file);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  sound::ToneSettings settings;
  std::string input;
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    if (i + 1 < argc && (option == "--wpm" || option == "--farnsworth" || option == "--rate")) {
      const int value = std::atoi(argv[++i]);
      (option == "--wpm"          ? settings.wpm
       : option == "--farnsworth" ? settings.farnsworthWpm
                                  : settings.sampleRate) = value;
    } else if (input.empty()) {
      input = option;
    } else {
      return Usage();
    }
  }
  if (input.empty() || !sound::SettingsProblem(settings).empty()) {
    return Usage();
  }
  std::vector<std::int16_t> samples;
  if (input == "-" ? !ReadRaw(samples) : !ReadFile(input, samples, settings.sampleRate)) {
    return 1;
  }
  const sound::SampleClock clock(settings);
  const sound_test::Hearing hearing = sound_test::Listen(
      samples, settings.sampleRate, clock.SignUnitSamples(), clock.SpacingUnitSamples());
  std::string morse(hearing.morse.begin(), hearing.morse.end());
  std::cout << "morse=" << morse << "\nworst_ms=" << hearing.worstTimingErrorMs
            << "\ntone_hz=" << hearing.toneHz << "\n";
  return 0;
}
