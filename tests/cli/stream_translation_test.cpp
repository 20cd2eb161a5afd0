#include "cli/stream_translation.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "cli/byte_translation.h"
#include "cli/stop_message.h"
#include "engine/decoder.h"
#include "engine/encoder.h"
#include "tests/reference/reference_translators.h"

namespace {

using cli::Direction;

// The output and the stop message ("" when it ran to the end) of a
// translation given its input in blocks of the sizes `nextSize` gives.
struct Result {
  std::string output;
  std::string stop;
  bool operator==(const Result&) const = default;
};

void PrintTo(const Result& result, std::ostream* out) {
  *out << ::testing::PrintToString(result.output) << " / " << result.stop;
}

// The plain translation through the engine's text, and the one the program
// runs, straight from bytes to bytes, which must give the same results.
enum class Translator { kPlain, kBytes };
constexpr Translator kTranslators[] = {Translator::kPlain, Translator::kBytes};

template <typename NextSize>
Result InBlocks(Translator translator, Direction direction, std::string_view input,
                NextSize nextSize) {
  Result result;
  const engine::CodeTable& table = engine::FilledCodeTable();
  std::optional<cli::Stop> stop;
  if (translator == Translator::kPlain) {
    cli::StreamTranslation translation(direction, table);
    bool going = true;
    while (going && !input.empty()) {
      const std::size_t size = std::min(input.size(), nextSize());
      going = translation.Translate(input.substr(0, size), result.output);
      input.remove_prefix(size);
    }
    if (going) {
      going = translation.Finish(result.output);
    }
    EXPECT_EQ(going, !translation.stop());
    stop = translation.stop();
  } else {
    cli::ByteTranslation translation(direction, table);
    while (!translation.stop() && !input.empty()) {
      const std::size_t size = std::min(input.size(), nextSize());
      result.output += translation.Translate(input.substr(0, size));
      input.remove_prefix(size);
    }
    if (!translation.stop()) {
      result.output += translation.Finish();
    }
    stop = translation.stop();
  }
  if (stop) {
    result.stop = cli::StopMessage(*stop, direction);
  }
  return result;
}

struct Case {
  Direction direction;
  std::string_view input;
  Result expected;
};

constexpr auto kEncode = Direction::kEncode;
constexpr auto kDecode = Direction::kDecode;

// Every case in blocks of every size from one byte to the whole input: the
// digraph, a CR LF, a code and a multi-byte character split at every place.
TEST(StreamTranslation, BlockBoundariesChangeNothing) {
  const Case cases[] = {
      {kEncode, "chata", {"----/.-/-/.-/", ""}},
      {kEncode, "cch ch", {"-.-./----//----/", ""}},
      {kEncode, "Ch c", {"-.-./....//-.-./", ""}},
      {kEncode, "a\r\nb\nc\r\n", {".-/\n-.../\n-.-./\n", ""}},
      {kEncode, "\xC4\x8D\xC3\xA1j k\xC5\xAF\xC5\x88", {"-.-./.-/.---//-.-/..-/-./", ""}},
      {kEncode,
       "\xF0\x9F\x98\x80",
       {"", "stopped at line 1, column 1: U+1F600 \"\xF0\x9F\x98\x80\" has no Morse code"}},
      {kEncode,
       "ab\nc\r",
       {".-/-.../\n-.-./",
        "stopped at line 2, column 2: U+000D (a carriage return without a line feed) has no Morse "
        "code"}},
      {kEncode,
       "a\r\rb",
       {".-/",
        "stopped at line 1, column 2: U+000D (a carriage return without a line feed) has no Morse "
        "code"}},
      {kEncode,
       "\xC5\xBE\n#c",
       {"--../\n", "stopped at line 2, column 1: U+0023 \"#\" has no Morse code"}},
      {kEncode,
       "\xC5\xBE\xC3\xA9\xC5\x82",
       {"--.././", "stopped at line 1, column 3: U+0142 \"\xC5\x82\" has no Morse code"}},
      {kEncode, "", {"", ""}},
      // A byte-order mark is skipped at the start only, and is not counted
      // as a column there; byte offsets still count its bytes.
      {kEncode,
       "\xEF\xBB\xBF"
       "ab",
       {".-/-.../", ""}},
      {kEncode, "\xEF\xBB\xBF", {"", ""}},
      {kEncode,
       "\xEF\xBB\xBF#",
       {"", "stopped at line 1, column 1: U+0023 \"#\" has no Morse code"}},
      {kEncode,
       "\xEF\xBB\xBF\xEF\xBB\xBF",
       {"", "stopped at line 1, column 1: U+FEFF has no Morse code"}},
      {kEncode, "a\xEF\xBB\xBF", {".-/", "stopped at line 1, column 2: U+FEFF has no Morse code"}},
      {kEncode,
       "\xEF\xBB\xBF"
       "a\xFF",
       {".-/", "stopped at line 1, column 2: invalid UTF-8 at byte offset 4 (0xFF)"}},
      {kDecode, "\xEF\xBB\xBF.-/", {"a", ""}},
      {kDecode, "----/.-/-/.-/", {"chata", ""}},
      {kDecode, ".-\r\n/-\n.-/", {"\na\nk", ""}},
      {kDecode, "-.-./-....-//", {"c- ", ""}},
      {kDecode,
       ".-/\n-.../x",
       {"a\nb", "stopped at line 2, column 6: U+0078 \"x\" is not Morse code"}},
      {kDecode, ".-/-...", {"a", ""}},
      {kDecode,
       ".-\r",
       {"",
        "stopped at line 1, column 3: U+000D (a carriage return without a line feed) is not Morse "
        "code"}},
      {kDecode,
       ".-/\xC4\x8D",
       {"a", "stopped at line 1, column 4: U+010D \"\xC4\x8D\" is not Morse code"}},
      {kDecode, ".-/ -.../", {"a", "stopped at line 1, column 4: U+0020 \" \" is not Morse code"}},
      // Text that stops being UTF-8 is translated up to there, as if it ended.
      {kEncode,
       "ab\xE2\x82x",
       {".-/-.../", "stopped at line 1, column 3: invalid UTF-8 at byte offset 2 (0xE2)"}},
      {kEncode,
       "\n\xC4\x8D"
       "c\xFF",
       {"\n-.-./-.-./", "stopped at line 2, column 3: invalid UTF-8 at byte offset 4 (0xFF)"}},
      {kEncode,
       "ch\x80h",
       {"----/", "stopped at line 1, column 3: invalid UTF-8 at byte offset 2 (0x80)"}},
      {kEncode, "a#\xFF", {".-/", "stopped at line 1, column 2: U+0023 \"#\" has no Morse code"}},
      {kEncode,
       "ab\xC4",
       {".-/-.../", "stopped at line 1, column 3: invalid UTF-8 at byte offset 2 (0xC4)"}},
      {kDecode,
       ".-/-..\xC0\x80/",
       {"a", "stopped at line 1, column 7: invalid UTF-8 at byte offset 6 (0xC0)"}},
  };
  for (const Translator translator : kTranslators) {
    for (const Case& c : cases) {
      SCOPED_TRACE(::testing::PrintToString(std::string(c.input)));
      for (std::size_t size = 1; size <= c.input.size() + 1; ++size) {
        SCOPED_TRACE(size);
        EXPECT_EQ(InBlocks(translator, c.direction, c.input, [size] { return size; }), c.expected);
      }
    }
  }
}

// A text built of pieces, with the engine's text, the line and column of each
// piece, and the bytes before the first piece that is not UTF-8.
struct Piece {
  std::string_view bytes;
  std::u16string_view engineText;
  bool lineBreak;
  bool wellFormed = true;
};

struct Text {
  std::string bytes;
  std::u16string engineText;
  std::vector<std::pair<std::uint64_t, std::uint64_t>> placeOfUnit;
  std::size_t wellFormedBytes = std::string::npos;
  std::pair<std::uint64_t, std::uint64_t> endOfWellFormed;
};

// The result of translating the whole text at once: the output of the plain
// reference translators, and the stop where the engine's whole-text
// translator read up to, placed by the pieces rather than by the streaming
// code.
Result WholeText(Direction direction, const Text& text) {
  const std::u16string_view engineText(text.engineText);
  std::u16string translated;
  const auto ignore = [](std::u16string_view) {};
  const std::size_t read =
      direction == kEncode
          ? engine::EncodeText(engineText, translated, ignore)
          : engine::DecodeMorse(engine::FilledCodeTable(), engineText, translated, ignore);
  const reference::Translation plain =
      direction == kEncode ? reference::EncodeText(engineText) : reference::DecodeMorse(engineText);
  Result result;
  for (const char16_t c : plain.output) {
    if (c != u'\r') {
      result.output += static_cast<char>(c);
    }
  }
  cli::Stop stop;
  if (read < engineText.size()) {
    stop.at = {text.placeOfUnit[read].first, text.placeOfUnit[read].second};
    stop.character = engineText[read] >= 0xD800 && engineText[read] < 0xDC00
                         ? 0x10000 + ((char32_t{engineText[read]} - 0xD800) << 10) +
                               (char32_t{engineText[read + 1]} - 0xDC00)
                         : char32_t{engineText[read]};
  } else if (text.wellFormedBytes != std::string::npos) {
    stop.at = {text.endOfWellFormed.first, text.endOfWellFormed.second};
    stop.badByteOffset = text.wellFormedBytes;
    stop.badByte = static_cast<std::uint8_t>(text.bytes[text.wellFormedBytes]);
  } else {
    return result;
  }
  result.stop = cli::StopMessage(stop, direction);
  return result;
}

// Mostly pieces that translate, and now and then one that stops the
// translation: a character it cannot translate, a lone CR or bad UTF-8.
Text RandomText(std::mt19937& random, const std::vector<Piece>& common,
                const std::vector<Piece>& rare, std::size_t longest = 40, int rarePerMille = 30) {
  Text text;
  std::uint64_t line = 1;
  std::uint64_t column = 1;
  const std::size_t length = std::uniform_int_distribution<std::size_t>(0, longest)(random);
  std::uniform_int_distribution<int> perMille(0, 999);
  for (std::size_t i = 0; i < length; ++i) {
    const std::vector<Piece>& from = perMille(random) < rarePerMille ? rare : common;
    const Piece& piece =
        from[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(random)];
    // A lone CR followed by a line feed is a CR LF, which has pieces of its own.
    if (!text.bytes.empty() && text.bytes.back() == '\r' && piece.bytes.front() == '\n') {
      continue;
    }
    if (!piece.wellFormed && text.wellFormedBytes == std::string::npos) {
      text.wellFormedBytes = text.bytes.size();
      text.endOfWellFormed = {line, column};
    }
    text.bytes += piece.bytes;
    if (text.wellFormedBytes != std::string::npos) {
      continue;
    }
    text.engineText += piece.engineText;
    text.placeOfUnit.resize(text.engineText.size(), {line, column});
    if (piece.lineBreak) {
      ++line;
      column = 1;
    } else {
      // A piece that is not one character is ASCII.
      column += piece.engineText.size();
    }
  }
  return text;
}

struct PieceSets {
  std::vector<Piece> plain;
  std::vector<Piece> morseText;
  std::vector<Piece> stopsEncoding;
  std::vector<Piece> stopsDecoding;
};

// The characters whose meaning depends on their neighbours, and the ones that stop.
PieceSets Pieces() {
  std::vector<Piece> plain = {{"c", u"c", false},
                              {"c", u"c", false},
                              {"h", u"h", false},
                              {"C", u"C", false},
                              {"a", u"a", false},
                              {" ", u" ", false},
                              {".", u".", false},
                              {"\n", u"\r\n", true},
                              {"\r\n", u"\r\n", true},
                              {"\xC4\x8D", u"\u010D", false},
                              {"\xC5\xBE", u"\u017E", false}};
  std::vector<Piece> morseText = {{".", u".", false},    {"-", u"-", false},
                                  {"/", u"/", false},    {"/", u"/", false},
                                  {"\n", u"\r\n", true}, {"\r\n", u"\r\n", true}};
  std::vector<Piece> stopsEncoding = {{"#", u"#", false},
                                      {"\r", u"\r", false},
                                      {"\xF0\x9F\x98\x80", u"\U0001F600", false},
                                      {"\xC4", u"", false, false}};
  std::vector<Piece> stopsDecoding = {{" ", u" ", false},
                                      {"a", u"a", false},
                                      {"\r", u"\r", false},
                                      {"\xC4\x8D", u"\u010D", false},
                                      {"\xE2\x80", u"", false, false}};
  return {plain, morseText, stopsEncoding, stopsDecoding};
}

// Random texts of the characters whose meaning depends on their neighbours,
// in random blocks, against the whole text translated at once.
TEST(StreamTranslation, RandomTextsInRandomBlocksGiveTheWholeTextsResult) {
  const PieceSets pieces = Pieces();
  std::mt19937 random(1450);
  for (int round = 0; round < 3000; ++round) {
    const Direction direction = round % 2 == 0 ? kEncode : kDecode;
    const Text text = direction == kEncode
                          ? RandomText(random, pieces.plain, pieces.stopsEncoding)
                          : RandomText(random, pieces.morseText, pieces.stopsDecoding);
    SCOPED_TRACE(::testing::PrintToString(text.bytes));
    const std::size_t largest = std::uniform_int_distribution<std::size_t>(1, 9)(random);
    std::uniform_int_distribution<std::size_t> size(1, largest);
    const Result whole = WholeText(direction, text);
    for (const Translator translator : kTranslators) {
      EXPECT_EQ(InBlocks(translator, direction, text.bytes, [&] { return size(random); }), whole);
    }
  }
}

// Long texts in blocks of up to a few hundred bytes, where the byte
// translation takes Morse 64 bytes at a time: codes and lines run across
// those chunks and the blocks, codes grow longer than any in the table, and
// a stop comes after thousands of bytes, with its line and column.
TEST(StreamTranslation, LongTextsInLargeBlocksGiveTheWholeTextsResult) {
  PieceSets pieces = Pieces();
  pieces.morseText.insert(pieces.morseText.end(),
                          {{"--.-/", u"--.-/", false},
                           {"......../", u"......../", false},
                           {"........", u"........", false},
                           {".-.-.-.-.-.-.-.-.-.-.", u".-.-.-.-.-.-.-.-.-.-.", false}});
  std::mt19937 random(2027);
  for (int round = 0; round < 600; ++round) {
    const Direction direction = round % 2 == 0 ? kEncode : kDecode;
    const Text text =
        direction == kEncode
            ? RandomText(random, pieces.plain, pieces.stopsEncoding, 3000, round % 3)
            : RandomText(random, pieces.morseText, pieces.stopsDecoding, 3000, round % 3);
    SCOPED_TRACE(::testing::PrintToString(text.bytes.substr(0, 200)));
    const std::size_t largest = std::uniform_int_distribution<std::size_t>(1, 400)(random);
    std::uniform_int_distribution<std::size_t> size(1, largest);
    const Result whole = WholeText(direction, text);
    for (const Translator translator : kTranslators) {
      EXPECT_EQ(InBlocks(translator, direction, text.bytes, [&] { return size(random); }), whole);
    }
  }
}

// Arbitrary bytes, mostly not UTF-8: every split of them gives what the
// whole gives, the bad byte's offset and place included.
TEST(StreamTranslation, ArbitraryBytesInRandomBlocksGiveWhatTheWholeGives) {
  const std::string_view bytes =
      "..--//chc \r\n\n\r\xC4\x8D\xC5\xE2\xED\xF0\xF4\x80\x82\x9F\xA0\xBF\xFF";
  std::mt19937 random(77);
  std::uniform_int_distribution<std::size_t> pick(0, bytes.size() - 1);
  for (int round = 0; round < 3000; ++round) {
    std::string input(std::uniform_int_distribution<std::size_t>(0, 30)(random), ' ');
    for (char& byte : input) {
      byte = bytes[pick(random)];
    }
    SCOPED_TRACE(::testing::PrintToString(input));
    const Direction direction = round % 2 == 0 ? kEncode : kDecode;
    std::uniform_int_distribution<std::size_t> size(1, 4);
    const Result whole =
        InBlocks(Translator::kPlain, direction, input, [&] { return input.size(); });
    for (const Translator translator : kTranslators) {
      EXPECT_EQ(InBlocks(translator, direction, input, [&] { return size(random); }), whole);
    }
  }
}

}  // namespace
