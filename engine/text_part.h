#pragma once

#include <cstddef>

namespace engine {

// How far a translator got in one part of a longer text. A part ends where the
// caller's block of input ends, not where the text does, so a translator may
// leave the last character unread when what it means depends on the character
// after it; the next part must begin with the unread rest.
struct PartRead {
  // The characters of the part that were translated.
  std::size_t read;
  // Whether the translation stopped at the character at `read`, which it
  // cannot translate; otherwise the rest of the part is to be read again.
  bool stopped;
};

}  // namespace engine
