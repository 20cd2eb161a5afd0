/*
 * Declares the listen command: its help, its options and what happens once it is parsed. The
 * values parsed land in one ListenOptions, which the callback hands to `run`, and the status that
 * gives goes to `exitStatus`. No range is checked during parsing; RunListen does that before it
 * listens.
 */
#include <functional>
#include <memory>

#include "cli/commands.h"
#include "cli/sound_commands.h"

namespace cli {

void AddListenCommand(CLI::App& app, int& exitStatus,
                      const std::function<int(const ListenOptions&)>& run) {
  CLI::App* command =
      app.add_subcommand("listen", "Hear Morse code in a sound file or on the sound input");
  command->group(kCommandGroup);
  command->footer(
      "Writes the text heard, words parted by one space, with a final line feed;\n"
      "each character as soon as it is decided. Without FILE it listens on the\n"
      "default sound input until Ctrl+C, then writes what is still pending.\n"
      "The pitch and the speed are found by listening; --tone and --wpm only\n"
      "tell where to start.\n"
      "\n"
      "Examples:\n"
      "  dorvexa-cli listen lesson.flac\n"
      "  dorvexa-cli listen --morse --verbose    # from the microphone");
  // Shared with the callback, which keeps it alive: the parser writes into it after this function
  // has returned.
  auto options = std::make_shared<ListenOptions>();
  command->add_flag("--morse", options->morse,
                    "Write the heard codes as Morse text (each closed by \"/\")\n"
                    "instead of the text they stand for");
  // Stays empty without --tone, so a given 0 is told apart from no hint and refused by RunListen.
  command->add_option("--tone", options->toneHz, "The tone expected, 100 to 4000 Hz (a hint)")
      ->type_name("HZ");
  command
      ->add_option("--wpm", options->wpm, "The speed expected, 1 to 100 words per minute (a hint)")
      ->type_name("N");
  command->add_flag("--verbose", options->verbose,
                    "Tell on standard error the tone and speed heard, with their times");
  command
      ->add_option("FILE", options->path,
                   "Sound file (.wav, .flac, .ogg and the other formats of\n"
                   "libsndfile), standard input for -; the default sound input\n"
                   "when missing")
      ->type_name("");
  // `exitStatus` is held by reference and must outlive the parse; `run` is copied.
  command->callback([&exitStatus, options, run] { exitStatus = run(*options); });
}

}  // namespace cli
