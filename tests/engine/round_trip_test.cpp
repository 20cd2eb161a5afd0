#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>

#include "engine/code_table.h"
#include "engine/decoder.h"
#include "engine/encoder.h"
#include "tests/reference/reference_translators.h"

namespace {

using reference::kAccepted;

std::u16string RandomTableText(std::mt19937& random, std::size_t length) {
  // Besides the accepted characters, a line break now and then and many more
  // c's and h's, so that digraphs of every case occur.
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

// Both ways the engine gives the plain translators' output and notifications,
// and decoding gives the text back in lower-case base letters.
TEST(RoundTrip, TableTextComesBackAsLowerCaseBaseLetters) {
  EXPECT_EQ(reference::LowerBase(u"Chata CH \u010Ce\u0161tina \u016Fl"), u"chata ch cestina ul");
  engine::CodeTable table;
  table.Fill();
  for (unsigned seed = 1; seed <= 200; ++seed) {
    std::mt19937 random(seed);
    const std::u16string text = RandomTableText(random, seed * 7);
    SCOPED_TRACE("seed " + std::to_string(seed) + ": " + ::testing::PrintToString(text));
    const reference::Translation encoded = reference::Record(
        [&](std::u16string& out, auto receiver) { engine::EncodeText(text, out, receiver); });
    ASSERT_EQ(reference::FirstDifference(encoded, reference::EncodeText(text)), "");
    const reference::Translation decoded =
        reference::Record([&](std::u16string& out, auto receiver) {
          engine::DecodeMorse(table, encoded.output, out, receiver);
        });
    ASSERT_EQ(reference::FirstDifference(decoded, reference::DecodeMorse(encoded.output)), "");
    ASSERT_EQ(decoded.output, reference::LowerBase(text));
  }
}

}  // namespace
