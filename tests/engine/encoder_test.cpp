#include "engine/encoder.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "engine/code_table.h"
#include "tests/engine/notification_log.h"

namespace {

struct Example {
  std::u16string_view input;
  std::u16string_view output;
  std::size_t notifications;
};

void ExpectEncodes(const Example& example) {
  SCOPED_TRACE(::testing::PrintToString(std::u16string(example.input)));
  std::u16string output;
  NotificationLog log(output);
  morse::EncodeText(example.input, output, log.Receiver());
  EXPECT_EQ(output, example.output);
  EXPECT_EQ(log.Count(), example.notifications);
  log.ExpectGrowingPrefixesOf(output);
  // Every unit is notified, the last one included.
  EXPECT_EQ(log.Latest(), output);
}

TEST(Encoder, WorkedExamples) {
  const Example examples[] = {
      {u"Ahoj", u".-/..../---/.---/", 4},
      {u"chata", u"----/.-/-/.-/", 4},
      {u"Chata", u"-.-./..../.-/-/.-/", 5},
      {u"CHATA", u"-.-./..../.-/-/.-/", 5},
      {u"\u010Daj", u"-.-./.-/.---/", 3},
      {u"k\u016F\u0148", u"-.-/..-/-./", 3},
      {u"a b", u".-//-.../", 3},
      {u"SOS!", u".../---/.../--..-/", 4},
      {u"12:30", u".----/..---/---.../...--/-----/", 5},
      {u"ano, ne?", u".-/-./---/--..--//-././..--../", 8},
      {u"a\r\nb", u".-/\r\n-.../", 3},
      {u"a\nb", u".-/", 1},
      {u"a#b", u".-/", 1},
      {u"c", u"-.-./", 1},
      {u"cH", u"-.-./..../", 2},
      {u"", u"", 0},
  };
  for (const Example& example : examples) {
    ExpectEncodes(example);
  }
}

TEST(Encoder, DigraphIsOnlyLowerCaseCFollowedByLowerCaseH) {
  const Example examples[] = {
      {u"ch", u"----/", 1},
      {u"\u010Dh", u"-.-./..../", 2},
      {u"cch", u"-.-./----/", 2},
      {u"chch", u"----/----/", 2},
      {u"chh", u"----/..../", 2},
      {u"c h", u"-.-.//..../", 3},
      {u"c\r\nh", u"-.-./\r\n..../", 3},
      {u"hc", u"..../-.-./", 2},
  };
  for (const Example& example : examples) {
    ExpectEncodes(example);
  }
}

TEST(Encoder, LineBreaksPassOnlyAsCarriageReturnLineFeedPairs) {
  const Example examples[] = {
      {u"\r\n", u"\r\n", 1}, {u"\r\n\r\n", u"\r\n\r\n", 2}, {u"a\r\n", u".-/\r\n", 2},
      {u"a\r", u".-/", 1},   {u"a\rb", u".-/", 1},          {u"a\n\rb", u".-/", 1},
      {u"\r\r\nb", u"", 0},  {u"a\u2028b", u".-/", 1},
  };
  for (const Example& example : examples) {
    ExpectEncodes(example);
  }
}

// Plain characters are looked up four at a time: a digraph, a line break or a
// stop must be found wherever it falls against those groups.
TEST(Encoder, FindsDigraphsLineBreaksAndStopsAtEveryOffset) {
  for (std::size_t offset = 0; offset < 10; ++offset) {
    SCOPED_TRACE(offset);
    const std::u16string lead(offset, u'e');
    std::u16string sent;
    for (std::size_t i = 0; i < offset; ++i) {
      sent += u"./";
    }
    const std::u16string eights = u"eeeeeeee";
    const std::u16string eightsSent = u"./././././././.";
    ExpectEncodes({lead + u"ch" + eights, sent + u"----/" + eightsSent + u"/", offset + 9});
    ExpectEncodes({lead + u"c" + eights, sent + u"-.-./" + eightsSent + u"/", offset + 9});
    ExpectEncodes({lead + u"\r\n" + eights, sent + u"\r\n" + eightsSent + u"/", offset + 9});
    ExpectEncodes({lead + u"\r" + eights, sent, offset});
    ExpectEncodes({lead + u"#" + eights, sent, offset});
  }
}

TEST(Encoder, StopsSilentlyAtTheFirstUntranslatableCharacter) {
  const char16_t untranslatable[] = {
      u'\t',     u'"',      u'(',      u'#',      u'\'',     u'_',      u'+',      u'@',
      u'\0',     u'\u00A0', u'\u0301', u'\u00E4', u'\u00F4', u'\u013E', u'\u00FC', u'\u2013',
      u'\uFEFF', u'\u017F', u'\u0180', u'\uFFFF', 0xD83D,    0xDE00,
  };
  for (const char16_t bad : untranslatable) {
    ExpectEncodes({u"a" + std::u16string(1, bad) + u"b c", u".-/", 1});
    ExpectEncodes({std::u16string(1, bad) + u"abc", u"", 0});
  }
  // A combining mark after a letter is a character of its own.
  ExpectEncodes({u"e\u0301t", u"./", 1});
  // A character outside the basic plane is two surrogates, both untranslatable.
  ExpectEncodes({u"a\U0001F600b", u".-/", 1});
}

// The encoder's own table, row by row, as the program documents it: each
// CodeTable row with the characters that send its code.
TEST(Encoder, TableSendsTheCodeOfTheNamedRow) {
  const struct {
    int row;
    std::u16string_view characters;
  } groups[] = {
      {1, u" "},
      {2, u"aA\u00E1\u00C1"},
      {3, u"bB"},
      {4, u"cC\u010D\u010C"},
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
  };
  morse::CodeTable table;
  table.Fill();
  std::size_t index = 0;
  for (const auto& group : groups) {
    const std::u16string appended = table.At(2, group.row) + u"/";
    for (const char16_t character : group.characters) {
      ASSERT_LT(index, morse::kEncoderTable.size());
      const morse::EncoderEntry& entry = morse::kEncoderTable[index++];
      SCOPED_TRACE(::testing::PrintToString(std::u16string(1, character)));
      EXPECT_EQ(entry.character, character);
      EXPECT_EQ(entry.row, group.row);
      EXPECT_EQ(entry.appended, appended);
      ExpectEncodes({std::u16string_view(&character, 1), appended, 1});
    }
  }
  EXPECT_EQ(index, morse::kEncoderTable.size());
  EXPECT_EQ(morse::kDigraphAppended, table.At(2, 10) + u"/");
}

TEST(Encoder, AppendsToTheAccumulatorAndNotifiesAllOfIt) {
  std::u16string output = u"x";
  NotificationLog log(output);
  morse::EncodeText(u"ab", output, log.Receiver());
  EXPECT_EQ(output, u"x.-/-.../");
  ASSERT_EQ(log.Texts().size(), 2u);
  EXPECT_EQ(log.Texts()[0], u"x.-/");
}

TEST(Encoder, AFailingReceiverLeavesTheOutputOfTheUnitsBeforeIt) {
  const std::u16string_view input = u"ch a\r\nb";
  const std::u16string_view notified[] = {u"----/", u"----//", u"----//.-/", u"----//.-/\r\n",
                                          u"----//.-/\r\n-.../"};
  ExpectFailingReceiverKeepsOutputSoFar(
      [&](std::u16string& output, auto receiver) { morse::EncodeText(input, output, receiver); },
      notified);
}

// The output's room is claimed a little at a time: units written where one
// claim ends, and the last units of the input, must come out whole, also
// after runs of the longest codes. Leading "a"s (three characters each) move
// where the claims end against the seven-character codes.
TEST(Encoder, UnitsAtTheEdgesOfItsRoomComeOutWhole) {
  const struct {
    std::u16string_view tail;
    std::u16string_view sent;
    std::size_t units;
  } tails[] = {
      {u"ch.", u"----/....../", 2},
      {u"\r\n.", u"\r\n....../", 2},
      {u".,?", u"....../--..--/..--../", 3},
      {u"!", u"--..-/", 1},
  };
  const std::size_t dots = 2 * morse::detail::kEncodeClaim / 7 + 5;
  for (std::size_t shift = 0; shift < 28; ++shift) {
    std::u16string expected;
    for (std::size_t i = 0; i < shift; ++i) {
      expected += u".-/";
    }
    for (std::size_t i = 0; i < dots + shift; ++i) {
      expected += u"....../";
    }
    const std::u16string input = std::u16string(shift, u'a') + std::u16string(dots + shift, u'.');
    for (const auto& tail : tails) {
      SCOPED_TRACE(shift);
      ExpectEncodes({input + std::u16string(tail.tail), expected + std::u16string(tail.sent),
                     input.size() + tail.units});
    }
  }
}

TEST(Encoder, PositionGoesPastSixteenBits) {
  const std::u16string input = std::u16string(70000, u'e') + u"ch\r\nA";
  std::u16string output;
  std::size_t notifications = 0;
  morse::EncodeText(input, output, [&](std::u16string_view) { ++notifications; });
  EXPECT_EQ(output, [] {
    std::u16string expected;
    for (int i = 0; i < 70000; ++i) {
      expected += u"./";
    }
    return expected + u"----/\r\n.-/";
  }());
  EXPECT_EQ(notifications, 70003u);
}

}  // namespace
