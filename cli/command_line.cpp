// dorvexa-cli's command line, which the program and its sound helper both
// parse: the subcommands (cli/commands.h), their help, and a usage error as
// status 2.

#include <CLI/CLI.hpp>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "dorvexa_version.h"

namespace {

constexpr const char* kDescription =
    "Translates Czech text into Morse code and Morse code back into text, with\n"
    "exactly the results of the Dorvexa window. Reads FILE, or standard input,\n"
    "and writes the translation to standard output; sound plays the Morse code\n"
    "or writes it to a sound file, and listen hears it in one or on the sound\n"
    "input.\n";

constexpr const char* kFooter =
    "Morse text: every code is closed by \"/\", a space is a \"/\" of its own,\n"
    "line breaks pass through. Capitals and Czech letters with diacritics are\n"
    "sent as their base letter, \"ch\" as \"----\". A translation stops at the\n"
    "first character it cannot translate, writes what it made and names the\n"
    "line and column on standard error.\n"
    "\n"
    "Examples:\n"
    "  dorvexa-cli encode < text.txt > text.morse\n"
    "  dorvexa-cli decode text.morse\n"
    "  echo 'Ahoj' | dorvexa-cli encode     # .-/..../---/.---/\n"
    "  dorvexa-cli sound -o lesson.wav < text.txt\n"
    "  dorvexa-cli listen lesson.wav            # the text heard in it\n"
    "\n"
    "Exit status: 0 translated, 1 stopped or a file or the sound output failed,\n"
    "2 usage error.\n"
    "See dorvexa-cli(1).";

// A usage error: a short message and the usage line of the command being
// given, on standard error, and status 2.
int ReportUsageError(const CLI::App& app, const CLI::Formatter& formatter,
                     const CLI::ParseError& error) {
  const CLI::App* given = &app;
  std::string name = app.get_name();
  for (const CLI::App* command = &app; !command->get_subcommands().empty();) {
    command = command->get_subcommands().front();
    given = command;
    name += " " + command->get_name();
  }
  // Before any command CLI11 only misses the command: say what was left
  // over instead, or which commands there are.
  std::string message = error.what();
  if (given == &app) {
    const std::vector<std::string> leftOver = app.remaining();
    if (!leftOver.empty()) {
      message = (leftOver.front().starts_with('-') ? "unknown option: " : "unknown command: ") +
                leftOver.front();
    } else if (dynamic_cast<const CLI::RequiredError*>(&error) != nullptr) {
      message = "a command is required:";
      for (const CLI::App* command : app.get_subcommands([](const CLI::App*) { return true; })) {
        message += " " + command->get_name();
      }
    }
  }
  std::cerr << "dorvexa-cli: " << message << '\n'
            << formatter.make_usage(given, name)
            << "Try 'dorvexa-cli --help' for more information.\n";
  return 2;
}

}  // namespace

namespace cli {

int RunCommandLine(int argc, char** argv, const SoundCommands& soundCommands) {
  CLI::App app(kDescription, "dorvexa-cli");
  app.set_version_flag("--version", "dorvexa-cli " DORVEXA_RELEASE, "Show the version and exit");
  app.set_help_flag("-h,--help", "Show this help and exit");
  app.require_subcommand(1);
  const auto formatter = std::make_shared<CLI::Formatter>();
  formatter->label("SUBCOMMAND", "COMMAND");
  formatter->label("SUBCOMMANDS", "COMMANDS");
  app.formatter(formatter);
  int exitStatus = 0;
  AddTranslateCommands(app, exitStatus);
  AddSoundCommand(app, exitStatus, soundCommands.sound);
  AddListenCommand(app, exitStatus, soundCommands.listen);
  // Set after the commands, which would otherwise take it over.
  app.footer(kFooter);
  try {
    app.parse(argc, argv);
  } catch (const CLI::Success& done) {
    return app.exit(done);
  } catch (const CLI::ParseError& error) {
    return ReportUsageError(app, *formatter, error);
  }
  return exitStatus;
}

}  // namespace cli
