#pragma once

namespace cli {

// Runs the command line `argv` in dorvexa-cli's sound helper, the program
// that links the sound libraries and runs sound and listen
// (cli/sound_helper_main.cpp). The helper is found beside this program's own
// executable, at the place the build and the install tree both give it
// (DORVEXA_SOUND_HELPER, relative to the executable's folder), never by a
// path its environment or arguments could point elsewhere. Replaces this
// process; returns status 1 with the reason on standard error only when the
// helper cannot be started.
int RunInSoundHelper(char** argv);

}  // namespace cli
