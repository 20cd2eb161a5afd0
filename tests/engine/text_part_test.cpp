#include "engine/text_part.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "engine/code_table.h"
#include "engine/decoder.h"
#include "engine/encoder.h"

namespace {

// What a translation made of a text: its output, the characters it read and
// whether it stopped before the end; and how many notifications it gave.
struct Translated {
  std::u16string output;
  std::size_t read = 0;
  bool stopped = false;
  std::size_t notifications = 0;

  bool operator==(const Translated&) const = default;
};

void PrintTo(const Translated& translated, std::ostream* out) {
  *out << ::testing::PrintToString(translated.output) << " read " << translated.read
       << (translated.stopped ? " stopped" : "") << ", " << translated.notifications
       << " notifications";
}

using PartTranslator = std::function<engine::PartRead(std::u16string_view, std::u16string&, bool,
                                                      std::size_t& notifications)>;

// Translates `text` in parts that end at `ends` (ascending, the last one the
// text's end), each part beginning with what the one before left unread.
Translated InParts(std::u16string_view text, const std::vector<std::size_t>& ends,
                   const PartTranslator& translatePart) {
  Translated translated;
  std::u16string part;
  std::size_t begin = 0;
  for (const std::size_t end : ends) {
    part += text.substr(begin, end - begin);
    begin = end;
    const bool last = end == text.size();
    const engine::PartRead read =
        translatePart(part, translated.output, last, translated.notifications);
    translated.read += read.read;
    if (read.stopped) {
      translated.stopped = true;
      return translated;
    }
    part.erase(0, read.read);
    // Only a single character may be left for the next part, and none at the end.
    EXPECT_LE(part.size(), last ? 0U : 1U);
  }
  return translated;
}

class TextPart : public ::testing::Test {
 protected:
  void SetUp() override { table_.Fill(); }

  Translated EncodeWhole(std::u16string_view text) const {
    Translated whole;
    whole.read = engine::EncodeText(text, whole.output, [&](auto) { ++whole.notifications; });
    whole.stopped = whole.read < text.size();
    return whole;
  }
  Translated DecodeWhole(std::u16string_view text) const {
    Translated whole;
    whole.read =
        engine::DecodeMorse(table_, text, whole.output, [&](auto) { ++whole.notifications; });
    whole.stopped = whole.read < text.size();
    return whole;
  }

  PartTranslator Encoder() const {
    return [](std::u16string_view part, std::u16string& output, bool last, std::size_t& count) {
      return engine::EncodeTextPart(part, output, last, [&](auto) { ++count; });
    };
  }
  // A decoder of its own for every text.
  PartTranslator Decoder() const {
    auto decoder = std::make_shared<engine::MorseDecoder>(table_);
    return
        [decoder](std::u16string_view part, std::u16string& output, bool last, std::size_t& count) {
          return decoder->DecodePart(part, output, last, [&](auto) { ++count; });
        };
  }

  // Every way of cutting the text in two, and cutting it after every character.
  void ExpectPartsAgreeWithWhole(std::u16string_view text, bool encode) {
    SCOPED_TRACE(::testing::PrintToString(std::u16string(text)));
    const Translated whole = encode ? EncodeWhole(text) : DecodeWhole(text);
    for (std::size_t cut = 0; cut <= text.size(); ++cut) {
      SCOPED_TRACE(cut);
      EXPECT_EQ(InParts(text, {cut, text.size()}, encode ? Encoder() : Decoder()), whole);
    }
    std::vector<std::size_t> everyCharacter;
    for (std::size_t end = 1; end <= text.size(); ++end) {
      everyCharacter.push_back(end);
    }
    EXPECT_EQ(InParts(text, everyCharacter, encode ? Encoder() : Decoder()), whole);
  }

  engine::CodeTable table_;
};

TEST_F(TextPart, EncoderPartsGiveTheWholeTextsResult) {
  const std::u16string_view texts[] = {
      u"chata",  u"cch",   u"c",     u"ch",       u"Ch\r\nch", u"a\r\nb",     u"a\rb",  u"a\r",
      u"\r\r\n", u"c\r\n", u"\r\nc", u"ahoj#ch",  u"c#",       u"cc",         u"chc\r", u"a\nb",
      u"",       u"\r",    u"h",     u"\u010Dh ", u"c\u00A0h", u"\U0001F600c"};
  for (const std::u16string_view text : texts) {
    ExpectPartsAgreeWithWhole(text, true);
  }
}

TEST_F(TextPart, DecoderPartsGiveTheWholeTextsResult) {
  const std::u16string_view texts[] = {
      u"----/.-/",   u".-\r\n/",     u"-\r\n.\r\n-/", u".-/\r",   u".-/\r.-/", u"\r\r\n/",
      u".-",         u"......./.-/", u".-/ -.../",    u"//",      u"",         u"\r",
      u".-/\n-.../", u"--\r\n--/x",  u".-..\r\n\r",   u"-..-./a", u"\r\n",     u"----.\r\n/"};
  for (const std::u16string_view text : texts) {
    ExpectPartsAgreeWithWhole(text, false);
  }
}

// Codes no row holds, whatever their length, carry no text from one part to
// the next; the decoder's pending code may be as long as it likes.
TEST_F(TextPart, ALongCodeSpansManyParts) {
  const std::u16string text = std::u16string(100, u'-') + u"\r\n/.-/" + std::u16string(3, u'.');
  const Translated whole = DecodeWhole(text);
  EXPECT_EQ(whole.output, u"\r\na");
  std::vector<std::size_t> ends;
  for (std::size_t end = 7; end < text.size(); end += 7) {
    ends.push_back(end);
  }
  ends.push_back(text.size());
  EXPECT_EQ(InParts(text, ends, Decoder()), whole);
}

// Random texts over the characters whose meaning depends on their
// neighbours, cut at random places.
TEST_F(TextPart, RandomTextsInRandomPartsGiveTheWholeTextsResult) {
  std::mt19937 random(2026);
  const std::u16string_view plain = u"cchhC\r\r\n\n a.#";
  const std::u16string_view morseSigns = u"..--///\r\r\n\n a";
  for (int round = 0; round < 2000; ++round) {
    const bool encode = round % 2 == 0;
    const std::u16string_view alphabet = encode ? plain : morseSigns;
    std::u16string text(std::uniform_int_distribution<std::size_t>(0, 24)(random), u' ');
    for (char16_t& c : text) {
      c = alphabet[std::uniform_int_distribution<std::size_t>(0, alphabet.size() - 1)(random)];
    }
    std::vector<std::size_t> ends;
    for (std::size_t end = 0; end < text.size();) {
      end = std::min(text.size(), end + std::uniform_int_distribution<std::size_t>(0, 5)(random));
      ends.push_back(end);
    }
    if (ends.empty() || ends.back() != text.size()) {
      ends.push_back(text.size());
    }
    SCOPED_TRACE(::testing::PrintToString(text));
    EXPECT_EQ(InParts(text, ends, encode ? Encoder() : Decoder()),
              encode ? EncodeWhole(text) : DecodeWhole(text));
  }
}

}  // namespace
