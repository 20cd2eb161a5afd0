#include "tests/reference/reference_translators.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "engine/code_table.h"
#include "engine/decoder.h"
#include "engine/encoder.h"

namespace {

struct Example {
  std::u16string_view input;
  std::u16string_view output;
  std::size_t notifications;
};

template <std::size_t N>
void ExpectExamples(reference::Translation (*translate)(std::u16string_view),
                    const Example (&examples)[N]) {
  for (const Example& e : examples) {
    SCOPED_TRACE(::testing::PrintToString(std::u16string(e.input)));
    const reference::Translation t = translate(e.input);
    EXPECT_EQ(t.output, e.output);
    EXPECT_EQ(t.shown.size(), e.notifications);
  }
}

// The plain translators are the measure the fuzz target holds the engine to,
// so they must follow the rules' own examples, the tricky ones above all.
TEST(ReferenceTranslators, FollowTheWorkedExamples) {
  const Example encoded[] = {
      {u"Ahoj", u".-/..../---/.---/", 4},
      {u"chata", u"----/.-/-/.-/", 4},
      {u"Chata", u"-.-./..../.-/-/.-/", 5},
      {u"k\u016F\u0148", u"-.-/..-/-./", 3},
      {u"ano, ne?", u".-/-./---/--..--//-././..--../", 8},
      {u"a\r\nb", u".-/\r\n-.../", 3},
      {u"a\nb", u".-/", 1},
      {u"cH", u"-.-./..../", 2},
      {u"", u"", 0},
  };
  ExpectExamples(reference::EncodeText, encoded);
  const Example decoded[] = {
      {u".-/-...//-.-./", u"ab c", 4},
      {u"-.-./..../.-/-/.-/", u"chata", 5},
      {u"//", u"  ", 2},
      {u"-..-./", u"/", 1},
      {u".-/ -.../", u"a", 1},
      {u"......./.-/", u"a", 2},
      {u".-/\r\n-.../", u"a\r\nb", 2},
      {u".-\r\n/", u"\r\na", 1},
      {u".-/\n-.../", u"a", 1},
      {u"", u"", 0},
  };
  ExpectExamples(reference::DecodeMorse, decoded);
  // Each notification carries the output after its unit.
  EXPECT_EQ(reference::EncodeText(u"a b").shown, (std::vector<std::size_t>{3, 4, 9}));
  EXPECT_EQ(reference::DecodeMorse(u"......./.-/").shown, (std::vector<std::size_t>{0, 1}));
}

// Long inputs cross many of the blocks in which the engine claims its room;
// at every one the engine must do exactly what the plain translators do.
TEST(ReferenceTranslators, EngineMatchesThemAcrossItsBlocks) {
  engine::CodeTable table;
  table.Fill();
  using reference::kAccepted;
  std::mt19937 random(7);
  std::uniform_int_distribution<std::size_t> pick(0, kAccepted.size() + 20);
  std::u16string text;
  while (text.size() < 100'000) {
    const std::size_t drawn = pick(random);
    text += drawn < kAccepted.size() ? std::u16string(1, kAccepted[drawn])
            : drawn % 4 == 0         ? u"\r\n"
            : drawn % 2 == 0         ? u"c"
                                     : u"h";
  }
  const std::u16string morseText = reference::EncodeText(text).output;
  // Morse with line breaks inside codes and codes no row holds.
  std::u16string rough;
  for (std::size_t i = 0; i < morseText.size(); ++i) {
    rough += morseText[i];
    if (i % 997 == 0) {
      rough += u"\r\n";
    }
    if (i % 1499 == 0) {
      rough += u"...-.-.-";
    }
  }
  const std::u16string stopped = text.substr(0, 70'001) + u"#" + text.substr(70'001);
  for (const std::u16string& input : {text, stopped}) {
    EXPECT_EQ(reference::FirstDifference(reference::Record([&](std::u16string& out, auto receiver) {
                                           engine::EncodeText(input, out, receiver);
                                         }),
                                         reference::EncodeText(input)),
              "");
  }
  for (const std::u16string& input : {morseText, rough, rough.substr(0, 50'003) + u" " + rough}) {
    EXPECT_EQ(reference::FirstDifference(reference::Record([&](std::u16string& out, auto receiver) {
                                           engine::DecodeMorse(table, input, out, receiver);
                                         }),
                                         reference::DecodeMorse(input)),
              "");
  }
}

}  // namespace
