#pragma once

#include <algorithm>
#include <array>
#include <concepts>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

#include "engine/code_table.h"

namespace morse {

namespace detail {

// The answer of CodeTable::TextForCode for every code the decoder can gather
// that some row could hold: all codes of "." and "-" no longer than the
// table's longest code, each at its slot ("" 0, "." 1, "-" 2, ".." 3,
// ".-" 4 ...), and one more slot, empty, for every longer code, which matches
// no row whatever its signs. Built once per translation, so that the hot loop
// looks a code up with one load and writes its text with one fixed-size copy.
class CodeLookup {
 public:
  // Every code the table holds is at most this long (a test checks it), which
  // bounds the slots.
  static constexpr std::size_t kLongestCode = 6;
  static constexpr std::size_t kLongCodeSlot = (std::size_t{1} << (kLongestCode + 1)) - 1;
  // A row's text is a single character or the two letters "ch".
  static constexpr std::size_t kLongestText = 2;

  struct Text {
    std::array<char16_t, kLongestText> padded;
    std::size_t length;
  };

  explicit CodeLookup(const CodeTable& table);

  // The text for the code of `length` signs at `slot`, empty when no row holds it.
  const Text& At(std::size_t slot, std::size_t length) const {
    return texts_[length <= kLongestCode ? slot : kLongCodeSlot];
  }

 private:
  std::array<Text, kLongCodeSlot + 1> texts_{};
};

// The input characters whose room the decoder claims at a time.
inline constexpr std::size_t kDecodeBlock = 4096;

}  // namespace detail

// Turns Morse text back into plain text: gathers "." and "-" into a code and,
// at every "/", appends the text of the first row of `table` holding that code
// (a space for the empty code, nothing for a code no row holds). CR LF pairs
// are copied where they stand, even inside a code, which goes on gathering
// after them. Stops silently at the end of the input or at any other
// character, dropping a code no "/" has closed. `table` must have been filled,
// and `InputText` must not view `OutputText`, which may move as it grows.
//
// After every "/" it calls `showOutput` with a view of the whole output so
// far, valid only during that call. Read the output from that view: while the
// decoder works, `OutputText` itself may be longer, holding the room it
// writes into. On return, and when `showOutput` throws, `OutputText` holds
// exactly the output made so far.
template <typename Receiver>
requires std::invocable<Receiver&, std::u16string_view>
void DecodeMorse(const CodeTable& table, std::u16string_view InputText, std::u16string& OutputText,
                 Receiver&& showOutput) {
  using Lookup = detail::CodeLookup;
  const Lookup lookup(table);
  // The output is never longer than the input (the longest text, "ch", needs
  // the five characters "----/"), and a block's output never exceeds its own
  // characters plus the text of a code begun before it. The room is claimed a
  // block at a time, as the encoder does.
  constexpr std::size_t kBlock = detail::kDecodeBlock;
  constexpr std::size_t kSlack = 2 * Lookup::kLongestText;
  std::size_t written = OutputText.size();
  OutputText.reserve(written + InputText.size() + kSlack);
  // The pending code is kept as its slot and its length; the slot means
  // nothing once the code is longer than any the table holds.
  std::size_t slot = 0;
  std::size_t length = 0;
  try {
    std::size_t position = 0;
    while (position < InputText.size()) {
      const std::size_t blockEnd = std::min(InputText.size(), position + kBlock);
      OutputText.resize(written + (blockEnd - position) + kSlack);
      char16_t* const output = OutputText.data();
      while (position < blockEnd) {
        // "-", "." and "/" are consecutive code points.
        const auto sign = static_cast<std::size_t>(InputText[position] - u'-');
        if (sign < 2) {
          slot = 2 * slot + 2 - sign;
          ++length;
          ++position;
        } else if (sign == 2) {
          const Lookup::Text& text = lookup.At(slot, length);
          std::memcpy(output + written, text.padded.data(), sizeof text.padded);
          written += text.length;
          slot = 0;
          length = 0;
          ++position;
          showOutput(std::u16string_view(output, written));
        } else if (InputText[position] == u'\r' && position + 1 < InputText.size() &&
                   InputText[position + 1] == u'\n') {
          output[written] = u'\r';
          output[written + 1] = u'\n';
          written += 2;
          position += 2;
        } else {
          OutputText.resize(written);
          return;
        }
      }
    }
  } catch (...) {
    OutputText.resize(written);
    throw;
  }
  OutputText.resize(written);
}

}  // namespace morse
