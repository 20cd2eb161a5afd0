#include "sound/keyer.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

// A timeline written as units: "1" a dot, "3" a dash, "_" a gap inside a
// code, "___" between codes, "_______" between words, so each row reads as
// it sounds.
std::string Units(const std::vector<sound::Element>& timeline) {
  std::string written;
  for (const sound::Element element : timeline) {
    written += sound::IsTone(element) ? std::to_string(sound::Units(element))
                                      : std::string(sound::Units(element), '_');
  }
  return written;
}

TEST(Keyer, TimelinesInUnits) {
  struct Row {
    std::u16string_view morse;
    std::string_view units;
  };
  const Row rows[] = {
      {u"", ""},
      {u".", "1"},
      {u"-", "3"},
      {u".-/", "1_3___"},
      {u"-.-./", "3_1_3_1___"},
      {u".-/-.../", "1_3___3_1_1_1___"},
      // "a b": the second "/" is the word gap.
      {u".-//-.../", "1_3_______3_1_1_1___"},
      // Further spaces add nothing: there is one word gap.
      {u".-///-.../", "1_3_______3_1_1_1___"},
      // A line break is a word gap, also after a "/" or inside a code.
      {u".-/\r\n-.../", "1_3_______3_1_1_1___"},
      {u".-\r\n-/", "1_3_______3___"},
      {u".-/\n-/", "1_3_______3___"},
      // Nothing before the first sign; the trailing gap stays.
      {u"//\r\n.-//", "1_3_______"},
      {u"/", ""},
      {u"\r\n", ""},
      // An unclosed code ends with its sign.
      {u".-/-", "1_3___3"},
      // Characters that are not Morse are skipped as if not there.
      {u".x-/ a#\u00E1\u2029.", "1_3___1"},
      {u"abc", ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(::testing::PrintToString(std::u16string(row.morse)));
    EXPECT_EQ(Units(sound::Timeline(row.morse)), row.units);
    // Given in two parts split anywhere, with an empty part between them,
    // and one character at a time, the text keys the same.
    const auto inParts = [](const std::vector<std::u16string_view>& parts) {
      sound::Keyer keyer({}, false);
      std::vector<sound::Element> timeline;
      for (std::size_t next = 0;;) {
        if (const std::optional<sound::Element> element = keyer.Next()) {
          timeline.push_back(*element);
        } else if (keyer.Ended()) {
          return timeline;
        } else {
          keyer.Continue(next < parts.size() ? parts[next] : std::u16string_view{},
                         next >= parts.size());
          ++next;
        }
      }
    };
    for (std::size_t at = 0; at <= row.morse.size(); ++at) {
      SCOPED_TRACE(at);
      EXPECT_EQ(Units(inParts({row.morse.substr(0, at), {}, row.morse.substr(at)})), row.units);
    }
    std::vector<std::u16string_view> characters;
    for (std::size_t at = 0; at < row.morse.size(); ++at) {
      characters.push_back(row.morse.substr(at, 1));
    }
    EXPECT_EQ(Units(inParts(characters)), row.units);
  }
}

TEST(Keyer, ParisIsFiftyUnits) {
  // "PARIS " as the encoder writes it.
  const std::vector<sound::Element> timeline = sound::Timeline(u".--./.-/.-./../...//");
  int units = 0;
  int spacing = 0;
  for (const sound::Element element : timeline) {
    units += sound::Units(element);
    spacing += sound::IsSpacing(element) ? sound::Units(element) : 0;
  }
  EXPECT_EQ(units, 50);
  // 4 gaps between codes and the word gap: what Farnsworth spacing stretches.
  EXPECT_EQ(spacing, 19);
}

TEST(Keyer, GivesNothingOnceDone) {
  sound::Keyer keyer(u"./");
  EXPECT_EQ(keyer.Next(), sound::Element::kDot);
  EXPECT_EQ(keyer.Next(), sound::Element::kCharacterGap);
  EXPECT_EQ(keyer.Next(), std::nullopt);
  EXPECT_TRUE(keyer.Ended());
  EXPECT_EQ(keyer.Next(), std::nullopt);
}

TEST(Keyer, APartThatIsNotTheLastKeepsItsGapForWhatFollows) {
  sound::Keyer keyer(u"./", false);
  EXPECT_EQ(keyer.Next(), sound::Element::kDot);
  EXPECT_EQ(keyer.Next(), std::nullopt);
  EXPECT_FALSE(keyer.Ended());
  keyer.Continue(u"/-", true);
  EXPECT_EQ(keyer.Next(), sound::Element::kWordGap);
  EXPECT_EQ(keyer.Next(), sound::Element::kDash);
  EXPECT_EQ(keyer.Next(), std::nullopt);
  EXPECT_TRUE(keyer.Ended());
}

}  // namespace
