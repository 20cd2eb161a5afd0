#pragma once

#include <CLI/CLI.hpp>

namespace dorvexa::cli {

// Every subcommand of dorvexa-cli lives in a file of its own and adds itself
// to the program's parser here. Its callback runs the command and sets
// `exitStatus`: 0 done, 1 stopped or failed.

// The heading the commands are listed under in --help.
inline constexpr const char* kCommandGroup = "Commands";

// "encode [FILE]" and "decode [FILE]": cli/translate_commands.cpp.
void AddTranslateCommands(CLI::App& app, int& exitStatus);

// "sound [options] [FILE]": cli/sound_command.cpp.
void AddSoundCommand(CLI::App& app, int& exitStatus);

// "listen [options] [FILE]": cli/listen_command.cpp.
void AddListenCommand(CLI::App& app, int& exitStatus);

}  // namespace dorvexa::cli
