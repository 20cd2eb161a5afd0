// dorvexa-cli's sound helper: the same command line, with sound and listen
// run here, on the sound libraries. dorvexa-cli starts it with its own
// arguments once it has parsed a sound or listen command.

#include "cli/commands.h"
#include "cli/sound_commands.h"

int main(int argc, char** argv) {
  return cli::RunCommandLine(argc, argv, {cli::RunSound, cli::RunListen});
}
