#include "textview/word_motion.h"

#include <gtest/gtest.h>

#include <string>

namespace textview {
namespace {

TextStore StoreOf(const std::u16string& text) {
  TextStore store;
  store.Replace(0, 0, text);
  return store;
}

// Written from Unicode's lists, apart from the classes the code reads: the
// separators (Zs, Zl, Zp) and the controls that QChar::isSpace counts.
TEST(WordMotion, WhiteSpaceIsWhatQtCountsAsSpace) {
  const std::u16string spaces =
      u"\t\n\v\f\r \u0085\u00A0\u1680\u2000\u2001\u2002\u2003\u2004\u2005\u2006\u2007\u2008"
      u"\u2009\u200A\u2028\u2029\u202F\u205F\u3000";
  for (char32_t unit = 0; unit < 0x10000; ++unit) {
    const bool space = spaces.find(static_cast<char16_t>(unit)) != std::u16string::npos;
    EXPECT_EQ(WordClassOf(static_cast<char16_t>(unit)) == WordClass::kWhiteSpace, space)
        << std::hex << static_cast<unsigned>(unit);
  }
  for (const char16_t unit : std::u16string(u".,?!@#$:;-<>[](){}=/+%&^*'\"`~|\\")) {
    EXPECT_EQ(WordClassOf(unit), WordClass::kSeparator) << static_cast<unsigned>(unit);
  }
  for (const char16_t unit : std::u16string{u'a', u'\u00EA', u'_', u'0', u'\u00AD', u'\u200B',
                                            u'\u0301', char16_t{0xD83D}}) {
    EXPECT_EQ(WordClassOf(unit), WordClass::kWord) << static_cast<unsigned>(unit);
  }
}

// o0 n1 e2 ,3 _4 t5 w6 o7 NBSP8 t9 r10 ê11 s12 .13 .14 (15 x16 )17 PS18 _19 _20 e21 n22 d23
const std::u16string kText = u"one, two\u00A0tr\u00EAs..(x)\u2029  end";

TEST(WordMotion, NextAndPreviousWord) {
  const TextStore store = StoreOf(kText);
  struct Case {
    TextStore::Position from, next, previous;
  };
  const Case cases[] = {
      {0, 3, 0},    {1, 3, 0},    {3, 5, 0},    {4, 5, 3},    {5, 9, 3},
      {8, 9, 5},    {9, 13, 5},   {13, 16, 9},  {16, 17, 13}, {17, 18, 16},
      {18, 19, 17}, {19, 21, 18}, {20, 21, 19}, {21, 24, 19}, {24, 24, 21},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NextWord(store, c.from), c.next) << c.from;
    EXPECT_EQ(PreviousWord(store, c.from), c.previous) << c.from;
  }
}

TEST(WordMotion, TheWordAtAPosition) {
  const TextStore store = StoreOf(kText);
  struct Case {
    TextStore::Position at, start, end;
  };
  const Case cases[] = {
      {0, 0, 3},
      {2, 0, 3},
      {3, 3, 4},
      {10, 9, 13},
      {14, 13, 16},
      // at a paragraph's end after a separator, and after a word
      {18, 18, 18},
      {24, 21, 24},
      // a paragraph's start
      {19, 19, 19},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WordAt(store, c.at), std::make_pair(c.start, c.end)) << c.at;
  }
  EXPECT_EQ(EndOfWord(store, 4), 4);  // on white space, no word
  EXPECT_EQ(EndOfWord(store, 8), 8);
}

TEST(WordMotion, AnEmptyText) {
  const TextStore store;
  EXPECT_EQ(NextWord(store, 0), 0);
  EXPECT_EQ(PreviousWord(store, 0), 0);
  EXPECT_EQ(WordAt(store, 0), std::make_pair(TextStore::Position{0}, TextStore::Position{0}));
}

}  // namespace
}  // namespace textview
