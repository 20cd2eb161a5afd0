/*
 * Runs engine::EncodeText over plain texts and compares the Morse it appends and the notifications
 * it sends with expected ones. The unit of work is one character, the pair "ch" or the pair
 * "\r\n"; each unit sent gives one notification, and the first character that cannot be sent ends
 * the run with the output so far kept. ExpectEncodes checks this for an empty output, while
 * separate tests cover output that already holds text, a receiver that fails, and inputs long
 * enough to pass the encoder's claims of room or sixteen-bit positions.
 */
#include "engine/encoder.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "tests/engine/notification_log.h"

namespace {

// The count is of units, not characters: "chata" has five characters but four notifications. The
// views own nothing, so strings built for a case must outlive the call that uses them.
struct Example {
  std::u16string_view input;
  std::u16string_view output;
  std::size_t notifications;
};

void ExpectEncodes(const Example& example) {
  SCOPED_TRACE(::testing::PrintToString(std::u16string(example.input)));
  std::u16string output;
  NotificationLog log(output);
  engine::EncodeText(example.input, output, log.Receiver());
  EXPECT_EQ(output, example.output);
  EXPECT_EQ(log.Count(), example.notifications);
  log.ExpectGrowingPrefixesOf(output);
  // Every unit is notified, the last one included.
  EXPECT_EQ(log.Latest(), output);
}

TEST(Encoder, WorkedExamples) {
  // A letter or sign is sent as its code and a "/", a space as the "/" alone, so "a b" gives two
  // slashes in a row. Accents and case are lost, but case still matters for the digraph: "chata"
  // starts with "----/", "Chata" with "-.-./..../". Unlike in the decoder, a line break is
  // notified, which makes "a\r\nb" three.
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
  // The pair is taken from left to right and only when the two letters touch. In "cch" the first
  // "c" goes out alone and the second joins the "h"; in "chh" the last "h" is left over and sent
  // by itself.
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
  // The character right after "\r" decides. In "\r\r\nb" the first "\r" is followed by another
  // "\r", so the run ends there with no output, although a whole pair comes next.
  const Example examples[] = {
      {u"\r\n", u"\r\n", 1}, {u"\r\n\r\n", u"\r\n\r\n", 2}, {u"a\r\n", u".-/\r\n", 2},
      {u"a\r", u".-/", 1},   {u"a\rb", u".-/", 1},          {u"a\n\rb", u".-/", 1},
      {u"\r\r\nb", u"", 0},  {u"a\u2028b", u".-/", 1},
  };
  for (const Example& example : examples) {
    ExpectEncodes(example);
  }
}

// A digraph, a line break or a stop must be found wherever it falls among
// plain characters.
TEST(Encoder, FindsDigraphsLineBreaksAndStopsAtEveryOffset) {
  for (std::size_t offset = 0; offset < 10; ++offset) {
    SCOPED_TRACE(offset);
    const std::u16string lead(offset, u'e');
    std::u16string sent;
    for (std::size_t i = 0; i < offset; ++i) {
      sent += u"./";
    }
    const std::u16string eights = u"eeeeeeee";
    // The eight codes lack their last "/", which the cases below add.
    const std::u16string eightsSent = u"./././././././.";
    // The count is the lead, one unit for the pair, and the eight letters after it.
    ExpectEncodes({lead + u"ch" + eights, sent + u"----/" + eightsSent + u"/", offset + 9});
    ExpectEncodes({lead + u"c" + eights, sent + u"-.-./" + eightsSent + u"/", offset + 9});
    ExpectEncodes({lead + u"\r\n" + eights, sent + u"\r\n" + eightsSent + u"/", offset + 9});
    // A "\r" before an "e" is no pair, so it ends the run just as "#" does, and only the lead is
    // sent.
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

// Every character the encoder accepts, with its code listed here by hand
// rather than read from engine/alphabet.h; every other character value, alone,
// is untranslatable.
TEST(Encoder, SendsTheListedCodeOfEveryCharacterAndNoOther) {
  // The codes stand without their closing "/", which the loop below adds, so the empty code of the
  // space still sends one "/".
  const struct {
    char16_t character;
    std::u16string_view code;
  } cases[] = {
      // clang-format off
      {u' ', u""},
      {u'a', u".-"}, {u'A', u".-"}, {u'\u00E1', u".-"}, {u'\u00C1', u".-"},
      {u'b', u"-..."}, {u'B', u"-..."},
      {u'c', u"-.-."}, {u'C', u"-.-."}, {u'\u010D', u"-.-."}, {u'\u010C', u"-.-."},
      {u'd', u"-.."}, {u'D', u"-.."}, {u'\u010F', u"-.."}, {u'\u010E', u"-.."},
      {u'e', u"."}, {u'E', u"."}, {u'\u00E9', u"."}, {u'\u00C9', u"."}, {u'\u011B', u"."}, {u'\u011A', u"."},
      {u'f', u"..-."}, {u'F', u"..-."},
      {u'g', u"--."}, {u'G', u"--."},
      {u'h', u"...."}, {u'H', u"...."},
      {u'i', u".."}, {u'I', u".."}, {u'\u00ED', u".."}, {u'\u00CD', u".."},
      {u'j', u".---"}, {u'J', u".---"},
      {u'k', u"-.-"}, {u'K', u"-.-"},
      {u'l', u".-.."}, {u'L', u".-.."},
      {u'm', u"--"}, {u'M', u"--"},
      {u'n', u"-."}, {u'N', u"-."}, {u'\u0148', u"-."}, {u'\u0147', u"-."},
      {u'o', u"---"}, {u'O', u"---"}, {u'\u00F3', u"---"}, {u'\u00D3', u"---"},
      {u'p', u".--."}, {u'P', u".--."},
      {u'q', u"--.-"}, {u'Q', u"--.-"},
      {u'r', u".-."}, {u'R', u".-."}, {u'\u0159', u".-."}, {u'\u0158', u".-."},
      {u's', u"..."}, {u'S', u"..."}, {u'\u0161', u"..."}, {u'\u0160', u"..."},
      {u't', u"-"}, {u'T', u"-"}, {u'\u0165', u"-"}, {u'\u0164', u"-"},
      {u'u', u"..-"}, {u'U', u"..-"}, {u'\u00FA', u"..-"}, {u'\u00DA', u"..-"}, {u'\u016F', u"..-"}, {u'\u016E', u"..-"},
      {u'v', u"...-"}, {u'V', u"...-"},
      {u'w', u".--"}, {u'W', u".--"},
      {u'x', u"-..-"}, {u'X', u"-..-"},
      {u'y', u"-.--"}, {u'Y', u"-.--"}, {u'\u00FD', u"-.--"}, {u'\u00DD', u"-.--"},
      {u'z', u"--.."}, {u'Z', u"--.."}, {u'\u017E', u"--.."}, {u'\u017D', u"--.."},
      {u'1', u".----"},
      {u'2', u"..---"},
      {u'3', u"...--"},
      {u'4', u"....-"},
      {u'5', u"....."},
      {u'6', u"-...."},
      {u'7', u"--..."},
      {u'8', u"---.."},
      {u'9', u"----."},
      {u'0', u"-----"},
      {u'.', u"......"},
      {u',', u"--..--"},
      {u'?', u"..--.."},
      {u'=', u"-...-"},
      {u'-', u"-....-"},
      {u':', u"---..."},
      {u';', u"-.-.-."},
      {u'/', u"-..-."},
      {u'!', u"--..-"},
      // clang-format on
  };
  std::u16string accepted;
  for (const auto& c : cases) {
    ExpectEncodes({std::u16string_view(&c.character, 1), std::u16string(c.code) + u"/", 1});
    accepted += c.character;
  }
  ExpectEncodes({u"ch", u"----/", 1});
  // The counter is wider than the characters it tests: a char16_t would wrap from 0xFFFF to 0 and
  // the loop would not end. "\r" and "\n" are also refused here, since each stands alone.
  for (char32_t value = 0; value <= 0xFFFF; ++value) {
    const auto character = static_cast<char16_t>(value);
    if (accepted.find(character) == std::u16string::npos) {
      std::u16string output;
      engine::EncodeText(std::u16string_view(&character, 1), output, [](std::u16string_view) {});
      EXPECT_EQ(output, u"") << "U+" << std::hex << static_cast<unsigned>(value);
    }
  }
}

TEST(Encoder, AppendsToTheAccumulatorAndNotifiesAllOfIt) {
  std::u16string output = u"x";
  NotificationLog log(output);
  engine::EncodeText(u"ab", output, log.Receiver());
  EXPECT_EQ(output, u"x.-/-.../");
  // Ends the test on a wrong count, before Texts()[0] could read from an empty list.
  ASSERT_EQ(log.Texts().size(), 2u);
  EXPECT_EQ(log.Texts()[0], u"x.-/");
}

TEST(Encoder, AFailingReceiverLeavesTheOutputOfTheUnitsBeforeIt) {
  const std::u16string_view input = u"ch a\r\nb";
  // Five units, five texts: the pair, the space (a bare "/"), the "a", the line break and the "b".
  const std::u16string_view notified[] = {u"----/", u"----//", u"----//.-/", u"----//.-/\r\n",
                                          u"----//.-/\r\n-.../"};
  ExpectFailingReceiverKeepsOutputSoFar(
      [&](std::u16string& output, auto receiver) { engine::EncodeText(input, output, receiver); },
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
  // Each "." is sent as seven characters, so the dots alone fill more than two claims. With a
  // claim of 100, 200 / 7 gives 28, plus 5 makes 33 dots and 231 characters.
  const std::size_t dots = 2 * engine::detail::kEncodeClaim / 7 + 5;
  // Each step adds one "a" of three characters in front and one more dot. As 3 and 7 share no
  // factor, seven steps in a row start the dots at each remainder modulo 7, and 28 steps go
  // through them four times.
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
      // The input holds only "a" and ".", so its size is also its number of units; the tail adds
      // its own, with a pair counted once.
      ExpectEncodes({input + std::u16string(tail.tail), expected + std::u16string(tail.sent),
                     input.size() + tail.units});
    }
  }
}

TEST(Encoder, PositionGoesPastSixteenBits) {
  // The digraph and the line break start at positions 70,000 and 70,002, beyond what sixteen bits
  // can count. They and the "A" are three units, hence 70,003 notifications.
  const std::u16string input = std::u16string(70000, u'e') + u"ch\r\nA";
  std::u16string output;
  std::size_t notifications = 0;
  engine::EncodeText(input, output, [&](std::u16string_view) { ++notifications; });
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
