#include <array>
#include <iostream>
#include <memory>
#include <string>

#include "cli/commands.h"
#include "cli/io.h"
#include "cli/stop_message.h"
#include "cli/stream_translation.h"
#include "engine/code_table.h"

namespace dorvexa::cli {

namespace {

// The input bytes read and translated at a time: big enough that the system
// calls cost little, small enough that the output of one block (up to seven
// times its characters) stays a few megabytes.
constexpr std::size_t kBlockBytes = 128 * 1024;

int Translate(Direction direction, const std::string& path) {
  try {
    Input input(path);
    morse::CodeTable table;
    table.Fill();
    StreamTranslation translation(direction, table);
    const auto block = std::make_unique<std::array<char, kBlockBytes>>();
    std::string output;
    for (;;) {
      const std::size_t read = input.Read(block->data(), block->size());
      const bool going = read == 0 ? translation.Finish(output)
                                   : translation.Translate({block->data(), read}, output);
      WriteToStandardOutput(output);
      output.clear();
      if (!going) {
        std::cerr << "dorvexa-cli: " << (input.IsStandardInput() ? "" : input.Name() + ": ")
                  << StopMessage(*translation.stop(), direction) << '\n';
        return 1;
      }
      if (read == 0) {
        return 0;
      }
    }
  } catch (const IoError& error) {
    std::cerr << "dorvexa-cli: " << error.what() << '\n';
  } catch (const std::bad_alloc&) {
    std::cerr << "dorvexa-cli: out of memory\n";
  }
  return 1;
}

void AddTranslateCommand(CLI::App& app, int& exitStatus, Direction direction, const char* name,
                         const char* description, const char* fileHelp, const char* example) {
  CLI::App* command = app.add_subcommand(name, description);
  command->group(kCommandGroup);
  command->footer(example);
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

}  // namespace dorvexa::cli
