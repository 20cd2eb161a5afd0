#pragma once

#include <string>

#include "cli/stream_translation.h"

namespace cli {

// What a user reads when a translation stops before the end of its input:
// the line and column, the character as U+XXXX and, where it shows, itself.
// "stopped at line 2, column 5: U+0023 "#" has no Morse code"
std::string StopMessage(const Stop& stop, Direction direction);

}  // namespace cli
