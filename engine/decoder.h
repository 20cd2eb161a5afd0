#pragma once

#include <algorithm>
#include <array>
#include <concepts>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

#include "engine/code_table.h"
#include "engine/sign_chunks.h"
#include "engine/text_part.h"

namespace engine {

namespace detail {

// The answer of CodeTable::TextForSlot for every slot, and one more slot,
// empty, for every code longer than any row's, which matches no row whatever
// its signs. Built once per translation, so that the hot loop looks a code up
// with one load and writes its text with one fixed-size copy.
class CodeLookup {
 public:
  struct Text {
    std::array<char16_t, kLongestText> padded;
    std::size_t length;
  };

  explicit CodeLookup(const CodeTable& table);

  // The text for the code of `length` signs at `slot`, empty when no row holds it.
  const Text& At(std::size_t slot, std::size_t length) const {
    return texts_[length <= kLongestCode ? slot : kCodeSlots];
  }

  // The same texts in the order the fast loop finds them (see TextsBySigns).
  const TextsBySigns& BySigns() const { return bySigns_; }

 private:
  std::array<Text, kCodeSlots + 1> texts_{};
  TextsBySigns bySigns_{};
};

// The input characters whose room the decoder claims at a time.
inline constexpr std::size_t kDecodeBlock = 4096;

// The room past a block's own characters that the fast loop claims: the text
// of a code begun before the block, a line break that ends past it, and one
// text's padding.
inline constexpr std::size_t kFastDecodeSlack = 4 * kLongestText;

}  // namespace detail

// Decodes a Morse text given in parts, exactly as DecodeMorse decodes the
// whole text: the code gathered at the end of one part goes on gathering in
// the next. One decoder per text; `table` must have been filled.
class MorseDecoder {
 public:
  explicit MorseDecoder(const CodeTable& table) : lookup_(table) {}

  // Decodes the next part of the text into `OutputText`, notifying
  // `showOutput` as DecodeMorse does. Unless the part is the `last` one, a
  // final carriage return is left unread: only the character after it tells
  // a line break from a stop. The `last` part drops a code no "/" has closed.
  template <typename Receiver>
  requires std::invocable<Receiver&, std::u16string_view> PartRead DecodePart(
      std::u16string_view part, std::u16string& OutputText, bool last, Receiver&& showOutput);

  // The same without notifications, for a caller that ignores them: the same
  // output, read and state for the next part, made a chunk of characters at a
  // time by `loop` (the fastest this processor has, unless a test picks one)
  // wherever a chunk holds only signs and "/", and sign by sign elsewhere.
  PartRead DecodePart(std::u16string_view part, std::u16string& OutputText, bool last,
                      detail::ChunkLoop loop = detail::ChosenChunkLoop());

 private:
  detail::CodeLookup lookup_;
  // The pending code, kept as its slot and its length; the slot means
  // nothing once the code is longer than any the table holds.
  std::size_t slot_ = 0;
  std::size_t length_ = 0;
};

template <typename Receiver>
requires std::invocable<Receiver&, std::u16string_view> PartRead MorseDecoder::DecodePart(
    std::u16string_view part, std::u16string& OutputText, bool last, Receiver&& showOutput) {
  using Lookup = detail::CodeLookup;
  // Without its final carriage return the rest of the part decodes as it
  // would in the whole text: a character looks at the one after it only for a
  // line feed, and the carriage return left unread is none.
  if (!last && !part.empty() && part.back() == u'\r') {
    part.remove_suffix(1);
  }
  // The output is never longer than the input (the longest text, "ch", needs
  // the five characters "----/"), and a block's output never exceeds its own
  // characters plus the text of a code begun before it. The room is claimed a
  // block at a time, as the encoder does.
  constexpr std::size_t kBlock = detail::kDecodeBlock;
  constexpr std::size_t kSlack = 2 * kLongestText;
  std::size_t written = OutputText.size();
  OutputText.reserve(written + part.size() + kSlack);
  std::size_t slot = slot_;
  std::size_t length = length_;
  std::size_t position = 0;
  bool stopped = false;
  try {
    while (position < part.size() && !stopped) {
      const std::size_t blockEnd = std::min(part.size(), position + kBlock);
      OutputText.resize(written + (blockEnd - position) + kSlack);
      char16_t* const output = OutputText.data();
      while (position < blockEnd) {
        // "-", "." and "/" are consecutive code points.
        const auto sign = static_cast<std::size_t>(part[position] - u'-');
        if (sign < 2) {
          slot = SlotAfter(slot, part[position]);
          ++length;
          ++position;
        } else if (sign == 2) {
          const Lookup::Text& text = lookup_.At(slot, length);
          std::memcpy(output + written, text.padded.data(), sizeof text.padded);
          written += text.length;
          slot = 0;
          length = 0;
          ++position;
          showOutput(std::u16string_view(output, written));
        } else if (part[position] == u'\r' && position + 1 < part.size() &&
                   part[position + 1] == u'\n') {
          output[written] = u'\r';
          output[written + 1] = u'\n';
          written += 2;
          position += 2;
        } else {
          stopped = true;
          break;
        }
      }
    }
  } catch (...) {
    OutputText.resize(written);
    slot_ = slot;
    length_ = length;
    throw;
  }
  OutputText.resize(written);
  const bool ended = stopped || last;
  slot_ = ended ? 0 : slot;
  length_ = ended ? 0 : length;
  return {position, stopped};
}

// Decodes a Morse text handed over in pieces that may end anywhere, inside a
// code or between the CR and the LF of a line break, exactly as DecodeMorse
// decodes the whole text, through the fast loop and without notifications:
// for a caller whose pieces are gone once decoded, so that nothing left
// unread could be handed again. A carriage return that ends a piece waits
// here for the character after it. One decoder per text.
class MorsePieceDecoder {
 public:
  explicit MorsePieceDecoder(const CodeTable& table) : decoder_(table) {}

  // Decodes the next piece into `OutputText`. `toCome`, about the characters
  // of the text after this piece, lets the room for the whole output be
  // claimed at once instead of growing, and moving, piece by piece. Returns
  // false once the text has stopped at a character it cannot translate: the
  // rest of the text is not needed, and further pieces are not read.
  bool Decode(std::u16string_view piece, std::size_t toCome, std::u16string& OutputText);

  // The characters of the text translated so far; once the last piece is
  // decoded, what DecodeMorse returns for the whole text. A code no "/" has
  // closed, as there, adds nothing to the output.
  std::size_t Read() const { return read_; }

 private:
  MorseDecoder decoder_;
  std::size_t read_ = 0;
  bool pendingReturn_ = false;
  bool stopped_ = false;
};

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
//
// Returns the characters of `InputText` it translated: all of them, or the
// position of the character it stopped at.
template <typename Receiver>
requires std::invocable<Receiver&, std::u16string_view> std::size_t DecodeMorse(
    const CodeTable& table, std::u16string_view InputText, std::u16string& OutputText,
    Receiver&& showOutput) {
  MorseDecoder decoder(table);
  return decoder.DecodePart(InputText, OutputText, true, showOutput).read;
}

// DecodeMorse without notifications: the same output and return, through the
// fast loop of MorseDecoder::DecodePart. When memory runs out, `OutputText`
// holds the output made so far.
std::size_t DecodeMorse(const CodeTable& table, std::u16string_view InputText,
                        std::u16string& OutputText);

}  // namespace engine
