/*
 * Checks how a run of heard codes and word gaps turns into output, as plain text and as Morse. The
 * Heard helper plays a list of signs into one HeardText, and each case goes through it once per
 * form. The last test closes the loop by decoding the Morse form with the engine.
 */
#include "cli/heard_text.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/code_table.h"

namespace {

using cli::HeardText;

// Heard signs as a listener decides them: a code, or "" for a word gap.
std::u16string Heard(HeardText::Form form, const std::vector<std::string_view>& signs) {
  HeardText heard(engine::FilledCodeTable(), form);
  std::u16string text;
  for (const std::string_view sign : signs) {
    if (sign.empty()) {
      // A gap gets no output string, so it can show only in what a later AddCode appends; gaps at
      // the end therefore leave no trace.
      heard.AddWordGap();
    } else {
      heard.AddCode(sign, text);
    }
  }
  return text;
}

TEST(HeardText, CodesBecomeTheEnginesTextWithOneSpaceBetweenWords) {
  const struct {
    const char* what;
    std::vector<std::string_view> signs;
    std::u16string_view text;
    std::u16string_view morse;
  } cases[] = {
      {"two words", {"...", "---", "...", "", ".-"}, u"sos a", u".../---/...//.-/"},
      {"the first row holding a code", {"......", "----"}, u".ch", u"....../----/"},
      {"gaps before the first word, between words and at the end collapse",
       {"", "", ".", "", "", "", "-", ""},
       u"e t",
       u".//-/"},
      {"a code no row holds gives no text",
       {"........", ".-", "", "........", "", "-..."},
       u"a b",
       u"......../.-//........//-.../"},
      {"nothing heard", {"", ""}, u"", u""},
  };
  // In the fourth case the eight dots are in no row. The text form skips them and merges the gaps
  // on either side into one space, while the Morse form keeps them and both gaps.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Heard(HeardText::Form::kText, c.signs), c.text);
    EXPECT_EQ(Heard(HeardText::Form::kMorse, c.signs), c.morse);
  }
}

// The Morse form reads back, through the engine's decoder, as the text form.
TEST(HeardText, TheMorseFormDecodesToTheTextForm) {
  const std::vector<std::string_view> signs{"-.-.", "....", "", "..--..", "", "...---...", ".----"};
  // The nine-sign code has no row, so both routes must drop it and give "ch ? 1".
  const std::u16string morse = Heard(HeardText::Form::kMorse, signs);
  std::u16string decoded;
  engine::DecodeMorse(engine::FilledCodeTable(), morse, decoded, [](std::u16string_view) {});
  EXPECT_EQ(decoded, Heard(HeardText::Form::kText, signs));
}

}  // namespace
