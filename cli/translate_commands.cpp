/*
 * Registers two subcommands that differ only in direction and help texts. Parsing the command line
 * fills in a path and runs the callback of the chosen one, which translates that input to standard
 * output. The result goes into the caller's exit status, which must therefore outlive the parsing.
 */
#include <memory>
#include <string>

#include "cli/commands.h"
#include "cli/io.h"
#include "cli/translated_input.h"

namespace cli {

namespace {

int Translate(Direction direction, const std::string& path) {
  return ReportingFailures([direction, &path] {
    Input input(path);
    // A stop has already been told on standard error, so only the status is left to give.
    return TranslateInput(input, direction, WriteToStandardOutput) ? 0 : 1;
  });
}

void AddTranslateCommand(CLI::App& app, int& exitStatus, Direction direction, const char* name,
                         const char* description, const char* fileHelp, const char* example) {
  CLI::App* command = app.add_subcommand(name, description);
  command->group(kCommandGroup);
  command->footer(example);
  // Shared with the callback, since parsing writes the path and calls back only after this
  // function has returned; without FILE it stays "-".
  auto path = std::make_shared<std::string>("-");
  command->add_option("FILE", *path, fileHelp)->type_name("");
  command->callback([&exitStatus, direction, path] { exitStatus = Translate(direction, *path); });
}

}  // namespace

void AddTranslateCommands(CLI::App& app, int& exitStatus) {
  AddTranslateCommand(app, exitStatus, Direction::kEncode, "encode",
                      "Translate Czech text into Morse code",
                      "UTF-8 text to encode; standard input when missing or -",
                      "Example:\n  echo 'Ahoj' | dorvexa-cli encode     # .-/..../---/.---/");
  AddTranslateCommand(app, exitStatus, Direction::kDecode, "decode",
                      "Translate Morse code back into text",
                      "Morse text to decode; standard input when missing or -",
                      "Example:\n  dorvexa-cli decode text.morse > text.txt");
}

}  // namespace cli
