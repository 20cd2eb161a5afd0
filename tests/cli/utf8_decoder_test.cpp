/*
 * Checks that UTF-8 bytes become UTF-16 text with the engine's line breaks, and that decoding
 * stops at the first ill-formed character with its offset and lead byte. The Decode helper feeds a
 * fresh decoder either in one block or byte by byte, then calls Finish, and both ways must give an
 * equal Decoded. The last test drives a decoder directly to follow its state across blocks.
 */
#include "cli/utf8_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

// For well-formed text badOffset and badByte stay 0, so that the defaulted comparison of all four
// fields works for both outcomes.
struct Decoded {
  std::u16string text;
  bool wellFormed;
  std::uint64_t badOffset;
  std::uint8_t badByte;
  bool operator==(const Decoded&) const = default;
};

void PrintTo(const Decoded& decoded, std::ostream* out) {
  *out << ::testing::PrintToString(decoded.text);
  // GoogleTest calls PrintTo for a failed comparison. The byte goes through int because a stream
  // would write a uint8_t as a character.
  if (!decoded.wellFormed) {
    *out << " bad at " << decoded.badOffset << " (" << int{decoded.badByte} << ")";
  }
}

// In one block, and one byte at a time.
Decoded Decode(std::string_view bytes, bool byteByByte) {
  cli::Utf8Decoder decoder;
  Decoded decoded{u"", true, 0, 0};
  if (byteByByte) {
    for (std::size_t i = 0; i < bytes.size() && decoded.wellFormed; ++i) {
      decoded.wellFormed = decoder.Append(bytes.substr(i, 1), decoded.text);
    }
  } else {
    decoded.wellFormed = decoder.Append(bytes, decoded.text);
  }
  // Finish runs only when every block was accepted. It is what reports input that ends inside a
  // character, since Append returns true for a lead byte still waiting for the rest.
  decoded.wellFormed = decoded.wellFormed && decoder.Finish();
  if (!decoded.wellFormed) {
    decoded.badOffset = decoder.BadSequenceOffset();
    decoded.badByte = decoder.BadByte();
  }
  return decoded;
}

// A lone line feed gains a carriage return, while an existing CR LF and a lone CR stay as they
// are. Byte by byte, the decoder must remember a CR from the previous call or it would double it.
// In "abcdefg\r\n" the pair sits at bytes 7 and 8, across a boundary of eight.
TEST(Utf8Decoder, WellFormedTextWithLineBreaksAsTheEngineSeesThem) {
  const struct {
    std::string_view bytes;
    std::u16string_view text;
  } cases[] = {
      {"", u""},
      {"plain ascii text, long enough for eight at a time",
       u"plain ascii text, long enough for eight at a time"},
      {"a\nb\r\nc\rd\n\n\r\r\n", u"a\r\nb\r\nc\rd\r\n\r\n\r\r\n"},
      {"abcdefg\r\nhijklmn\r", u"abcdefg\r\nhijklmn\r"},
      {"\xC4\x8D\xC5\xAF\xE2\x82\xAC\xF0\x9F\x98\x80\xF4\x8F\xBF\xBF",
       u"\u010D\u016F\u20AC\U0001F600\U0010FFFF"},
      {"\xC2\x80\xDF\xBF\xE0\xA0\x80\xED\x9F\xBF\xEE\x80\x80\xF0\x90\x80\x80",
       u"\u0080\u07FF\u0800\uD7FF\uE000\U00010000"},
      {std::string_view("\0\t\x7F", 3), std::u16string_view(u"\0\t\x7F", 3)},
  };
  for (const auto& c : cases) {
    for (const bool byteByByte : {false, true}) {
      SCOPED_TRACE(::testing::PrintToString(std::string(c.bytes)) +
                   (byteByByte ? " bytewise" : ""));
      EXPECT_EQ(Decode(c.bytes, byteByByte), (Decoded{std::u16string(c.text), true, 0, 0}));
    }
  }
}

// The characters before the first ill-formed one are kept; the offset is
// where that one begins.
TEST(Utf8Decoder, StopsAtTheFirstIllFormedCharacter) {
  // The offset counts input bytes, not output units: in the last case "a\n" is two bytes but three
  // units, and the offset is 2. The byte reported is the one that begins the bad character, even
  // when a later one breaks it, as with 0xE2 before a second 0xE2.
  const struct {
    const char* what;
    std::string_view bytes;
    std::u16string_view before;
    std::uint64_t offset;
    std::uint8_t byte;
  } cases[] = {
      {"stray continuation", "ab\x80", u"ab", 2, 0x80},
      {"lead never used", "a\xC0\x80", u"a", 1, 0xC0},
      {"overlong two bytes", "\xC1\xBF", u"", 0, 0xC1},
      {"overlong three bytes", "x\xE0\x9F\xBF", u"x", 1, 0xE0},
      {"overlong four bytes", "\xF0\x8F\xBF\xBF", u"", 0, 0xF0},
      {"surrogate", "\xC4\x8D\xED\xA0\x80", u"\u010D", 2, 0xED},
      {"above U+10FFFF", "\xF4\x90\x80\x80", u"", 0, 0xF4},
      {"no lead above F4", "\xF5\x80\x80\x80", u"", 0, 0xF5},
      {"lead cut short by ASCII", "a\xC4z", u"a", 1, 0xC4},
      {"lead cut short by a lead", "\xE2\x82\xE2\x82\xAC", u"", 0, 0xE2},
      {"ends inside a character", "ok\xF0\x9F\x98", u"ok", 2, 0xF0},
      {"line feed after a bad byte", "a\n\xFF\n", u"a\r\n", 2, 0xFF},
  };
  for (const auto& c : cases) {
    for (const bool byteByByte : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (byteByByte ? " bytewise" : ""));
      EXPECT_EQ(Decode(c.bytes, byteByByte),
                (Decoded{std::u16string(c.before), false, c.offset, c.byte}));
    }
  }
}

TEST(Utf8Decoder, OffsetsCountAcrossBlocks) {
  cli::Utf8Decoder decoder;
  std::u16string text;
  EXPECT_TRUE(decoder.Append("0123456789", text));
  EXPECT_TRUE(decoder.Append("\xC4", text));
  // The digits fill offsets 0 to 9 and the split letter 10 and 11, so 0xFE is at 12. The letter is
  // still delivered by the call that fails.
  EXPECT_FALSE(decoder.Append("\x8D\xFE", text));
  EXPECT_EQ(decoder.BadSequenceOffset(), 12U);
  EXPECT_EQ(text, u"0123456789\u010D");
  // Spent: nothing more is taken.
  EXPECT_FALSE(decoder.Append("abc", text));
  EXPECT_EQ(text, u"0123456789\u010D");
}

}  // namespace
