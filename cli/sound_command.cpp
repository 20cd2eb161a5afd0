#include <array>
#include <memory>
#include <string>

#include "cli/commands.h"
#include "cli/io.h"
#include "cli/sound_output.h"
#include "cli/translated_input.h"
#include "sound/sound_file.h"
#include "sound/synthesiser.h"

namespace dorvexa::cli {

namespace {

constexpr int kSampleRate = 48000;

struct SoundOptions {
  sound::ToneSettings settings;
  bool morse = false;
  std::string soundFile;
  std::string path = "-";
};

// Appends Morse text, which is ASCII, as the keyer's characters.
void AppendMorse(std::string_view bytes, std::u16string& morse) {
  morse.append(bytes.begin(), bytes.end());
}

// The whole input as Morse text: as it stands, or through the encoder, as
// `encode` translates it. False when the encoder stopped; the stop is told on
// standard error and `morse` holds what came before it.
bool ReadMorse(const SoundOptions& options, std::u16string& morse) {
  Input input(options.path);
  const auto take = [&morse](std::string_view bytes) { AppendMorse(bytes, morse); };
  if (!options.morse) {
    return TranslateInput(input, Direction::kEncode, take);
  }
  // Bytes that are not Morse, the parts of a UTF-8 character included, are
  // skipped by the keyer.
  const auto block = std::make_unique<std::array<char, kBlockBytes>>();
  while (const std::size_t read = input.Read(block->data(), block->size())) {
    take({block->data(), read});
  }
  return true;
}

int Sound(const SoundOptions& options) {
  return ReportingFailures([&options] {
    std::u16string morse;
    const bool whole = ReadMorse(options, morse);
    sound::Synthesiser synthesiser(std::move(morse), options.settings);
    if (options.soundFile.empty()) {
      PlayOnDefaultOutput(synthesiser, kSampleRate);
    } else {
      const std::string problem =
          sound::WriteSoundFile(options.soundFile, *sound::FormatForFileName(options.soundFile),
                                kSampleRate, synthesiser);
      if (!problem.empty()) {
        throw IoError("cannot write " + options.soundFile + ": " + problem);
      }
    }
    return whole ? 0 : 1;
  });
}

// A value the sound cannot be made with is a usage error, named by its
// option: the settings are checked one option at a time, in order.
void CheckOptions(const SoundOptions& options) {
  sound::ToneSettings checked;
  checked.sampleRate = kSampleRate;
  const auto check = [&checked](const char* option) {
    const std::string problem = sound::SettingsProblem(checked);
    if (!problem.empty()) {
      throw CLI::ValidationError(option, problem);
    }
  };
  checked.wpm = options.settings.wpm;
  check("--wpm");
  checked.farnsworthWpm = options.settings.farnsworthWpm;
  check("--farnsworth");
  checked.toneHz = options.settings.toneHz;
  check("--tone");
  if (!options.soundFile.empty() && !sound::FormatForFileName(options.soundFile)) {
    throw CLI::ValidationError(
        "-o", options.soundFile + ": the sound file must end in .wav, .flac or .ogg");
  }
}

}  // namespace

void AddSoundCommand(CLI::App& app, int& exitStatus) {
  CLI::App* command = app.add_subcommand(
      "sound", "Play text as Morse code, or write it to a sound file (.wav, .flac, .ogg)");
  command->group(kCommandGroup);
  command->footer(
      "Plain text is encoded first, as encode does, and stops where encode stops.\n"
      "Timing is the PARIS standard: a dot is 1200/N ms at N words per minute.\n"
      "\n"
      "Example:\n"
      "  dorvexa-cli sound --wpm 15 --farnsworth 8 -o lesson.wav < text.txt");
  auto options = std::make_shared<SoundOptions>();
  options->settings.sampleRate = kSampleRate;
  command
      ->add_option("--wpm", options->settings.wpm,
                   "Speed in words per minute, 1 to 100 (default 20)")
      ->type_name("N");
  command
      ->add_option("--farnsworth", options->settings.farnsworthWpm,
                   "Farnsworth spacing: characters at --wpm, the gaps between\n"
                   "them stretched to an overall N words per minute")
      ->type_name("N");
  command->add_option("--tone", options->settings.toneHz, "Tone in Hz, 100 to 8000 (default 600)")
      ->type_name("HZ");
  command->add_flag("--morse", options->morse, "Read Morse text as it stands, not plain text");
  command
      ->add_option("-o,--output", options->soundFile,
                   "Write this sound file (48 kHz mono; .wav 16-bit PCM, .flac,\n"
                   ".ogg Vorbis) instead of playing on the default sound output")
      ->type_name("FILE");
  command->add_option("FILE", options->path, "Text to sound; standard input when missing or -")
      ->type_name("");
  command->callback([&exitStatus, options] {
    CheckOptions(*options);
    exitStatus = Sound(*options);
  });
}

}  // namespace dorvexa::cli
