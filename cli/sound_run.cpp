#include <CLI/CLI.hpp>
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "cli/io.h"
#include "cli/sound_commands.h"
#include "cli/sound_output.h"
#include "cli/translated_input.h"
#include "sound/sound_file.h"
#include "sound/synthesiser.h"

namespace cli {

namespace {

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
      std::string_view bytes;
      ended_ = !translated_->Next(bytes);
      AppendMorse(bytes, part);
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

int RunSound(const SoundOptions& options) {
  CheckOptions(options);
  return Sound(options);
}

}  // namespace cli
