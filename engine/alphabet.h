#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace engine {

// One row of the program's Morse alphabet: its plain text, its code, and the
// other characters the encoder sends with that code (the capital, and the
// Czech letters with diacritics with their capitals).
struct AlphabetRow {
  std::u16string_view text;
  std::u16string_view code;
  std::u16string_view alsoSent;
};

// The alphabet, row 1 first. Everything else that knows a code, a text or a
// character the encoder accepts is derived from these rows: the code table's
// cells, the lookup of a code, the encoder's characters and the digraph.
// clang-format off
inline constexpr std::array<AlphabetRow, 47> kAlphabet{{
    {u" ", u"", u""},
    {u"a", u".-", u"A\u00E1\u00C1"},
    {u"b", u"-...", u"B"},
    {u"c", u"-.-.", u"C\u010D\u010C"},
    {u"d", u"-..", u"D\u010F\u010E"},
    {u"e", u".", u"E\u00E9\u00C9\u011B\u011A"},
    {u"f", u"..-.", u"F"},
    {u"g", u"--.", u"G"},
    {u"h", u"....", u"H"},
    {u"ch", u"----", u""},
    {u"i", u"..", u"I\u00ED\u00CD"},
    {u"j", u".---", u"J"},
    {u"k", u"-.-", u"K"},
    {u"l", u".-..", u"L"},
    {u"m", u"--", u"M"},
    {u"n", u"-.", u"N\u0148\u0147"},
    {u"o", u"---", u"O\u00F3\u00D3"},
    {u"p", u".--.", u"P"},
    {u"q", u"--.-", u"Q"},
    {u"r", u".-.", u"R\u0159\u0158"},
    {u"s", u"...", u"S\u0161\u0160"},
    {u"t", u"-", u"T\u0165\u0164"},
    {u"u", u"..-", u"U\u00FA\u00DA\u016F\u016E"},
    {u"v", u"...-", u"V"},
    {u"w", u".--", u"W"},
    {u"x", u"-..-", u"X"},
    {u"y", u"-.--", u"Y\u00FD\u00DD"},
    {u"z", u"--..", u"Z\u017E\u017D"},
    {u"1", u".----", u""},
    {u"2", u"..---", u""},
    {u"3", u"...--", u""},
    {u"4", u"....-", u""},
    {u"5", u".....", u""},
    {u"6", u"-....", u""},
    {u"7", u"--...", u""},
    {u"8", u"---..", u""},
    {u"9", u"----.", u""},
    {u"0", u"-----", u""},
    {u".", u"......", u""},
    {u",", u"--..--", u""},
    {u"?", u"..--..", u""},
    {u"=", u"-...-", u""},
    {u"-", u"-....-", u""},
    {u":", u"---...", u""},
    {u";", u"-.-.-.", u""},
    {u"/", u"-..-.", u""},
    {u"!", u"--..-", u""},
}};
// clang-format on

// The row (from 1) of the one text that is two letters, "ch".
inline constexpr int kDigraphRow = [] {
  for (std::size_t row = 0; row < kAlphabet.size(); ++row) {
    if (kAlphabet[row].text.size() == 2) {
      return static_cast<int>(row + 1);
    }
  }
  return 0;
}();
static_assert(kAlphabet[kDigraphRow - 1].text == u"ch");

// The longest code and the longest text of any row.
inline constexpr std::size_t kLongestCode = [] {
  std::size_t longest = 0;
  for (const AlphabetRow& row : kAlphabet) {
    longest = row.code.size() > longest ? row.code.size() : longest;
  }
  return longest;
}();
inline constexpr std::size_t kLongestText = [] {
  std::size_t longest = 0;
  for (const AlphabetRow& row : kAlphabet) {
    longest = row.text.size() > longest ? row.text.size() : longest;
  }
  return longest;
}();

// Every code of "." and "-" up to kLongestCode signs long has a slot of its
// own: "" is 0, "." 1, "-" 2, ".." 3, ".-" 4 ... A code's slot is found
// sign by sign from the empty code's.
inline constexpr std::size_t kCodeSlots = (std::size_t{1} << (kLongestCode + 1)) - 1;

// The slot of the code at `slot` followed by `sign`, "." or "-". The two are
// consecutive characters, so the decoder's loop, which has just subtracted
// "-" from the character to tell it from "/", gets this for no more work.
constexpr std::size_t SlotAfter(std::size_t slot, char16_t sign) noexcept {
  static_assert(u'.' == u'-' + 1);
  return 2 * slot + 2 - static_cast<std::size_t>(sign - u'-');
}

// The slot of `code`, or kCodeSlots when it is not a code of "." and "-" or is
// longer than any row's.
constexpr std::size_t SlotOf(std::u16string_view code) noexcept {
  if (code.size() > kLongestCode) {
    return kCodeSlots;
  }
  std::size_t slot = 0;
  for (const char16_t sign : code) {
    if (sign != u'.' && sign != u'-') {
      return kCodeSlots;
    }
    slot = SlotAfter(slot, sign);
  }
  return slot;
}

}  // namespace engine
