/*
 * Runs engine::DecodeMorse over Morse texts and compares the text it appends and the notifications
 * it sends with expected ones. ExpectDecodes carries the plain cases: it starts from an empty
 * output, passes the decoder the receiver of a NotificationLog built on that output, then checks
 * both. Between them the tests pin down what happens at a "/", at line breaks, at characters that
 * stop the decoder and at the edges of its blocks.
 */
#include "engine/decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/code_table.h"
#include "tests/engine/notification_log.h"

namespace {

// The views own nothing. The arrays below point at literals; a case built from temporary strings
// must be written inside the call itself, where the temporaries live until the call returns.
struct Example {
  std::u16string_view input;
  std::u16string_view output;
  std::size_t notifications;
};

class Decoder : public ::testing::Test {
 protected:
  void SetUp() override { table_.Fill(); }

  // The notifications' texts when asked for, since keeping them all is
  // quadratic in the input.
  std::vector<std::u16string> ExpectDecodes(const Example& example, bool texts = false) {
    SCOPED_TRACE(::testing::PrintToString(std::u16string(example.input)));
    std::u16string output;
    NotificationLog log(output);
    engine::DecodeMorse(table_, example.input, output, log.Receiver());
    EXPECT_EQ(output, example.output);
    EXPECT_EQ(log.Count(), example.notifications);
    log.ExpectGrowingPrefixesOf(output);
    return texts ? log.Texts() : std::vector<std::u16string>();
  }

