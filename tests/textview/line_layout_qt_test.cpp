// LineLayout's lines against Qt's own QTextLayout, in the two faces the boxes
// use, for the same texts, widths and advances.

#include <gtest/gtest.h>

#include <QFont>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QString>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <QTextOption>
#include <cmath>
#include <string>
#include <vector>

#include "bench/czech_prose.h"
#include "textview/line_layout.h"

namespace textview {
namespace {

using Position = LineLayout::Position;
using Wrap = LineLayout::Wrap;

// Qt takes this width in pixels, while LineLayout gets it in 1/64 px, as 180 * 64 = 11520. Both
// sides must go on reading the same constant, or the line starts can't be compared.
constexpr int kWidth = 180;   // px: the box's text area, as near as a whole pixel goes
constexpr int kTabStop = 80;  // px: QTextOption's default

struct Face {
  const char* family;
  int pixelSize;
};
constexpr Face kSerif{"Liberation Serif", 13};
constexpr Face kMono{"Liberation Mono", 12};

// A size in pixels, not points, keeps the advances from depending on the screen's resolution. Qt
// quietly substitutes another face when the family is not installed, so a caller has to check what
// it got.
QFont FontOf(const Face& face) {
  QFont font(QString::fromLatin1(face.family));
  font.setPixelSize(face.pixelSize);
  return font;
}

QTextOption::WrapMode QtWrap(Wrap wrap) {
  return wrap == Wrap::kAnywhere ? QTextOption::WrapAnywhere
                                 : QTextOption::WrapAtWordBoundaryOrAnywhere;
}

// Where Qt starts each line of one paragraph.
std::vector<Position> QtLineStarts(const std::u16string& text, const QFont& font, Wrap wrap) {
  // The string keeps the text's UTF-16 units one for one, so Qt's textStart() counts in the same
  // units as LineLayout's positions.
  const QString string = QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
  QTextLayout layout(string, font);
  QTextOption option;
  option.setWrapMode(QtWrap(wrap));
  layout.setTextOption(option);
  layout.beginLayout();
  std::vector<Position> starts;
  // Qt hands out lines until the text is used up, then an invalid one. The width has to be set
  // before the next createLine(), because it decides how many characters this line takes and so
  // where the next one starts.
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(kWidth);
    starts.push_back(line.textStart());
  }
  layout.endLayout();
  return starts;
}

// Lays the text out from scratch, with the font's metrics handed over as three callbacks. All of
// them answer in 1/64 px, the unit of the width and the tab stop too.
std::vector<Position> OurLineStarts(const std::u16string& text, const QFont& font, Wrap wrap) {
  TextStore store;
  store.Replace(0, 0, text);
  const QFontMetricsF metrics(font);
  // Qt's advances are 26.6 fixed point, rounded to the nearest 1/64; a
  // character beyond the Basic Multilingual Plane is measured as a string.
  // (A string of one soft hyphen measures nothing, the character its hyphen.)
  const auto advanceOf = [metrics](char32_t character) {
    const qreal advance = QChar::requiresSurrogates(character)
                              ? metrics.horizontalAdvance(QString::fromUcs4(&character, 1))
                              : metrics.horizontalAdvance(QChar(character));
    // For example, an advance of 7.22 px is 462.08 sixty-fourths and becomes 462.
    return static_cast<LineLayout::Advance>(std::lround(advance * 64));
  };
  // A negative right bearing is ink past the advance.
  const auto overhangOf = [metrics](char16_t unit) {
    // The sign is turned round: a bearing of -0.5 px gives an overhang of 32, and one of 1.25 px,
    // where the ink stops short of the advance, gives -80.
    return static_cast<LineLayout::Advance>(std::lround(-metrics.rightBearing(QChar(unit)) * 64));
  };
  // Kerning: what a pair shaped together lacks of its two advances.
  const auto kerningOf = [metrics, advanceOf](char16_t first, char16_t second) {
    const QChar units[] = {QChar(first), QChar(second)};
    const QString pair(units, 2);
    // The pair is rounded before the two rounded advances are taken off, so advances plus kerning
    // add up to exactly the pair's rounded width. A pair of 12.5 px (800) whose characters measure
    // 7 px (448) and 6 px (384) gives 800 - 832 = -32.
    return static_cast<LineLayout::Advance>(std::lround(metrics.horizontalAdvance(pair) * 64)) -
           advanceOf(first) - advanceOf(second);
  };
  const LineLayout layout(store, advanceOf, kWidth * 64, kTabStop * 64, wrap, overhangOf,
                          kerningOf);
  std::vector<Position> starts;
  for (Position line = 0; line < layout.LineCount(); ++line)
    starts.push_back(layout.LineAt(line).start);
  return starts;
}

struct Text {
  const char* name;
  std::u16string text;
};

std::u16string Repeated(std::u16string_view text, int times) {
  std::u16string repeated;
  for (int i = 0; i < times; ++i) repeated += text;
  return repeated;
}

// Each text must stay a single paragraph: QtLineStarts lays out just one, while the store would
// split the text at U+2029. Forced breaks are therefore written as U+2028, which ends a line
// within the paragraph.
std::vector<Text> Texts() {
  std::u16string morse;
  // A fixed pattern without any space, beginning "/--.-/.--./", so that breaks can fall only
  // between the signs themselves.
  for (int i = 0; morse.size() < 3'000; ++i) morse += i % 5 == 0 ? u"/" : i % 3 ? u"-" : u".";
  return {
      {"Czech prose with accents",
       u"Příliš žluťoučký kůň úpěl ďábelské ódy. Večer šel domů přes náměstí, kde "
       u"čekalo mnoho lidí, a v okně svítilo světlo."},
      {"Morse", morse},
      {"Morse words",
       u".-- --- .-. -.. ... / .- -. -.. / -- --- .-. ... . / .-.. --- -. --. "
       u"--- -. . ... / .- -. -.. / ... .... --- .-. - / --- -. . ..."},
      {"a long word",
       u"krátké "
       u"nejneobhospodařovávatelnějšímunejneobhospodařovávatelnějšímu"
       u"nejneobhospodařovávatelnějšímu slovo"},
      {"spaces at line ends",
       u"slovo slovo slovo slovo slovo            slovo slovo slovo slovo "
       u"slovo slovo slovo slovo slovo slovo                            "
       u"                                                konec"},
      {"line breaks",
       u"první řádek\u2028druhý\u2028\u2028po prázdném řádku dlouhý text, který "
       u"se musí zalomit\u2028"},
      {"tabs", u"sloupec\tdruhý\tsloupec\ttřetí\t\t\tčtvrtý\tpátý sloupec\ta\tb\tc\td\te"},
      {"zero-width spaces",
       u"dlouhé\u200Bslovo\u200Bs\u200Bmezerami\u200Bnulové\u200Bšířky"
       u"\u200Ba\u200Bještě\u200Bdelší\u200Bpokračování"},
      {"emoji", Repeated(u"\U0001F600", 40)},
      {"mathematical letters",
       u"\U0001D400\U0001D401\U0001D402\U0001D403\U0001D404\U0001D405\U0001D406\U0001D407"
       u"\U0001D408\U0001D409\U0001D40A\U0001D40B\U0001D40C\U0001D40D\U0001D40E\U0001D40F"
       u"\U0001D410\U0001D411\U0001D412\U0001D413\U0001D414\U0001D415\U0001D416\U0001D417"
       u"\U0001D418\U0001D419"},
      {"soft hyphens",
       Repeated(
           u"Jsou to nej\u00ADne\u00ADob\u00ADhos\u00ADpo\u00ADda\u00AD\u0159o\u00ADv\u00E1\u00AD"
           u"va\u00ADtel\u00ADn\u011Bj\u00AD\u0161\u00ED\u00ADmi ",
           4)},
      {"no-break spaces",
       u"čísla 10\u00A0000 a 20\u00A0000 a 30\u202F000 a 40\u2007000 a "
       u"50\u00A0000\u00A0000\u00A0000\u00A0000 a tak dále až do konce"},
  };
}

TEST(LineLayoutAgainstQt, BreaksEveryTableTextWhereQtDoes) {
  for (const Face& face : {kSerif, kMono}) {
    const QFont font = FontOf(face);
    // With a substituted face the comparison would pass or fail for some other font, so the test
    // stops here, and its message names the fonts needed.
    ASSERT_EQ(QFontInfo(font).family(), QString::fromLatin1(face.family)) << "fonts-liberation2";
    for (const Wrap wrap : {Wrap::kAnywhere, Wrap::kAtWordBoundaryOrAnywhere}) {
      for (const Text& text : Texts()) {
        EXPECT_EQ(OurLineStarts(text.text, font, wrap), QtLineStarts(text.text, font, wrap))
            << text.name << ", " << face.family << ", "
            << (wrap == Wrap::kAnywhere ? "anywhere" : "at word boundaries");
      }
    }
  }
}

// Many paragraphs of generated prose: kerning could move a break where a line
// fits within a pixel; count how often.
TEST(LineLayoutAgainstQt, BreaksProseWhereQtDoes) {
  for (const Face& face : {kSerif, kMono}) {
    const QFont font = FontOf(face);
    for (const Wrap wrap : {Wrap::kAnywhere, Wrap::kAtWordBoundaryOrAnywhere}) {
      int lines = 0;
      int differing = 0;
      for (std::uint32_t seed = 1; seed <= 40; ++seed) {
        std::u16string prose = CzechProse(2'000, seed);
        // Dropping the carriage returns first lets a "\r\n" become one space, not two. With the
        // line feeds replaced as well, the prose runs on as one paragraph.
        std::erase(prose, u'\r');
        std::replace(prose.begin(), prose.end(), u'\n', u' ');
        const std::vector<Position> ours = OurLineStarts(prose, font, wrap);
        const std::vector<Position> qt = QtLineStarts(prose, font, wrap);
        lines += static_cast<int>(qt.size());
        // Counts whole paragraphs, however many of their lines differ.
        if (ours != qt) ++differing;
        // Stops at the first index where the starts part: {0, 30, 61} against {0, 30, 59} gives 2.
        // If one list is the beginning of the other, it is the shorter one's length.
        std::size_t line = 0;
        while (line < ours.size() && line < qt.size() && ours[line] == qt[line]) ++line;
        EXPECT_EQ(ours, qt) << face.family << " seed " << seed << ", first differing line " << line;
      }
      std::printf("%s %d px, %s: %d of 40 paragraphs differ, %d lines\n", face.family,
                  face.pixelSize, wrap == Wrap::kAnywhere ? "anywhere" : "words", differing, lines);
    }
  }
}

// Where Qt's line breaking lets a line break between two characters neither
// of which is white space, against the character classes' reading of the
// Unicode rules, on texts that hold every class the boxes meet.
TEST(BreakOpportunitiesAgainstQt, BreakWhereQtBreaksBetweenCharacters) {
  const std::u16string texts[] = {
      u"Kostelce-nad-\u010Cern\u00FDmi-lesy a\u2014b c/d http://x.cz/a-b?c=d&e=f#g",
      u"a-b a/1 1-2 10-15 a--b a\u2013b x)y ]a }b a|b a\\b a~b a@b a#b a*b a^b a_b a`b",
      u"ab(cd) a.b a,b \"a\" 'x' a+b a=b a:b a;b a!b a?b 5% $5 -5 a-5 3.14 1,000 (1) [x]",
      u".--..-./-.-.--...-/--.-.-.- \u00BFQu\u00E9? \u00ABa\u00BB \u201Ea\u201C 1\u2030 \u20AC5",
      u"\U0001F600\U0001F600a\U0001F600b \U0001F44D\U0001F3FB\U0001F44D "
      u"\U0001F468\u200D\U0001F469\U0001F467 \U0001F1E8\U0001F1FF\U0001F1E8\U0001F1FF\U0001F1E8",
      u"\u4E00\u4E01\u3002\u4E02\u3001\u300C\u4E03\u300D\u30FC\u30A2\u3041\u3042 "
      u"\uAC00\uAC01\u1100\u1161\u11A8 \u05D0\u05D1-\u05D2\u05BC \u05D3\u2010\u05D4",
      u"a.1 1./ a/1 1/2 1.% a/% 1/$ x.5. 2/3/4 a.b.1 1.2.3% 12:30 (5)% [1]$ 1).",
      u"e\u0301-f\u0301 a\u00A0-b a\u2011b a\u2060b \u0661\u0662-\u0663 x\u00B4y a\u2026b a\u2044b",
  };
  for (const std::u16string& text : texts) {
    const QString string = QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
    QTextBoundaryFinder qt(QTextBoundaryFinder::Line, string);
    BreakOpportunities ours;
    bool started = false;
    QString differences;
    for (qsizetype i = 0; i < string.size(); ++i) {
      const QChar unit = string[i];
      // A pair is handled whole at its high surrogate, which reads the unit after it, so the texts
      // must hold complete pairs.
      if (unit.isLowSurrogate()) continue;
      const char32_t character =
          unit.isHighSurrogate() ? QChar::surrogateToUcs4(unit, string[i + 1]) : unit.unicode();
      // QChar counts the no-break space as white space too, so the characters on either side of it
      // are not compared.
      if (unit.isSpace()) {
        started = false;
        continue;
      }
      // The first character after white space only begins a new run, having no neighbour to break
      // from.
      if (!started) {
        ours.Start(character);
        started = true;
        continue;
      }
      // Qt is asked about the index where the character begins, which for a pair is its high
      // surrogate.
      qt.setPosition(i);
      if (ours.Before(character) != qt.isAtBoundary()) {
        // Differences are gathered so that one failure lists them all. A disagreement before the b
        // of "a-b" reads " 2 (U+0062)".
        differences += QStringLiteral(" %1 (U+%2)").arg(i).arg(character, 4, 16, QLatin1Char('0'));
      }
    }
    EXPECT_TRUE(differences.isEmpty()) << string.toStdString() << ":" << differences.toStdString();
  }
}

}  // namespace
}  // namespace textview

int main(int argc, char** argv) {
  // Fonts and their metrics need the application object, so it must exist before the tests run. It
  // also takes Qt's own options out of argv before GoogleTest reads the rest.
  QGuiApplication application(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
