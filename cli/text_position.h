#pragma once

#include <cstdint>
#include <string_view>

namespace cli {

// A place in the input as a user counts it: line and column from 1, the
// column in characters.
struct TextPosition {
  std::uint64_t line = 1;
  std::uint64_t column = 1;

  // Moves past `text`, the engine's text of the input: each CR LF is one line
  // break, and a surrogate pair is one character.
  void Advance(std::u16string_view text);
};

}  // namespace cli
