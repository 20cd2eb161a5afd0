#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>

#include "engine/code_table.h"
#include "engine/decoder.h"
#include "engine/encoder.h"

namespace {

// Every character the encoder accepts, and below it what decoding its code
// gives back: the lower-case base letter for letters, itself otherwise.
constexpr std::u16string_view kAccepted =
    u" aA\u00E1\u00C1bBcC\u010D\u010CdD\u010F\u010EeE\u00E9\u00C9\u011B\u011AfFgGhH"
    u"iI\u00ED\u00CDjJkKlLmMnN\u0148\u0147oO\u00F3\u00D3pPqQrR\u0159\u0158sS\u0161\u0160"
    u"tT\u0165\u0164uU\u00FA\u00DA\u016F\u016EvVwWxXyY\u00FD\u00DDzZ\u017E\u017D"
    u"1234567890.,?=-:;/!";
constexpr std::u16string_view kDecoded =
    u" aaaabbccccddddeeeeeeffgghh"
    u"iiiijjkkllmmnnnnooooppqqrrrrssss"
    u"ttttuuuuuuvvwwxxyyyyzzzz"
    u"1234567890.,?=-:;/!";

std::u16string LowerBase(std::u16string_view text) {
  std::u16string out;
  for (const char16_t c : text) {
    const auto at = kAccepted.find(c);
    out += at == std::u16string_view::npos ? c : kDecoded[at];
  }
  return out;
}

std::u16string RandomTableText(std::mt19937& random, std::size_t length) {
  // One draw in 40 is a line break; the letters c and h are drawn often
  // enough to make digraphs of every case.
  std::uniform_int_distribution<std::size_t> pick(0, kAccepted.size() + 40);
  std::u16string text;
  while (text.size() < length) {
    const std::size_t drawn = pick(random);
    if (drawn < kAccepted.size()) {
      text += kAccepted[drawn];
    } else if (drawn == kAccepted.size()) {
      text += u"\r\n";
    } else {
      text += (drawn % 2 == 0) ? u'c' : u'h';
    }
  }
  return text;
}

TEST(RoundTrip, TableTextComesBackAsLowerCaseBaseLetters) {
  ASSERT_EQ(kAccepted.size(), 102u);
  ASSERT_EQ(kDecoded.size(), kAccepted.size());
  EXPECT_EQ(LowerBase(u"Chata CH \u010Ce\u0161tina \u016Fl"), u"chata ch cestina ul");
  morse::CodeTable table;
  table.Fill();
  for (unsigned seed = 1; seed <= 200; ++seed) {
    std::mt19937 random(seed);
    const std::u16string text = RandomTableText(random, seed * 7);
    std::u16string morseText;
    morse::EncodeText(text, morseText, [](std::u16string_view) {});
    std::u16string decoded;
    morse::DecodeMorse(table, morseText, decoded, [](std::u16string_view) {});
    ASSERT_EQ(decoded, LowerBase(text))
        << "seed " << seed << ": " << ::testing::PrintToString(text);
  }
}

}  // namespace
