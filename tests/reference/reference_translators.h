#pragma once

// Plain translators written straight from the rules of the Morse text, slow
// and obvious, to hold the engine's fast ones against: positions count from 1
// as the rules do, and every character is decided on its own. Standard
// library only, so that the fuzz targets and the engine tests can both use
// them.
//
// The code table and the encoder's characters are written out here again on
// purpose, as test data independent of the engine's alphabet: a mistake in
// the engine's rows must show as a difference, not be copied into the
// expected translations.

#include <algorithm>
#include <array>
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace reference {

// A translation as seen from outside: the final output and, for every
// ShowOutput notification in order, the length of the output it carried. The
// notifications carry prefixes of one growing output, so their lengths say
// everything about them without a quadratic copy of each.
struct Translation {
  std::u16string output;
  std::vector<std::size_t> shown;
  // Whether each notification carried a prefix of the final output, checked
  // in linear time (see Record); always so for the translators here.
  bool showsPrefixes = true;

  friend bool operator==(const Translation&, const Translation&) = default;
};

namespace detail {

struct Row {
  std::u16string_view text;
  std::u16string_view code;
};

// The code table: 47 rows of (text, code), in row order.
inline constexpr std::array<Row, 47> kCodeTable{{
    {u" ", u""},       {u"a", u".-"},    {u"b", u"-..."},   {u"c", u"-.-."},   {u"d", u"-.."},
    {u"e", u"."},      {u"f", u"..-."},  {u"g", u"--."},    {u"h", u"...."},   {u"ch", u"----"},
    {u"i", u".."},     {u"j", u".---"},  {u"k", u"-.-"},    {u"l", u".-.."},   {u"m", u"--"},
    {u"n", u"-."},     {u"o", u"---"},   {u"p", u".--."},   {u"q", u"--.-"},   {u"r", u".-."},
    {u"s", u"..."},    {u"t", u"-"},     {u"u", u"..-"},    {u"v", u"...-"},   {u"w", u".--"},
    {u"x", u"-..-"},   {u"y", u"-.--"},  {u"z", u"--.."},   {u"1", u".----"},  {u"2", u"..---"},
    {u"3", u"...--"},  {u"4", u"....-"}, {u"5", u"....."},  {u"6", u"-...."},  {u"7", u"--..."},
    {u"8", u"---.."},  {u"9", u"----."}, {u"0", u"-----"},  {u".", u"......"}, {u",", u"--..--"},
    {u"?", u"..--.."}, {u"=", u"-...-"}, {u"-", u"-....-"}, {u":", u"---..."}, {u";", u"-.-.-."},
    {u"/", u"-..-."},  {u"!", u"--..-"},
}};

inline std::u16string_view CodeOfRow(int row) {
  return kCodeTable[static_cast<std::size_t>(row - 1)].code;
}

// The text of the first row whose code equals `code`. The rows are walked
// once, from row 1 to 47, into an index in which the first row with a code
// keeps it.
inline std::optional<std::u16string_view> TextForCode(std::u16string_view code) {
  static const std::map<std::u16string_view, std::u16string_view> textOfCode = [] {
    std::map<std::u16string_view, std::u16string_view> index;
    for (int row = 1; row <= 47; ++row) {
      const Row& r = kCodeTable[static_cast<std::size_t>(row - 1)];
      index.emplace(r.code, r.text);
    }
    return index;
  }();
  const auto found = textOfCode.find(code);
  if (found == textOfCode.end()) {
    return std::nullopt;
  }
  return found->second;
}

// The encoder's characters, by the row whose code each sends. The lower-case
// "c" is decided by the encoder itself, as it may begin the digraph.
struct CharactersOfRow {
  int row;
  std::u16string_view characters;
};
inline constexpr std::array<CharactersOfRow, 46> kEncoderTable{{
    {1, u" "},
    {2, u"aA\u00E1\u00C1"},
    {3, u"bB"},
    {4, u"C\u010D\u010C"},
    {5, u"dD\u010F\u010E"},
    {6, u"eE\u00E9\u00C9\u011B\u011A"},
    {7, u"fF"},
    {8, u"gG"},
    {9, u"hH"},
    {11, u"iI\u00ED\u00CD"},
    {12, u"jJ"},
    {13, u"kK"},
    {14, u"lL"},
    {15, u"mM"},
    {16, u"nN\u0148\u0147"},
    {17, u"oO\u00F3\u00D3"},
    {18, u"pP"},
    {19, u"qQ"},
    {20, u"rR\u0159\u0158"},
    {21, u"sS\u0161\u0160"},
    {22, u"tT\u0165\u0164"},
    {23, u"uU\u00FA\u00DA\u016F\u016E"},
    {24, u"vV"},
    {25, u"wW"},
    {26, u"xX"},
    {27, u"yY\u00FD\u00DD"},
    {28, u"zZ\u017E\u017D"},
    {29, u"1"},
    {30, u"2"},
    {31, u"3"},
    {32, u"4"},
    {33, u"5"},
    {34, u"6"},
    {35, u"7"},
    {36, u"8"},
    {37, u"9"},
    {38, u"0"},
    {39, u"."},
    {40, u","},
    {41, u"?"},
    {42, u"="},
    {43, u"-"},
    {44, u":"},
    {45, u";"},
    {46, u"/"},
    {47, u"!"},
}};

static_assert([] {
  std::size_t characters = 1;  // the lower-case "c"
  for (const CharactersOfRow& entry : kEncoderTable) {
    characters += entry.characters.size();
  }
  return characters == 102;
}());

// The row whose code `character` sends, from an index of the table above:
// every character it names lies below U+0180.
inline std::optional<int> RowSentFor(char16_t character) {
  static const std::array<int, 0x180> rowOf = [] {
    std::array<int, 0x180> index{};
    for (const CharactersOfRow& entry : kEncoderTable) {
      for (const char16_t c : entry.characters) {
        index.at(c) = entry.row;
      }
    }
    return index;
  }();
  if (character >= rowOf.size() || rowOf[character] == 0) {
    return std::nullopt;
  }
  return rowOf[character];
}

// The text of the row that `character` sends; the character itself when it
// sends none.
inline char16_t BaseOf(char16_t character) {
  const std::optional<int> row = character == u'c' ? 4 : RowSentFor(character);
  return row ? kCodeTable[static_cast<std::size_t>(*row - 1)].text[0] : character;
}

// The character at `position`, counted from 1; none past the end.
inline std::optional<char16_t> CharacterAt(std::u16string_view text, std::size_t position) {
  if (position >= 1 && position <= text.size()) {
    return text[position - 1];
  }
  return std::nullopt;
}

inline bool LineBreakAt(std::u16string_view text, std::size_t position) {
  return CharacterAt(text, position) == u'\r' && CharacterAt(text, position + 1) == u'\n';
}

}  // namespace detail

// Every character the encoder accepts: the lower-case "c" and the characters
// of the encoder's table.
inline constexpr auto kAccepted = [] {
  std::array<char16_t, 102> accepted{};
  std::size_t next = 0;
  accepted[next++] = u'c';
  for (const detail::CharactersOfRow& entry : detail::kEncoderTable) {
    for (const char16_t character : entry.characters) {
      accepted[next++] = character;
    }
  }
  return accepted;
}();

// What decoding the Morse of `text` gives back, for text made only of accepted
// characters and CR LF pairs: every letter as its lower-case base letter, any
// other character as itself.
inline std::u16string LowerBase(std::u16string_view text) {
  std::u16string back;
  back.reserve(text.size());
  for (const char16_t character : text) {
    back += detail::BaseOf(character);
  }
  return back;
}

// Text to Morse text.
inline Translation EncodeText(std::u16string_view InputText) {
  using namespace detail;
  Translation t;
  std::size_t Position = 1;
  for (;;) {
    const std::optional<char16_t> current = CharacterAt(InputText, Position);
    if (current == u' ') {
      t.output += u"/";
    } else if (current == u'c') {
      if (CharacterAt(InputText, Position + 1) == u'h') {
        t.output += CodeOfRow(10);
        t.output += u"/";
        Position += 1;
      } else {
        t.output += CodeOfRow(4);
        t.output += u"/";
      }
    } else if (const auto row = current ? RowSentFor(*current) : std::nullopt) {
      t.output += CodeOfRow(*row);
      t.output += u"/";
    } else if (LineBreakAt(InputText, Position)) {
      t.output += u"\r\n";
      Position += 1;
    } else {
      return t;
    }
    Position += 1;
    t.shown.push_back(t.output.size());
  }
}

// Morse text to text.
inline Translation DecodeMorse(std::u16string_view InputText) {
  using namespace detail;
  Translation t;
  std::size_t Position = 1;
  for (;;) {
    std::u16string PendingCode;
    for (;;) {
      const std::optional<char16_t> current = CharacterAt(InputText, Position);
      if (current == u'-' || current == u'.') {
        PendingCode += *current;
        Position += 1;
      } else if (current == u'/') {
        if (const auto text = TextForCode(PendingCode)) {
          t.output += *text;
        }
        Position += 1;
        t.shown.push_back(t.output.size());
        break;
      } else if (LineBreakAt(InputText, Position)) {
        t.output += u"\r\n";
        Position += 2;
      } else {
        return t;
      }
    }
  }
}

// Runs a translator of the engine, `translate(OutputText, showOutput)`, with
// an empty accumulator and records what it did in the same form. Each
// notification's text beyond the one before is kept; the whole text of a
// notification is compared with what came before at every power of two, so
// that the record stays linear in the output.
template <typename Translate>
Translation Record(Translate&& translate) {
  Translation t;
  std::u16string added;
  translate(t.output, [&](std::u16string_view seen) {
    if (seen.size() < added.size()) {
      t.showsPrefixes = false;
      added.resize(seen.size());
    } else {
      added += seen.substr(added.size());
    }
    t.shown.push_back(seen.size());
    const std::size_t count = t.shown.size();
    if ((count & (count - 1)) == 0 && seen != added) {
      t.showsPrefixes = false;
    }
  });
  if (std::u16string_view(t.output).substr(0, added.size()) != added) {
    t.showsPrefixes = false;
  }
  return t;
}

// Where `got` first departs from `expected`, in words; empty when they agree.
// Short enough to print for outputs of any length.
inline std::string FirstDifference(const Translation& got, const Translation& expected) {
  if (!got.showsPrefixes) {
    return "a notification did not carry a prefix of the final output";
  }
  const auto at = [](std::size_t i) { return std::to_string(i); };
  const std::size_t shown = std::min(got.shown.size(), expected.shown.size());
  for (std::size_t i = 0; i < shown; ++i) {
    if (got.shown[i] != expected.shown[i]) {
      return "notification " + at(i + 1) + " carried " + at(got.shown[i]) + " characters, not " +
             at(expected.shown[i]);
    }
  }
  if (got.shown.size() != expected.shown.size()) {
    return at(got.shown.size()) + " notifications, not " + at(expected.shown.size());
  }
  const auto [a, b] = std::mismatch(got.output.begin(), got.output.end(), expected.output.begin(),
                                    expected.output.end());
  if (a != got.output.end() || b != expected.output.end()) {
    return "the output of " + at(got.output.size()) + " characters differs from the expected " +
           at(expected.output.size()) + " at character " +
           at(static_cast<std::size_t>(a - got.output.begin()) + 1);
  }
  return {};
}

}  // namespace reference
