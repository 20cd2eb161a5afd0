#pragma once

#include <algorithm>
#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "engine/encoder_table.h"
#include "engine/text_part.h"

namespace engine {

namespace detail {

// What one translated unit appends, padded so that a single fixed-size copy
// writes it: the hot loop then has no copy of variable length.
struct SentText {
  std::array<char16_t, 8> padded;
  std::size_t length;
};

// Units are numbered by the CodeTable row whose code they send (the digraph
// "ch" is its own row); the CR LF pair comes after the last row.
inline constexpr std::size_t kLineBreakUnit = kAlphabet.size() + 1;
inline constexpr auto kDigraphUnit = static_cast<std::size_t>(kDigraphRow);
inline constexpr char16_t kDigraphFirst = kAlphabet[kDigraphRow - 1].text[0];
inline constexpr char16_t kDigraphSecond = kAlphabet[kDigraphRow - 1].text[1];

// Each row's code closed by "/", and the CR LF pair.
inline constexpr auto kSentByUnit = [] {
  std::array<SentText, kLineBreakUnit + 1> sent{};
  for (std::size_t row = 0; row < kAlphabet.size(); ++row) {
    SentText& unit = sent[row + 1];
    const std::u16string_view code = kAlphabet[row].code;
    for (std::size_t i = 0; i < code.size(); ++i) {
      unit.padded[i] = code[i];
    }
    unit.padded[code.size()] = u'/';
    unit.length = code.size() + 1;
  }
  sent[kLineBreakUnit] = {{u'\r', u'\n'}, 2};
  return sent;
}();

consteval std::size_t UnitLookupSize() {
  std::size_t size = 0;
  for (const EncoderEntry& entry : kEncoderTable) {
    if (entry.character >= size) {
      size = std::size_t{entry.character} + 1;
    }
  }
  return size;
}

// The unit of each character value, 0 for the untranslatable ones.
inline constexpr auto kUnitOfCharacter = [] {
  std::array<std::uint8_t, UnitLookupSize()> unit{};
  for (const EncoderEntry& entry : kEncoderTable) {
    unit[entry.character] = static_cast<std::uint8_t>(entry.row);
  }
  return unit;
}();

// The unit at `position` of `input` and how many characters it uses; 0
// characters when the encoder stops there.
struct UnitRead {
  std::size_t unit;
  std::size_t length;
};

inline UnitRead UnitAt(std::u16string_view input, std::size_t position) noexcept {
  const char16_t current = input[position];
  const bool hasNext = position + 1 < input.size();
  if (current == kDigraphFirst && hasNext && input[position + 1] == kDigraphSecond) {
    return {kDigraphUnit, 2};
  }
  if (current < kUnitOfCharacter.size() && kUnitOfCharacter[current] != 0) {
    return {kUnitOfCharacter[current], 1};
  }
  if (current == u'\r' && hasNext && input[position + 1] == u'\n') {
    return {kLineBreakUnit, 2};
  }
  return {0, 0};
}

// The output characters of room the encoder claims at a time.
inline constexpr std::size_t kEncodeClaim = 16384;

// The most characters one input character makes the encoder append ("."
// appends "....../"), so the output is never longer than this many times the
// input; the digraph and the line break append less per character they use.
inline constexpr std::size_t kLongestSentPerCharacter = kLongestCode + 1;
static_assert(kLongestSentPerCharacter <= std::tuple_size_v<decltype(SentText::padded)>);

// From this many input characters EncodeText without notifications cuts its
// input into parts of at least kEncodePartLeast characters, up to
// kEncodeMostParts and the threads the machine runs at once, and encodes them
// on as many threads. Below it, waking the threads costs about what they save.
inline constexpr std::size_t kEncodeSplitFrom = std::size_t{1} << 19;
inline constexpr std::size_t kEncodePartLeast = std::size_t{1} << 16;
inline constexpr std::size_t kEncodeMostParts = 8;

// EncodeText without notifications, its input cut into `parts` near equal
// parts (moved past a "ch" or CR LF they would split), encoded in two passes
// on the engine's threads (PartThreads), or on the calling thread alone while
// they encode another text: the first pass measures each part's output and
// finds where it stops, the output's room is then claimed at once, and the
// second writes each part's output into its place.
std::size_t EncodeTextInParts(std::u16string_view InputText, std::u16string& OutputText,
                              std::size_t parts);

}  // namespace detail

// Turns plain text into Morse text: appends to `OutputText` the code of every
// character, each closed by "/", a "/" for a space, "----/" for a lower-case
// "ch", and copies CR LF pairs unchanged. Stops silently at the end of the
// input or at the first character it cannot translate, keeping what it has
// appended. Characters are UTF-16 code units, so a surrogate, a lone CR or
// LF, a no-break space or a combining mark is untranslatable. `InputText`
// must not view `OutputText`, which may move as it grows.
//
// After every translated unit it calls `showOutput` with a view of the whole
// output so far, valid only during that call. Read the output from that view:
// while the encoder works, `OutputText` itself may be longer, holding the room
// it writes into. On return, and when `showOutput` throws, `OutputText` holds
// exactly the output up to the last completed unit; its capacity is then
// enough for seven characters per input character.
//
// Returns the characters of `InputText` it translated: all of them, or the
// position of the character it stopped at.
template <typename Receiver>
requires std::invocable<Receiver&, std::u16string_view> std::size_t EncodeText(
    std::u16string_view InputText, std::u16string& OutputText, Receiver&& showOutput) {
  constexpr std::size_t kSlack = std::tuple_size_v<decltype(detail::SentText::padded)>;
  // One allocation big enough for the whole output, reserved but not touched,
  // so its pages cost only as they fill: no regrowth copies. Room in it is
  // claimed (and zero-filled by resize) a little at a time, just before it is
  // written, while it is in the cache.
  const std::size_t bound =
      OutputText.size() + InputText.size() * detail::kLongestSentPerCharacter + kSlack;
  OutputText.reserve(bound);
  std::size_t written = OutputText.size();
  std::size_t room = written;
  char16_t* output = OutputText.data();
  std::size_t position = 0;
  try {
    while (position < InputText.size()) {
      // Near the end the bound itself leaves room for every unit.
      if (written + kSlack > room && room < bound) {
        room = std::min(bound, written + detail::kEncodeClaim);
        OutputText.resize(room);
        output = OutputText.data();
      }
      const detail::UnitRead read = detail::UnitAt(InputText, position);
      if (read.length == 0) {
        break;
      }
      const detail::SentText& sent = detail::kSentByUnit[read.unit];
      std::memcpy(output + written, sent.padded.data(), sizeof sent.padded);
      written += sent.length;
      position += read.length;
      showOutput(std::u16string_view(output, written));
    }
  } catch (...) {
    OutputText.resize(written);
    throw;
  }
  OutputText.resize(written);
  return position;
}

// EncodeText without notifications, for a caller that ignores them: the same
// output, return and capacity, made by a loop that decides each character
// from it and its neighbours alone, so no character waits on the one before;
// a long input is cut into parts encoded on several threads
// (detail::EncodeTextInParts). When memory runs out, `OutputText` holds the
// output made so far.
std::size_t EncodeText(std::u16string_view InputText, std::u16string& OutputText);

// Encodes one part of a longer text exactly as EncodeText encodes the whole
// text, part after part. Unless the part is the `last` one, a final "c" or
// carriage return is left unread: the character after it decides whether it
// begins "ch" or a line break.
template <typename Receiver>
requires std::invocable<Receiver&, std::u16string_view> PartRead EncodeTextPart(
    std::u16string_view part, std::u16string& OutputText, bool last, Receiver&& showOutput) {
  // Without its last character the rest of the part encodes as it would in
  // the whole text: a unit looks at the character after it only for an "h"
  // or a line feed, and the character left unread is neither.
  if (!last && !part.empty() && (part.back() == detail::kDigraphFirst || part.back() == u'\r')) {
    part.remove_suffix(1);
  }
  const std::size_t read = EncodeText(part, OutputText, showOutput);
  return {read, read < part.size()};
}

// EncodeTextPart without notifications, through the loop of the EncodeText
// that takes none.
PartRead EncodeTextPart(std::u16string_view part, std::u16string& OutputText, bool last);

}  // namespace engine
