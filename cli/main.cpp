// dorvexa-cli: the Dorvexa translator for scripts, pipes and big files, on
// the window's engine. It encodes and decodes itself and hands sound and
// listen, once parsed, to its sound helper, so that a translation starts
// without loading any sound library.

#include "cli/commands.h"
#include "cli/sound_commands.h"
#include "cli/sound_helper.h"

int main(int argc, char** argv) {
  const auto handOver = [argv](const auto&) { return cli::RunInSoundHelper(argv); };
  return cli::RunCommandLine(argc, argv, {handOver, handOver});
}
