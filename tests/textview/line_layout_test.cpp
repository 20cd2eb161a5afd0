#include "textview/line_layout.h"

#include <gtest/gtest.h>

#include <atomic>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace textview {
namespace {

using Position = LineLayout::Position;
using Wrap = LineLayout::Wrap;

constexpr LineLayout::Advance kPixel = 64;

// One pixel a unit, as a fixed-pitch face would give.
LineLayout::Advance Uniform(char32_t) { return kPixel; }
// Advances that differ from unit to unit, as a proportional face's do.
LineLayout::Advance Varied(char32_t character) {
  return static_cast<LineLayout::Advance>(40 + character % 7 * 9);
}

// What each line shows, in order.
std::vector<std::u16string> LineTexts(const TextStore& store, const LineLayout& layout) {
  std::vector<std::u16string> texts;
  for (Position line = 0; line < layout.LineCount(); ++line) {
    const LineLayout::Line range = layout.LineAt(line);
    // Text takes a start and a count, hence the subtraction.
    texts.push_back(store.Text(range.start, range.end - range.start));
  }
  return texts;
}

// Lays out a text with one pixel a unit, so widths can be read as counts: 5 units is 320. Tab
// stops are 4 units apart, and no overhang or kerning is passed. The result holds copies, so it
// outlives the store and the layout.
std::vector<std::u16string> Layout(std::u16string_view text, LineLayout::Advance widthInUnits,
                                   Wrap wrap) {
  TextStore store;
  store.Replace(0, 0, text);
  const LineLayout layout(store, Uniform, widthInUnits * kPixel, 4 * kPixel, wrap);
  return LineTexts(store, layout);
}

// The lines joined together give back the text, except for a paragraph separator, which no line
// contains.
struct BreakCase {
  const char* name;
  std::u16string_view text;
  Wrap wrap;
  std::vector<std::u16string> lines;  // at 5 units a line
};

TEST(LineLayout, BreaksAsQtTextLayoutDoes) {
  constexpr Wrap kWord = Wrap::kAtWordBoundaryOrAnywhere;
  constexpr Wrap kAny = Wrap::kAnywhere;
  const BreakCase cases[] = {
      {"an empty text shows one empty line", u"", kWord, {u""}},
      {"words that fit share a line", u"ab cd", kWord, {u"ab cd"}},
      {"a word that does not fit moves down", u"ab cde", kWord, {u"ab ", u"cde"}},
      {"white space at the end hangs", u"abcde   fg", kWord, {u"abcde   ", u"fg"}},
      {"a word wider than a line breaks anywhere",
       u"ab cdefghijk",
       kWord,
       {u"ab ", u"cdefg", u"hijk"}},
      {"no-break spaces do not break",
       u"ab\u00A0cd\u202Fef g",
       kWord,
       {u"ab\u00A0cd", u"\u202Fef g"}},
      {"a zero-width space may break", u"abc\u200Bdefg", kWord, {u"abc\u200B", u"defg"}},
      {"a line break ends the line", u"ab\u2028cd", kWord, {u"ab\u2028", u"cd"}},
      {"a hyphen may break before a letter", u"ab-cdef", kWord, {u"ab-", u"cdef"}},
      {"but not before a digit", u"x ab-12", kWord, {u"x ", u"ab-12"}},
      {"a slash may break before a letter", u"ab/cdef", kWord, {u"ab/", u"cdef"}},
      {"ideographs break between them",
       u"ab \u4E00\u4E01\u4E02\u4E03\u4E04",
       kWord,
       {u"ab \u4E00\u4E01", u"\u4E02\u4E03\u4E04"}},
      {"a line break at the end leaves an empty line", u"ab\u2028", kAny, {u"ab\u2028", u""}},
      {"a tab goes to the next stop", u"a\tbcdef", kWord, {u"a\t", u"bcdef"}},
      {"anywhere fills each line", u"ab cdefgh", kAny, {u"ab cd", u"efgh"}},
      {"anywhere lets white space hang", u"abcde  f", kAny, {u"abcde  ", u"f"}},
      {"a character beyond the Basic Multilingual Plane is one wide",
       u"abcd\U0001F600e",
       kAny,
       {u"abcd\U0001F600", u"e"}},
      {"and never split", u"abcde\U0001F600f", kAny, {u"abcde", u"\U0001F600f"}},
      {"a soft hyphen may break, where its hyphen shows",
       u"ab\u00ADcdef",
       kWord,
       {u"ab\u00AD", u"cdef"}},
      {"the hyphen must fit", u"abcd\u00ADef", kWord, {u"abcd\u00AD", u"ef"}},
      {"else it begins the next line", u"abcde\u00ADf", kWord, {u"abcde", u"\u00ADf"}},
      {"a soft hyphen within a line takes no room",
       u"a\u00ADb\u00ADcde",
       kWord,
       {u"a\u00ADb\u00ADcde"}},
      {"a combining mark stays with its letter", u"abcde\u0301f", kAny, {u"abcd", u"e\u0301f"}},
      {"paragraphs break apart", u"abcdefg\u2029hi", kAny, {u"abcde", u"fg", u"hi"}},
  };
  for (const BreakCase& c : cases) {
    EXPECT_EQ(Layout(c.text, 5, c.wrap), c.lines) << c.name;
  }
}

// Each character beyond the Basic Multilingual Plane has its own advance,
// though many share their first unit.
TEST(LineLayout, MeasuresEachCharacterBeyondThePlaneAsItself) {
  TextStore store;
  store.Replace(0, 0, u"\U0001F400\U0001F400\U0001F600\U0001F600");
  const auto advance = [](char32_t character) {
    return character == U'\U0001F600' ? 3 * kPixel : kPixel;
  };
  const LineLayout layout(store, advance, 5 * kPixel, 4 * kPixel, Wrap::kAnywhere);
  EXPECT_EQ(LineTexts(store, layout),
            (std::vector<std::u16string>{u"\U0001F400\U0001F400\U0001F600", u"\U0001F600"}));
}

// With no width at all a line still takes one unit, which is what lets the layout get to the end
// of the text. The space stays on the line of "b", since it hangs.
TEST(LineLayout, AUnitWiderThanTheLineStillTakesALine) {
  EXPECT_EQ(Layout(u"abc", 0, Wrap::kAnywhere), (std::vector<std::u16string>{u"a", u"b", u"c"}));
  EXPECT_EQ(Layout(u"ab c", 0, Wrap::kAtWordBoundaryOrAnywhere),
            (std::vector<std::u16string>{u"a", u"b ", u"c"}));
}

// Each line found by its number holds the positions that find it.
void ExpectConsistentIndex(const TextStore& store, const LineLayout& layout) {
  // Follows where the next line must start. For "abcdefg" + separator + "hi" at five units the
  // lines are 0-5, 5-7 and 8-10: a wrapped line starts at the end of the one before, while a new
  // paragraph starts one further on, past the separator.
  Position expectedStart = 0;
  for (Position line = 0; line < layout.LineCount(); ++line) {
    const LineLayout::Line range = layout.LineAt(line);
    ASSERT_EQ(range.start, expectedStart) << line;
    ASSERT_EQ(layout.LineOf(range.start), line);
    // An empty line has no last position of its own to look up.
    if (range.end > range.start) {
      ASSERT_EQ(layout.LineOf(range.end - 1), line);
    }
    const bool lastOfParagraph =
        line + 1 == layout.LineCount() || layout.LineAt(line + 1).paragraph != range.paragraph;
    if (lastOfParagraph) {
      ASSERT_EQ(layout.LineOf(range.end), line);
      expectedStart = range.end + 1;
    } else {
      expectedStart = range.end;
    }
    if (range.start == store.ParagraphStart(range.paragraph)) {
      ASSERT_EQ(layout.FirstLineOf(range.paragraph), line);
    }
  }
  // The last line also adds one, for a separator that does not exist, so a full cover ends at
  // Size() + 1.
  ASSERT_EQ(expectedStart, store.Size() + 1);
}

std::u16string RandomText(std::mt19937_64& random, std::size_t count, bool plain) {
  static constexpr char16_t kUnits[] = u".-/.-/.-/ \u2029\u2028\t\u00A0\u200B\u0301\u00AD";
  std::u16string text;
  while (text.size() < count) {
    const std::size_t pick = random() % (plain ? 3 : sizeof kUnits / sizeof kUnits[0] - 1);
    if (!plain && random() % 40 == 0) {
      text += random() % 2 == 0 ? u"\U0001F600" : u"\U0001F400";
    } else {
      text += kUnits[pick];
    }
  }
  return text;
}

// Ink past the advance for some units, kerning for some pairs: what a
// proportional face adds.
LineLayout::Advance Overhang(char16_t unit) { return unit == u'/' ? 30 : unit == u'-' ? 3 : 0; }
// A dash after a dot loses 64, the whole of a Uniform advance, so it adds nothing to the line's
// width. The pair of space and slash is the one that moves apart.
LineLayout::Advance Kerning(char16_t first, char16_t second) {
  if (first == u'-' && second == u'.') return -40;
  if (first == u'.' && second == u'-') return -64;
  return first == u' ' && second == u'/' ? 7 : 0;
}

struct IncrementalCase {
  const char* name;
  Wrap wrap;
  LineLayout::Advance (*advance)(char32_t);
  LineLayout::OverhangOf overhang;
  LineLayout::KerningOf kerning;
  Position linesAtOnce;
};

// Thousands of edits, each followed by Apply, give the lines a fresh layout
// of the same text gives, line by line: in both modes, with one advance
// (lines by arithmetic) and many, in short paragraphs and long ones.
TEST(LineLayout, ApplyAfterEachEditEqualsABreakFromScratch) {
  const IncrementalCase cases[] = {
      {"anywhere, one advance", Wrap::kAnywhere, Uniform, {}, {}, LineLayout::kLinesAtOnce},
      {"anywhere, many advances", Wrap::kAnywhere, Varied, {}, {}, LineLayout::kLinesAtOnce},
      {"words, one advance",
       Wrap::kAtWordBoundaryOrAnywhere,
       Uniform,
       {},
       {},
       LineLayout::kLinesAtOnce},
      {"words, many advances",
       Wrap::kAtWordBoundaryOrAnywhere,
       Varied,
       {},
       {},
       LineLayout::kLinesAtOnce},
      {"anywhere, one advance, ink and kerning", Wrap::kAnywhere, Uniform, Overhang, Kerning,
       LineLayout::kLinesAtOnce},
      {"words, many advances, ink and kerning", Wrap::kAtWordBoundaryOrAnywhere, Varied, Overhang,
       Kerning, LineLayout::kLinesAtOnce},
      {"anywhere, many advances, two lines at once", Wrap::kAnywhere, Varied, Overhang, Kerning, 2},
      {"words, many advances, two lines at once",
       Wrap::kAtWordBoundaryOrAnywhere,
       Varied,
       {},
       {},
       2},
  };
  for (const IncrementalCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Seeded alike for each case, so a failing round comes up again on the next run.
    std::mt19937_64 random(99);
    TextStore store;
    // A long paragraph of plain units, then short mixed ones.
    store.Replace(0, 0,
                  RandomText(random, 3'000, true) + u"\u2029" + RandomText(random, 2'000, false));
    // 837 in all: 13 Uniform units make 832 and leave 5. A dash's ink of 3 fits into that, a
    // slash's 30 does not.
    const LineLayout::Advance width = 13 * kPixel + 5;
    LineLayout layout(store, c.advance, width, 3 * kPixel, c.wrap, c.overhang, c.kerning);
    layout.SetLinesAtOnce(c.linesAtOnce);
    int unsettled = 0;
    for (int round = 0; round < 700; ++round) {
      const std::uint64_t kind = random() % 10;
      const auto size = static_cast<std::uint64_t>(store.Size());
      // The end of the text is among the positions, so some edits append.
      const auto position = static_cast<Position>(random() % (size + 1));
      Position removed = 0;
      std::u16string added;
      if (kind < 4) {
        added = RandomText(random, 1, kind < 2);  // a typed unit
      } else if (kind < 6) {
        removed = 1 + static_cast<Position>(random() % 2);  // Backspace or Delete
      } else if (kind < 8) {
        removed = static_cast<Position>(random() % 60);
        added = RandomText(random, random() % 60, kind == 6);
      } else if (kind < 9) {
        added = RandomText(random, 500, random() % 2 == 0);  // a paste
      } else {
        removed = static_cast<Position>(random() % 700);
      }
      // Keeps the text from growing without end; the store cuts the removal off at the end of the
      // text.
      if (store.Size() > 12'000) removed += 3'000;
      // Replace runs first, as the argument, so the store already holds the new text when Apply
      // reads the edit.
      layout.Apply(store.Replace(position, removed, added));
      // Unsettled, the lines still cover the text in order; some edits are
      // followed by another at once, some settle in steps.
      if (!layout.Settled()) {
        ++unsettled;
        ExpectConsistentIndex(store, layout);
        // Skips the comparison, so that the next edit meets a layout that still has lines to
        // settle.
        if (random() % 2 == 0) continue;
        // Settle returns true once nothing is left; the steps of one to five leave off at many
        // different places.
        while (!layout.Settle(1 + static_cast<Position>(random() % 5))) {
        }
      }
      const LineLayout fresh(store, c.advance, width, 3 * kPixel, c.wrap, c.overhang, c.kerning);
      // Equal counts come first, so that the loop below asks both layouts for lines they have.
      ASSERT_EQ(layout.LineCount(), fresh.LineCount()) << round;
      for (Position line = 0; line < fresh.LineCount(); ++line) {
        const LineLayout::Line a = layout.LineAt(line);
        const LineLayout::Line b = fresh.LineAt(line);
        ASSERT_TRUE(a.start == b.start && a.end == b.end && a.paragraph == b.paragraph)
            << round << " line " << line << ": " << a.start << "-" << a.end << " vs " << b.start
            << "-" << b.end;
      }
      if (round % 100 == 0) ExpectConsistentIndex(store, layout);
    }
    // With two lines at once, some edit must have left work over, or the case would not have tried
    // Settle at all.
    EXPECT_TRUE(c.linesAtOnce == LineLayout::kLinesAtOnce || unsettled > 0);
    ExpectConsistentIndex(store, layout);
  }
}

// Lines that never meet their old breaks again (each holds 13 units, and the
// edits move them by one): an edit before the lines settled so far, or among
// them, breaks no more than it may at once, and the lines settle right.
TEST(LineLayout, AnEditWhileUnsettledBreaksNoMoreThanItMayAtOnce) {
  TextStore store;
  store.Replace(0, 0, u"/" + std::u16string(40'000, u'.'));
  const auto advance = [](char32_t character) { return character == U'/' ? 100 : kPixel; };
  const LineLayout::Advance width = 13 * kPixel + 5;
  LineLayout layout(store, advance, width, 4 * kPixel, Wrap::kAnywhere);
  layout.SetLinesAtOnce(16);
  layout.Apply(store.Replace(5, 0, u"."));
  ASSERT_FALSE(layout.Settled());
  EXPECT_FALSE(layout.Settle(500));
  for (const Position position : {3, 2'000, 9'000, 1}) {
    layout.Apply(store.Replace(position, 0, u"."));
    EXPECT_FALSE(layout.Settled()) << position;
    ExpectConsistentIndex(store, layout);
    // Not broken again yet, 100 lines past the edit: the old line is there still.
    const LineLayout fresh(store, advance, width, 4 * kPixel, Wrap::kAnywhere);
    const Position line = layout.LineOf(position) + 100;
    EXPECT_NE(layout.LineAt(line).start, fresh.LineAt(line).start) << position;
  }
  while (!layout.Settle(7)) {
  }
  const LineLayout fresh(store, advance, width, 4 * kPixel, Wrap::kAnywhere);
  ASSERT_EQ(layout.LineCount(), fresh.LineCount());
  for (Position line = 0; line < fresh.LineCount(); ++line) {
    ASSERT_EQ(layout.LineAt(line).start, fresh.LineAt(line).start) << line;
  }
}

// Where the lines after an edit never meet the old ones, an edit breaks no
// more lines than it may at once whatever the paragraph held: lines by
// arithmetic, or a paragraph the edit splits. The rest settle right.
TEST(LineLayout, AnEditOfAnyParagraphBreaksNoMoreThanItMayAtOnce) {
  struct Case {
    const char* name;
    std::u16string text;
    Position position;
    std::u16string_view added;
  };
  const Case cases[] = {
      {"a wider unit among lines by arithmetic", std::u16string(40'000, u'.'), 5, u"/"},
      {"a paragraph break", u"/" + std::u16string(40'000, u'.'), 20, u"\u2029"},
  };
  const auto advance = [](char32_t character) { return character == U'/' ? 100 : kPixel; };
  const LineLayout::Advance width = 13 * kPixel + 5;
  for (const Case& c : cases) {
    TextStore store;
    store.Replace(0, 0, c.text);
    LineLayout layout(store, advance, width, 4 * kPixel, Wrap::kAnywhere);
    layout.SetLinesAtOnce(16);
    layout.Apply(store.Replace(c.position, 0, c.added));
    EXPECT_FALSE(layout.Settled()) << c.name;
    ExpectConsistentIndex(store, layout);
    while (!layout.Settle(100)) {
    }
    const LineLayout fresh(store, advance, width, 4 * kPixel, Wrap::kAnywhere);
    EXPECT_EQ(LineTexts(store, layout), LineTexts(store, fresh)) << c.name;
  }
}

// Lines by arithmetic end when an edit brings a kerned pair or a unit with
// ink past its advance, even across the edit's ends.
TEST(LineLayout, ArithmeticLinesEndWithKerningOrInkAcrossAnEdit) {
  struct Case {
    const char* name;
    Position position;
    Position removed;
    std::u16string_view added;
  };
  // The dash at 104 comes after the last dot of a full line. Kerning takes back its 64, so the
  // line measures 832, or 835 with the dash's ink, and it still fits in 837 as the fourteenth
  // unit. Counting thirteen units a line would start a ninth line there.
  const Case cases[] = {
      {"a unit kerned with the one after the edit", 50, 0, u"-"},
      {"a unit kerned with the one before the edit", 104, 0, u"-"},
      {"a unit with ink past what a line leaves", 70, 0, u"/"},
  };
  const LineLayout::Advance width = 13 * kPixel + 5;
  for (const Case& c : cases) {
    TextStore store;
    store.Replace(0, 0, std::u16string(104, u'.'));  // eight full lines
    LineLayout layout(store, Uniform, width, 4 * kPixel, Wrap::kAnywhere, Overhang, Kerning);
    layout.Apply(store.Replace(c.position, c.removed, c.added));
    const LineLayout fresh(store, Uniform, width, 4 * kPixel, Wrap::kAnywhere, Overhang, Kerning);
    EXPECT_EQ(LineTexts(store, layout), LineTexts(store, fresh)) << c.name;
  }
}

// Without a break opportunity, word wrapping breaks anywhere: the same lines
// either way, however the advances, ink and kerning fall.
TEST(LineLayout, ARunWithoutBreakOpportunitiesBreaksAsAnywhere) {
  std::mt19937_64 random(4);
  for (int text = 0; text < 50; ++text) {
    std::u16string units;
    for (std::size_t i = 0; i < 500; ++i) {
      units += random() % 9 == 0 ? u".\u0301" : std::u16string(1, u".-/"[random() % 3]);
    }
    TextStore store;
    store.Replace(0, 0, units);
    const auto width = static_cast<LineLayout::Advance>(5 * kPixel + random() % (10 * kPixel));
    const LineLayout words(store, Varied, width, 4 * kPixel, Wrap::kAtWordBoundaryOrAnywhere,
                           Overhang, Kerning);
    const LineLayout anywhere(store, Varied, width, 4 * kPixel, Wrap::kAnywhere, Overhang, Kerning);
    ASSERT_EQ(LineTexts(store, words), LineTexts(store, anywhere)) << text;
  }
}

// Many paragraphs across many blocks, added and removed in bulk.
TEST(LineLayout, KeepsTheLineIndexOverManyParagraphs) {
  TextStore store;
  std::u16string text;
  // Paragraphs of 0 to 36 dots, which at ten units a line take one to four lines; the empty ones
  // still have a line each.
  for (int i = 0; i < 5'000; ++i) text += std::u16string(i % 37, u'.') + u"\u2029";
  store.Replace(0, 0, text);
  LineLayout layout(store, Uniform, 10 * kPixel, 4 * kPixel, Wrap::kAnywhere);
  ExpectConsistentIndex(store, layout);
  layout.Apply(store.Replace(100, 40'000, u""));
  layout.Apply(store.Replace(50, 0, text));
  // Size() is read before Replace changes the text. The new separator makes a paragraph start
  // inside the piece put in.
  layout.Apply(store.Replace(store.Size() - 5'000, 4'000, u"a\u2029b"));
  ExpectConsistentIndex(store, layout);
  const LineLayout fresh(store, Uniform, 10 * kPixel, 4 * kPixel, Wrap::kAnywhere);
  EXPECT_EQ(LineTexts(store, layout), LineTexts(store, fresh));
}

// Paragraphs of words from many scripts, marks, digits and white space: a
// text whose advances and kernings the first paragraphs do not all ask.
std::u16string ManyScripts(std::mt19937_64& random, std::size_t count) {
  static constexpr std::u16string_view kPieces[] = {
      u"a",      u"e",      u"z",      u"\u0159",     u"\u00e1",     u"\u03b1", u"\u0436",
      u"\u4e00", u"\u4e8c", u"\u3002", u"7",          u"3",          u",",      u".",
      u"-",      u"/",      u"(",      u")",          u"\u00a0",     u"\u00ad", u"\u0301",
      u"\u200b", u"\t",     u"\u2028", u"\U0001F600", u"\U0001F400", u"\u05d0"};
  std::u16string text;
  while (text.size() < count) {
    const std::size_t words = 1 + random() % 80;
    for (std::size_t word = 0; word < words; ++word) {
      for (std::size_t unit = 1 + random() % 9; unit > 0; --unit) {
        text += random() % 3 == 0 ? kPieces[random() % std::size(kPieces)]
                                  : std::u16string(1, static_cast<char16_t>(u'a' + random() % 26));
      }
      text += u' ';
    }
    text += u'\u2029';
  }
  return text;
}

// A long text broken on several threads has the lines it has on one, and
// the face is asked on the calling thread only, whatever the threads had to
// hand back: with the first paragraphs asked beforehand or none.
TEST(LineLayout, BrokenOnThreadsAsOnOne) {
  struct ThreadsCase {
    const char* name;
    Wrap wrap;
    LineLayout::Advance (*advance)(char32_t);
    LineLayout::OverhangOf overhang;
    LineLayout::KerningOf kerning;
    Position warmUp;
  };
  const ThreadsCase cases[] = {
      {"words, many advances, ink and kerning", Wrap::kAtWordBoundaryOrAnywhere, Varied, Overhang,
       Kerning, LineLayout::kWarmUp},
      {"words, nothing asked beforehand", Wrap::kAtWordBoundaryOrAnywhere, Varied, Overhang,
       Kerning, 0},
      {"anywhere, one advance", Wrap::kAnywhere, Uniform, {}, {}, 0},
      {"words, many advances", Wrap::kAtWordBoundaryOrAnywhere, Varied, {}, {}, 1'000},
  };
  std::mt19937_64 random(7);
  const std::u16string text = ManyScripts(random, 3 * LineLayout::kUnitsPerThread);
  const std::thread::id caller = std::this_thread::get_id();
  std::atomic<int> elsewhere = 0;
  const auto here = [&] {
    if (std::this_thread::get_id() != caller) ++elsewhere;
  };
  for (const ThreadsCase& c : cases) {
    SCOPED_TRACE(c.name);
    const auto advance = [&](char32_t character) {
      here();
      return c.advance(character);
    };
    LineLayout::OverhangOf overhang;
    if (c.overhang) {
      overhang = [&](char16_t unit) {
        here();
        return c.overhang(unit);
      };
    }
    LineLayout::KerningOf kerning;
    if (c.kerning) {
      kerning = [&](char16_t first, char16_t second) {
        here();
        return c.kerning(first, second);
      };
    }
    const LineLayout::Advance width = 23 * kPixel + 5;
    // Made while the text is empty, so that its face is asked nothing before.
    TextStore store;
    LineLayout many(store, advance, width, 3 * kPixel, c.wrap, overhang, kerning);
    store.Replace(0, 0, text);
    many.RebuildOn(4, c.warmUp);
    LineLayout one(store, c.advance, width, 3 * kPixel, c.wrap, c.overhang, c.kerning);
    one.RebuildOn(1);
    ASSERT_EQ(many.LineCount(), one.LineCount());
    for (Position line = 0; line < one.LineCount(); ++line) {
      const LineLayout::Line a = many.LineAt(line);
      const LineLayout::Line b = one.LineAt(line);
      ASSERT_TRUE(a.start == b.start && a.end == b.end && a.paragraph == b.paragraph)
          << "line " << line << ": " << a.start << "-" << a.end << " vs " << b.start << "-"
          << b.end;
    }
    ExpectConsistentIndex(store, many);
  }
  EXPECT_EQ(elsewhere, 0);
}

// BreakLine goes by a run of letters at once; from any position, in words
// of letters, marks, joiners, hyphens, digits and other scripts, at widths
// from a few units to many, it ends the line where the plain loop does.
TEST(LineBreaker, ARunOfLettersBreaksAsThePlainLoop) {
  std::mt19937_64 random(11);
  std::u16string text = ManyScripts(random, 20'000);
  for (const std::u16string_view word : {u"\u05d0-\u05d1ab-c ", u"ab\u200dcd ", u"a1b2.3/4 ",
                                         u"\u201eab\u201c ", u"ab\u0301\u0301cd "}) {
    for (int k = 0; k < 50; ++k) text.insert(random() % text.size(), word);
  }
  TextStore store;
  store.Replace(0, 0, text);
  for (const Wrap wrap : {Wrap::kAtWordBoundaryOrAnywhere, Wrap::kAnywhere}) {
    for (const LineLayout::Advance units : {3, 11, 40}) {
      SCOPED_TRACE(units);
      LineBreaker breaker(store, FaceAdvances(Varied, Overhang, Kerning), units * kPixel + 5,
                          3 * kPixel, wrap);
      for (Position paragraph = 0; paragraph < store.ParagraphCount(); ++paragraph) {
        const Position end = store.ParagraphEnd(paragraph);
        for (Position at = store.ParagraphStart(paragraph); at < end; ++at) {
          ASSERT_EQ(breaker.BreakLine(at, end), breaker.BreakLinePlain(at, end)) << at;
        }
      }
    }
  }
}

}  // namespace
}  // namespace textview
