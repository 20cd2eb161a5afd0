#pragma once

#include <CLI/CLI.hpp>
#include <functional>

#include "cli/sound_commands.h"

namespace cli {

// Every subcommand of dorvexa-cli lives in a file of its own and adds itself
// to the program's parser here. Its callback runs the command and sets
// `exitStatus`: 0 done, 1 stopped or failed.

// The heading the commands are listed under in --help.
inline constexpr const char* kCommandGroup = "Commands";

// "encode [FILE]" and "decode [FILE]": cli/translate_commands.cpp.
void AddTranslateCommands(CLI::App& app, int& exitStatus);

// "sound [options] [FILE]": cli/sound_command.cpp, run by `run`.
void AddSoundCommand(CLI::App& app, int& exitStatus,
                     const std::function<int(const SoundOptions&)>& run);

// "listen [options] [FILE]": cli/listen_command.cpp, run by `run`.
void AddListenCommand(CLI::App& app, int& exitStatus,
                      const std::function<int(const ListenOptions&)>& run);

// The whole command line: builds the parser from the subcommands, runs the
// one given and gives the program's exit status, 2 for a usage error
// (cli/command_line.cpp).
int RunCommandLine(int argc, char** argv, const SoundCommands& soundCommands);

}  // namespace cli