  engine::CodeTable table_;
};

TEST_F(Decoder, WorkedExamples) {
  // Only "/" closes a code, so ".-" alone gives nothing, and a "/" with no signs before it gives a
  // space. A line break is written at once while the open code waits, which is why ".-\r\n/" gives
  // the break before the "a".
  const Example examples[] = {
      {u".-/..../---/.---/", u"ahoj", 4},
      {u".-/-...//-.-./", u"ab c", 4},
      {u"----/.-/-/.-/", u"chata", 4},
      {u"-.-./..../.-/-/.-/", u"chata", 5},
      {u"//", u"  ", 2},
      {u"/", u" ", 1},
      {u"-..-./", u"/", 1},
      {u".-", u"", 0},
      {u".-/-...", u"a", 1},
      {u".-/ -.../", u"a", 1},
      {u"......./.-/", u"a", 2},
      {u"...---.../", u"", 1},
      {u".-/\r\n-.../", u"a\r\nb", 2},
      {u".-\r\n/", u"\r\na", 1},
      {u".-/\n-.../", u"a", 1},
      {u"abc", u"", 0},
      {u"", u"", 0},
  };
  for (const Example& example : examples) {
    ExpectDecodes(example);
  }
}

TEST_F(Decoder, NotifiesEveryClosedCodeEvenWhenNoRowHoldsIt) {
  EXPECT_EQ(ExpectDecodes({u"......./.-/", u"a", 2}, true),
            (std::vector<std::u16string>{u"", u"a"}));
  EXPECT_EQ(ExpectDecodes({u".-.-.-/-.-.--/.-/", u"a", 3}, true),
            (std::vector<std::u16string>{u"", u"", u"a"}));
}

TEST_F(Decoder, LineBreaksStandAnywhereAndOnlyAsPairs) {
  // Breaks are not notified and do not close a code: in "-\r\n.\r\n-/" both breaks come out first,
  // then the signs join to "-.-" and the one "/" notifies "k".
  const Example examples[] = {
      {u"\r\n", u"\r\n", 0},   {u"-\r\n.\r\n-/", u"\r\n\r\nk", 1}, {u".-/\r\n", u"a\r\n", 1},
      {u".-\r\n", u"\r\n", 0}, {u"\r\n\r\n/", u"\r\n\r\n ", 1},    {u".-/\r", u"a", 1},
      {u".-/\r.-/", u"a", 1},  {u".-/\n\r.-/", u"a", 1},           {u".-/\u2028.-/", u"a", 1},
  };
  for (const Example& example : examples) {
    ExpectDecodes(example);
  }
}

TEST_F(Decoder, StopsAtAnyOtherCharacter) {
  const char16_t others[] = {
      u' ',      u'a',      u'A',      u'0',      u'\t',     u'\\',     u'|',      u'_',   u'\0',
      u'\u2212', u'\u2013', u'\u00B7', u'\u2022', u'\uFF0E', u'\uFF0F', u'\u2215', 0xD83D, 0xDE00,
  };
  for (const char16_t other : others) {
    ExpectDecodes({u".-/" + std::u16string(1, other) + u"-.../", u"a", 1});
    // The stop comes before the "/", so the open ".-" is dropped without a notification.
    ExpectDecodes({u".-" + std::u16string(1, other) + u"/", u"", 0});
  }
}

TEST_F(Decoder, EveryRowsCodeGivesItsText) {
  for (int row = 1; row <= engine::CodeTable::kRows; ++row) {
    ExpectDecodes({table_.At(2, row) + u"/", table_.At(1, row), 1});
  }
}

TEST_F(Decoder, PendingCodeAndPositionHaveNoSixteenBitBound) {
  // A 70,000-sign code matches no row; the code after it still decodes.
  ExpectDecodes({std::u16string(70000, u'-') + u"/.-/", u"a", 2});
  // 40,000 times "./" is 80,000 characters, so the last code starts past position 65,535.
  std::u16string input;
  for (int i = 0; i < 40000; ++i) {
    input += u"./";
  }
  ExpectDecodes({input + u"----/", std::u16string(40000, u'e') + u"ch", 40001});
}

TEST_F(Decoder, AFailingReceiverLeavesTheOutputMadeBeforeIt) {
  const std::u16string_view input = u"----//.-\r\n/......./-.../";
  // The fourth text repeats the third because "......./" matches no row but still notifies. The
  // line break has no entry of its own and first shows up together with the "a".
  const std::u16string_view notified[] = {u"ch", u"ch ", u"ch \r\na", u"ch \r\na", u"ch \r\nab"};
  ExpectFailingReceiverKeepsOutputSoFar(
      [&](std::u16string& output, auto receiver) {
        engine::DecodeMorse(table_, input, output, receiver);
      },
      notified);
}

// The output's room is claimed a block of input at a time: codes and line
// breaks that end a block or straddle two must come out whole.
TEST_F(Decoder, CodesAtBlockEdgesComeOutWhole) {
  for (std::size_t blocks = 1; blocks <= 2; ++blocks) {
    // The lead moves the first code from ending just before the block's edge to starting just
    // after it. With a lead of the edge minus 5, the "/" of "----/" is the block's last character.
    for (std::size_t before = blocks * engine::detail::kDecodeBlock - 6;
         before <= blocks * engine::detail::kDecodeBlock + 1; ++before) {
      SCOPED_TRACE(before);
      const std::u16string spaces(before, u'/');
      const std::u16string spaced(before, u' ');
      ExpectDecodes({spaces + u"----/----/", spaced + u"chch", before + 2});
      ExpectDecodes({spaces + u"\r\n----/", spaced + u"\r\nch", before + 1});
      ExpectDecodes({spaces + u"--\r\n--/", spaced + u"\r\nch", before + 1});
      ExpectDecodes({spaces + u"-.-./..../.-", spaced + u"ch", before + 2});
    }
  }
}

TEST_F(Decoder, AppendsToTheAccumulatorAndNotifiesAllOfIt) {
  std::u16string output = u"x";
  NotificationLog log(output);
  engine::DecodeMorse(table_, u".-/-.../", output, log.Receiver());
  EXPECT_EQ(output, u"xab");
  // The log counts only the two codes, yet each text begins with the "x" that was there before.
  EXPECT_EQ(log.Texts(), (std::vector<std::u16string>{u"xa", u"xab"}));
}

}  // namespace
