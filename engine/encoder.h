#pragma once

#include <array>
#include <concepts>
#include <cstddef>
#include <string>
#include <string_view>

#include "engine/encoder_table.h"

namespace morse {

namespace detail {

consteval std::size_t EncoderLookupSize() {
  std::size_t size = 0;
  for (const EncoderEntry& entry : kEncoderTable) {
    if (entry.character >= size) {
      size = std::size_t{entry.character} + 1;
    }
  }
  return size;
}

// What each character value appends, empty for the untranslatable ones: one
// load per character instead of a search through the table.
inline constexpr auto kAppendedByCharacter = [] {
  std::array<std::u16string_view, EncoderLookupSize()> appended{};
  for (const EncoderEntry& entry : kEncoderTable) {
    appended[entry.character] = entry.appended;
  }
  return appended;
}();

// One translated unit of the input: a table character, the digraph "ch" or a
// CR LF pair. `length` is the number of input characters it uses, 0 when the
// input at that position cannot be translated (the encoder stops there).
struct EncodedUnit {
  std::u16string_view appended;
  std::size_t length;
};

inline EncodedUnit UnitAt(std::u16string_view input, std::size_t position) noexcept {
  const char16_t current = input[position];
  const bool hasNext = position + 1 < input.size();
  if (current == u'c' && hasNext && input[position + 1] == u'h') {
    return {kDigraphAppended, 2};
  }
  if (current < kAppendedByCharacter.size() && !kAppendedByCharacter[current].empty()) {
    return {kAppendedByCharacter[current], 1};
  }
  if (current == u'\r' && hasNext && input[position + 1] == u'\n') {
    return {u"\r\n", 2};
  }
  return {{}, 0};
}

}  // namespace detail

// The number of characters EncodeText appends for `InputText`.
std::size_t EncodedLength(std::u16string_view InputText) noexcept;

// Turns plain text into Morse text: appends to `OutputText` the code of every
// character, each closed by "/", a "/" for a space, "----/" for a lower-case
// "ch", and copies CR LF pairs unchanged. Stops silently at the end of the
// input or at the first character it cannot translate, keeping what it has
// appended. After every translated unit it calls `showOutput` with a view of
// the whole `OutputText`; the view is valid only during that call.
// Characters are UTF-16 code units, so a surrogate, a lone CR or LF, a
// no-break space or a combining mark is untranslatable. Exceptions from
// `showOutput` or from growing `OutputText` pass through, with `OutputText`
// holding the output up to the last completed unit.
template <typename Receiver>
requires std::invocable<Receiver&, std::u16string_view>
void EncodeText(std::u16string_view InputText, std::u16string& OutputText, Receiver&& showOutput) {
  // One exact allocation up front: growing by doubling would copy the output
  // about twice over.
  OutputText.reserve(OutputText.size() + EncodedLength(InputText));
  for (std::size_t position = 0; position < InputText.size();) {
    const detail::EncodedUnit unit = detail::UnitAt(InputText, position);
    if (unit.length == 0) {
      return;
    }
    OutputText.append(unit.appended);
    position += unit.length;
    showOutput(std::u16string_view{OutputText});
  }
}

}  // namespace morse
