#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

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

// The input as Morse text, a block at a time as the synthesiser asks for
// it: as it stands, or through the encoder, as `encode` translates it. A
// stop is told on standard error when it is read, and the text ends there.
class MorseReader {
 public:
  MorseReader(Input& input, bool asItStands) : input_(input) {
    if (asItStands) {
      block_ = std::make_unique<std::array<char, kBlockBytes>>();
    } else {
      translated_.emplace(input, Direction::kEncode);
    }
  }

  // Gives the next part into `part`; false once the input has ended.
  bool Read(std::u16string& part) {
    if (ended_) {
      return false;
    }
    if (translated_) {
      ended_ = !translated_->Next(bytes_);
      AppendMorse(bytes_, part);
      bytes_.clear();
      return true;
    }
    // Bytes that are not Morse, the parts of a UTF-8 character included,
    // are skipped by the keyer.
    const std::size_t read = input_.Read(block_->data(), block_->size());
    ended_ = read == 0;
    AppendMorse({block_->data(), read}, part);
    return !ended_;
  }

  bool Stopped() const { return translated_ && translated_->Stopped(); }

 private:
  // Morse text is ASCII, and so are the keyer's characters.
  static void AppendMorse(std::string_view bytes, std::u16string& part) {
    part.append(bytes.begin(), bytes.end());
  }

  Input& input_;
  std::optional<TranslatedInput> translated_;
  std::unique_ptr<std::array<char, kBlockBytes>> block_;
  std::string bytes_;
  bool ended_ = false;
};

int Sound(const SoundOptions& options) {
  return ReportingFailures([&options] {
    Input input(options.path);
    MorseReader reader(input, options.morse);
    sound::Synthesiser synthesiser([&reader](std::u16string& part) { return reader.Read(part); },
                                   options.settings);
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
    return reader.Stopped() ? 1 : 0;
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
                   "Write this sound file (48 kHz mono; .wav 16-bit PCM, RF64\n"
                   "past 4 GiB; .flac; .ogg Vorbis) instead of playing on the\n"
                   "default sound output")
      ->type_name("FILE");
  command->add_option("FILE", options->path, "Text to sound; standard input when missing or -")
      ->type_name("");
  command->callback([&exitStatus, options] {
    CheckOptions(*options);
    exitStatus = Sound(*options);
  });
}

}  // namespace dorvexa::cli
