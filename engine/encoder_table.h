#pragma once

#include <array>
#include <cstddef>

#include "engine/alphabet.h"

namespace engine {

// One character the encoder accepts and the CodeTable row whose code it sends.
struct EncoderEntry {
  char16_t character;
  int row;
};

// The single characters the encoder translates: the text of every row that
// is one character, and the characters the alphabet also sends with its code.
// The digraph "ch" is not a single character and is handled by the encoder
// itself.
inline constexpr auto kEncoderTable = [] {
  constexpr std::size_t kCharacters = [] {
    std::size_t characters = 0;
    for (const AlphabetRow& row : kAlphabet) {
      characters += (row.text.size() == 1 ? 1 : 0) + row.alsoSent.size();
    }
    return characters;
  }();
  std::array<EncoderEntry, kCharacters> table{};
  std::size_t next = 0;
  for (std::size_t row = 0; row < kAlphabet.size(); ++row) {
    const int number = static_cast<int>(row + 1);
    if (kAlphabet[row].text.size() == 1) {
      table[next++] = {kAlphabet[row].text[0], number};
    }
    for (const char16_t character : kAlphabet[row].alsoSent) {
      table[next++] = {character, number};
    }
  }
  return table;
}();

}  // namespace engine
