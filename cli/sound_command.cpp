/*
 * Declares the sound command and gathers its values in one SoundOptions, shared by the option
 * bindings and the callback. After parsing, the callback passes them to `run` and keeps its
 * status. Ranges and the sound file's ending are left to RunSound to check.
 */
#include <functional>
#include <memory>

#include "cli/commands.h"
#include "cli/sound_commands.h"

namespace cli {

void AddSoundCommand(CLI::App& app, int& exitStatus,
                     const std::function<int(const SoundOptions&)>& run) {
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
  // No option sets the rate: the synthesiser takes it from these settings while the output is
  // opened at kSampleRate, so the two must agree.
  options->settings.sampleRate = kSampleRate;
  command
      ->add_option("--wpm", options->settings.wpm,
                   "Speed in words per minute, 1 to 100 (default 20)")
      ->type_name("N");
  // RunSound checks this with --wpm already set, so a conflict between the two is reported under
  // --farnsworth.
  command
      ->add_option("--farnsworth", options->settings.farnsworthWpm,
                   "Farnsworth spacing: characters at --wpm, the gaps between\n"
                   "them stretched to an overall N words per minute")
      ->type_name("N");
  command->add_option("--tone", options->settings.toneHz, "Tone in Hz, 100 to 8000 (default 600)")
      ->type_name("HZ");
  command->add_flag("--morse", options->morse, "Read Morse text as it stands, not plain text");
  // Left empty, the sound is played; otherwise the name's ending picks the file format.
  command
      ->add_option("-o,--output", options->soundFile,
                   "Write this sound file (48 kHz mono; .wav 16-bit PCM, RF64\n"
                   "past 4 GiB; .flac; .ogg Vorbis) instead of playing on the\n"
                   "default sound output")
      ->type_name("FILE");
  command->add_option("FILE", options->path, "Text to sound; standard input when missing or -")
      ->type_name("");
  command->callback([&exitStatus, options, run] { exitStatus = run(*options); });
}

}  // namespace cli
