/*
 * Compares a freshly built Morse window with a table typed by hand: place, size, stacking, font,
 * colour, focus and names of its controls. ExpectedControls() joins the chart rows, placed by
 * rule, with the rows above and below them into one list, topmost control first. The row-by-row
 * test and the stacking test both read that list, so its order matters as much as its numbers. The
 * window is built anew for each test, and the tests that need real scrolling, drawing or focus
 * show it first.
 */
#include <QAbstractScrollArea>
#include <QFontInfo>
#include <QLabel>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <memory>

#include "tests/ui/window_controls.h"
#include "textview/text_view.h"
#include "ui/frm_morse.h"
#include "ui/picture_box.h"
#include "ui/shown_version.h"

namespace {

enum class Kind { kBox, kPicture, kLabel };
enum class Face { kNone, kTimes, kCourier };

// One control as it should stand right after the window is built. Pictures carry kNone, size 0 and
// a null caption, and the font and text checks skip them. For labels the caption must not be null,
// because it is read as a zero-terminated string.
struct Expected {
  const char* name;
  Kind kind;
  int x, y, width, height;
  Face face;
  int pixelSize;
  bool italic;
  const char16_t* caption;
  bool visible;
};

constexpr Kind B = Kind::kBox;
constexpr Kind P = Kind::kPicture;
constexpr Kind L = Kind::kLabel;
constexpr Face T = Face::kTimes;
constexpr Face C = Face::kCourier;
constexpr Face N = Face::kNone;

// The window's rows above and below the chart, in stacking order, in pixels,
// typed here apart from ui/window_layout.cpp so that a changed table shows.
const Expected kAbove[] = {
    {"txtVystup", B, 8, 304, 201, 161, C, 12, false, u"", true},
    {"txtVstup", B, 8, 48, 201, 161, T, 13, false, u"", true},
    {"imgTitulek", P, 8, 8, 210, 14, N, 0, false, nullptr, true},
    {"imgEndOff", P, 520, 8, 15, 15, N, 0, false, nullptr, true},
    {"imgMinOff", P, 496, 8, 15, 15, N, 0, false, nullptr, true},
    {"imgEndOn", P, 520, 8, 15, 15, N, 0, false, nullptr, false},
    {"imgMinOn", P, 496, 8, 15, 15, N, 0, false, nullptr, false},
    {"lblSmerDekodovani", L, 16, 216, 105, 17, T, 15, true, u"normal -> morse", true},
};
// The four captions marked invisible stand next to the pictures they belong to and overlap them.
// Each comes before its picture here and so lies above it, as lblEnter does over imgEnter.
const Expected kBelow[] = {
    {"lblOProg", L, 456, 448, 65, 17, T, 12, true, u"O programu", false},
    {"lblExit", L, 512, 400, 25, 17, T, 12, true, u"EXIT", false},
    {"lblDelete", L, 152, 288, 33, 17, T, 12, true, u"SMAŽ", false},
    {"imgDelete", P, 176, 272, 32, 32, N, 0, false, nullptr, true},
    {"imgOProg", P, 464, 416, 32, 32, N, 0, false, nullptr, true},
    {"imgExit", P, 504, 416, 32, 32, N, 0, false, nullptr, true},
    {"lblEnter", L, 144, 232, 41, 17, T, 12, true, u"ENTER", false},
    {"imgEnter", P, 176, 208, 32, 32, N, 0, false, nullptr, true},
    {"lblP002", L, 8, 288, 81, 17, T, 15, true, u"Výstup:", true},
    {"lblP001", L, 8, 32, 81, 17, T, 15, true, u"Vstup:", true},
};

// The chart in reading order; row k of a block lies at 32 + 16 k px (the
// punctuation at 208 + 16 k px).
struct ChartRow {
  const char* name;
  const char16_t* caption;
};
// Each caption is padded by hand to fixed columns: the letter at character 0, the code at 3 and
// the word at 9. At 9 px a character, the code starts 27 px and the word 81 px from the start of
// the text. "ch" takes two characters and is therefore followed by one space instead of two.
const ChartRow kLetters[] = {
    {"lblPa", u"a  .-    akát"},
    {"lblPb", u"b  -...  blýskavice"},
    {"lblPc", u"c  -.-.  cílovníci"},
    {"lblPd", u"d  -..   dálava"},
    {"lblPe", u"e  .     erb"},
    {"lblPf", u"f  ..-.  Filipíny"},
    {"lblPg", u"g  --.   Grónská zem"},
    {"lblPh", u"h  ....  hrachovina"},
    {"lblPch", u"ch ----  chléb nám dává"},
    {"lblPi", u"i  ..    ibis"},
    {"lblPj", u"j  .---  jasmín bílý"},
    {"lblPk", u"k  -.-   krákorá"},
    {"lblPl", u"l  .-..  lupíneček"},
    {"lblPm", u"m  --    mává"},
    {"lblPn", u"n  -.    národ"},
    {"lblPo", u"o  ---   ó náš pán"},
    {"lblPp", u"p  .--.  papírníci"},
    {"lblPq", u"q  --.-  kvílí orkán"},
    {"lblPr", u"r  .-.   rarášek"},
    {"lblPs", u"s  ...   sobota"},
    {"lblPt", u"t  -     tón"},
    {"lblPu", u"u  ..-   učený"},
    {"lblPv", u"v  ...-  vyvolený"},
    {"lblPw", u"w  .--   Waltrův vůz"},
    {"lblPx", u"x  -..-  Xénie má"},
    {"lblPy", u"y  -.--  ý se ztrácí"},
    {"lblPz", u"z  --..  zíváme jen"},
};
// Ten rows from 32 px put the last one, lblP0, at 32 + 9 * 16 = 176 px. It ends above the
// punctuation, which starts at 208 px.
const ChartRow kDigits[] = {
    {"lblP1", u"1  .----"}, {"lblP2", u"2  ..---"}, {"lblP3", u"3  ...--"}, {"lblP4", u"4  ....-"},
    {"lblP5", u"5  ....."}, {"lblP6", u"6  -...."}, {"lblP7", u"7  --..."}, {"lblP8", u"8  ---.."},
    {"lblP9", u"9  ----."}, {"lblP0", u"0  -----"},
};
const ChartRow kPunctuation[] = {
    {"lblPtecka", u".  ......"},    {"lblPcarka", u",  --..--"},   {"lblPotaznik", u"?  ..--.."},
    {"lblProvnitko", u"=  -...-"},  {"lblPpomlcka", u"-  -....-"}, {"lblPdvojtecka", u":  ---..."},
    {"lblPstrednik", u";  -.-.-."}, {"lblPlomitko", u"/  -..-."},  {"lblPvykricnik", u"!  --..-"},
};

// The chart labels from the top of their stacking order to the bottom.
const char* const kChartStacking[] = {
    "lblPvykricnik", "lblPtecka",    "lblPcarka",   "lblPotaznik", "lblProvnitko", "lblPpomlcka",
    "lblPdvojtecka", "lblPstrednik", "lblPlomitko", "lblP0",       "lblP2",        "lblP3",
    "lblP4",         "lblP5",        "lblP6",       "lblP7",       "lblP8",        "lblP9",
    "lblP1",         "lblPs",        "lblPt",       "lblPu",       "lblPv",        "lblPw",
    "lblPx",         "lblPy",        "lblPz",       "lblPr",       "lblPj",        "lblPk",
    "lblPl",         "lblPm",        "lblPn",       "lblPo",       "lblPp",        "lblPq",
    "lblPi",         "lblPb",        "lblPc",       "lblPd",       "lblPe",        "lblPf",
    "lblPg",         "lblPh",        "lblPch",      "lblPa",
};

// All 64 rows in stacking order, the chart rows placed by their block.
QList<Expected> ExpectedControls() {
  // Keyed by name because two orders meet here: the tables above give the places in reading order,
  // while kChartStacking gives the order from top to bottom.
  QHash<QString, Expected> chart;
  // Rows are 17 px high but only 16 px apart, so neighbours share one pixel row. lblPa covers 32
  // to 48 and lblPb covers 48 to 64, and the stacking order decides which of them owns row 48.
  const auto addBlock = [&chart](const auto& rows, int left, int width, int firstTop) {
    int top = firstTop;
    for (const ChartRow& row : rows) {
      chart.insert(row.name, {row.name, L, left, top, width, 17, C, 15, false, row.caption, true});
      top += 16;
    }
  };
  // 27 rows: the last, lblPz, starts at 32 + 26 * 16 = 448 px and ends at 465 px, 8 px above the
  // window's lower edge at 473.
  addBlock(kLetters, 224, 217, 32);
  addBlock(kDigits, 456, 73, 32);
  addBlock(kPunctuation, 456, 81, 208);

  QList<Expected> all(std::begin(kAbove), std::end(kAbove));
  for (const char* name : kChartStacking) {
    // The names in kChartStacking must match the chart tables letter for letter, since value()
    // answers an unknown name with a zeroed row and raises no error.
    all.append(chart.value(name));
  }
  all.append(QList<Expected>(std::begin(kBelow), std::end(kBelow)));
  return all;
}

// These are the families that the requested fonts resolve to on the test machine, not the names
// the window asks for. Anything but kTimes gives the monospaced family, so callers rule out kNone
// first.
QString FamilyFor(Face face) {
  return face == Face::kTimes ? QStringLiteral("Liberation Serif")
                              : QStringLiteral("Liberation Mono");
}

}  // namespace

class FrmMorseLayoutTest : public QObject {
  Q_OBJECT

 private slots:
  // QTest calls this before each test function and again before each data row, so no test sees
  // text, focus or visibility left behind by another.
  void init() { window_ = std::make_unique<ui::FrmMorse>(); }
  void cleanup() { window_.reset(); }

  void window_isFramelessBlackAndSized() {
    QCOMPARE(window_->size(), QSize(545, 473));
    QVERIFY(window_->windowFlags().testFlag(Qt::FramelessWindowHint));
    QVERIFY(window_->isWindow());
    QCOMPARE(window_->windowTitle(), QStringLiteral("Dorvexa ") + ui::ShownVersion());
    QVERIFY(!window_->windowIcon().isNull());
    QCOMPARE(window_->palette().color(QPalette::Window), QColor(Qt::black));
    QVERIFY(window_->autoFillBackground());
  }

  void controls_matchTheExpectedRows_data() {
    // The table carries just an index, and the test function builds the list again and takes the
    // row at that index. This works because ExpectedControls() returns the same order on each
    // call.
    QTest::addColumn<int>("row");
    const QList<Expected> rows = ExpectedControls();
    for (int i = 0; i < rows.size(); ++i) {
      // The control's name becomes the row's tag, so a failure names the control and a single one
      // can be run by its tag.
      QTest::newRow(rows[i].name) << i;
    }
  }
  void controls_matchTheExpectedRows() {
    QFETCH(int, row);
    const Expected expected = ExpectedControls().at(row);
    const QWidget* control = ControlNamed(*window_, expected.name);
    QVERIFY(control != nullptr);
    QCOMPARE(control->geometry(), QRect(expected.x, expected.y, expected.width, expected.height));
    // isHidden() reports the control's own state. isVisible() would be false for all of them here,
    // because the window itself has not been shown.
    QCOMPARE(control->isHidden(), !expected.visible);
    // The two text boxes must accept the focus, and every picture and label must refuse it. The
    // Tab test below depends on this, as Tab has to go from one box straight to the other.
    QCOMPARE(control->focusPolicy() != Qt::NoFocus, expected.kind == Kind::kBox);

    switch (expected.kind) {
      case Kind::kBox: {
        const auto* box = qobject_cast<const textview::TextView*>(control);
        QVERIFY(box != nullptr);
        QCOMPARE(box->toPlainText(), QString());
        break;
      }
      case Kind::kPicture: {
        const auto* picture = qobject_cast<const ui::PictureBox*>(control);
        QVERIFY(picture != nullptr);
        // Shown at natural size: the control is as large as its picture.
        QCOMPARE(picture->Picture().size(), control->size());
        break;
      }
      case Kind::kLabel: {
        const auto* label = qobject_cast<const QLabel*>(control);
        QVERIFY(label != nullptr);
        QCOMPARE(label->text(), QString::fromUtf16(expected.caption));
        QVERIFY(!label->wordWrap());
        QVERIFY(label->alignment().testFlag(Qt::AlignTop));
        QCOMPARE(label->palette().color(QPalette::WindowText), QColor(Qt::white));
        QCOMPARE(label->palette().color(QPalette::Window), QColor(Qt::black));
        // A child widget does not paint its palette's Window colour by itself, so the black
        // background takes effect only with this flag set.
        QVERIFY(label->autoFillBackground());
        break;
      }
    }
    if (expected.face != Face::kNone) {
      // QFontInfo tells which font is really used after matching, while font().family() would
      // merely repeat the requested name.
      QCOMPARE(QFontInfo(control->font()).family(), FamilyFor(expected.face));
      // pixelSize() is -1 for a font whose size was set in points, so this also proves that the
      // size was given in pixels.
      QCOMPARE(control->font().pixelSize(), expected.pixelSize);
      QCOMPARE(control->font().italic(), expected.italic);
      QCOMPARE(control->font().weight(), QFont::Normal);
    }
  }

  void controls_areStackedAsDesigned() {
    // Qt paints and hit-tests later children above earlier ones.
    QStringList bottomToTop;
    // children() runs from the lowest control to the highest. It also holds objects that are not
    // widgets, which have no place in the stacking.
    for (const QObject* child : window_->children()) {
      if (child->isWidgetType()) {
        // Prepending turns the order round: the finished list starts with the topmost control, as
        // ExpectedControls() does.
        bottomToTop.prepend(child->objectName());
      }
    }
    QStringList expected;
    for (const Expected& row : ExpectedControls()) {
      expected.append(row.name);
    }
    // Comparing whole lists also catches a control that is missing, or one that the table does not
    // know.
    QCOMPARE(bottomToTop, expected);
  }

  void overlaps_goToTheHigherControl_data() {
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<QString>("owner");
    // The input box ends at row 48 + 161 - 1 = 208, which is the first row of imgEnter, and column
    // 190 lies in both.
    QTest::newRow("input box over the top row of imgEnter") << QPoint(190, 208) << "txtVstup";
    QTest::newRow("output box over the bottom row of lblP002") << QPoint(20, 304) << "txtVystup";
    // Row 239 is the last of imgEnter (208 + 32 - 1) and lies inside lblEnter, which starts at
    // 232. lblEnter is higher in the stacking but hidden, so the picture must get the point.
    QTest::newRow("imgEnter under a hidden ENTER") << QPoint(177, 239) << "imgEnter";
    // Here the lower neighbour wins the shared row, because lblPa is at the very bottom of the
    // chart's stacking.
    QTest::newRow("lblPb over the bottom row of lblPa") << QPoint(230, 48) << "lblPb";
    // Here the upper neighbour wins: lblPh covers 144 to 160, lblPch starts at 160, and lblPh is
    // stacked higher.
    QTest::newRow("lblPh over the top row of lblPch") << QPoint(230, 160) << "lblPh";
    QTest::newRow("lblPvykricnik over nothing") << QPoint(460, 340) << "lblPvykricnik";
    QTest::newRow("imgEndOff while imgEndOn is hidden") << QPoint(525, 12) << "imgEndOff";
  }
  void overlaps_goToTheHigherControl() {
    QFETCH(QPoint, point);
    QFETCH(QString, owner);
    // childAt() skips hidden widgets and returns the innermost one, which for a text box can be
    // its viewport. The loop climbs from there to the window's direct child, whose name the table
    // gives. A point on the bare window gives null.
    QWidget* hit = window_->childAt(point);
    while (hit != nullptr && hit->parentWidget() != window_.get()) {
      hit = hit->parentWidget();
    }
    QVERIFY(hit != nullptr);
    QCOMPARE(hit->objectName(), owner);
  }

  // The row-by-row test checks only the top flag of the alignment, so the horizontal side is
  // checked here.
  void hoverCaptions_ENTERandEXIT_standRightAligned() {
    for (const char* name : {"lblEnter", "lblExit"}) {
      QVERIFY(ControlNamed<QLabel>(*window_, name)->alignment().testFlag(Qt::AlignRight));
    }
    QVERIFY(ControlNamed<QLabel>(*window_, "lblDelete")->alignment().testFlag(Qt::AlignLeft));
  }

  void boxes_areFlatBlueAndWrapAtTheirWidth() {
    for (const char* name : {"txtVstup", "txtVystup"}) {
      auto* box = ControlNamed<textview::TextView>(*window_, name);
      QCOMPARE(box->frameShape(), QFrame::NoFrame);
      QCOMPARE(box->palette().color(QPalette::Base), QColor(0, 0, 0xFF));
      QCOMPARE(box->palette().color(QPalette::Text), QColor(Qt::white));
      QCOMPARE(box->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
      QCOMPARE(box->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
      QVERIFY(box->wordWrapMode() != QTextOption::NoWrap);
      // Tab must leave the box instead of typing a tab character, or the keyboard could not get
      // from one box to the other.
      QVERIFY(box->tabChangesFocus());
      QVERIFY(!box->isReadOnly());
    }
  }

  void boxes_wrapALongLineAndScrollTallText() {
    window_->show();
    auto* box = ControlNamed<textview::TextView>(*window_, "txtVstup");
    // 200 letters without a space, then 100 short words, and no newline anywhere. The count of
    // more than 5 lines below can therefore come only from wrapping.
    box->setPlainText(QString(200, u'x') + QString(" slovo").repeated(100));
    // Runs the events still pending from show() and the new text before the lines and scroll bars
    // are read.
    QCoreApplication::processEvents();
    QVERIFY(box->lineCount() > 5);
    QVERIFY(!box->horizontalScrollBar()->isVisible());
    QVERIFY(box->verticalScrollBar()->maximum() > 0);
  }

  // The boxes' white on blue stays in their text area: their scroll bars draw
  // exactly as one with the application's colours.
  void boxScrollBars_lookAsOrdinaryOnes() {
    window_->show();
    for (const char* name : {"txtVstup", "txtVystup"}) {
      auto* box = ControlNamed<textview::TextView>(*window_, name);
      box->setPlainText(QStringLiteral("slovo\n").repeated(40));
      QScrollBar* bar = box->verticalScrollBar();
      // At the middle of its range the slider stands clear of both ends, so the groove shows on
      // either side of it in the picture.
      bar->setValue(bar->maximum() / 2);
      // A bare parent passes the application's own palette down to the bar, without the box's blue
      // and white.
      QWidget plain;
      QScrollBar ordinary(Qt::Vertical, &plain);
      // The pictures are compared pixel by pixel, so size, range, page step and value must all be
      // equal. Any of them would otherwise move or resize the slider, and the test would fail for
      // a reason other than colour.
      ordinary.setGeometry(bar->geometry());
      ordinary.setRange(bar->minimum(), bar->maximum());
      ordinary.setPageStep(bar->pageStep());
      ordinary.setValue(bar->value());
      QCOMPARE(bar->grab().toImage(), ordinary.grab().toImage());
    }
  }

  void focus_startsInTheInputBoxAndTabMovesBetweenTheBoxes() {
    window_->show();
    window_->activateWindow();
    // QApplication::focusWidget() is null until one of the program's windows is active, so the
    // focus can be read only after this wait.
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    auto* input = ControlNamed(*window_, "txtVstup");
    auto* output = ControlNamed(*window_, "txtVystup");
    QCOMPARE(QApplication::focusWidget(), input);
    QTest::keyClick(input, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), output);
    QTest::keyClick(output, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), input);
    // The Tab pressed in the input box moved the focus and typed nothing.
    QCOMPARE(ControlNamed<textview::TextView>(*window_, "txtVstup")->toPlainText(), QString());
  }

  // Pictures have no text for a screen reader to speak, so the name has to carry the command. The
  // On and Off pictures of one button share a name, since they stand for the same command.
  void accessibleNames_nameTheCommands_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("name");
    QTest::newRow("imgEnter") << "imgEnter"
                              << "Přeložit";
    QTest::newRow("imgDelete") << "imgDelete"
                               << "Smazat výstup";
    QTest::newRow("imgExit") << "imgExit"
                             << "Konec";
    QTest::newRow("imgOProg") << "imgOProg"
                              << "O programu";
    QTest::newRow("imgMinOff") << "imgMinOff"
                               << "Minimalizovat";
    QTest::newRow("imgMinOn") << "imgMinOn"
                              << "Minimalizovat";
    QTest::newRow("imgEndOff") << "imgEndOff"
                               << "Zavřít";
    QTest::newRow("imgEndOn") << "imgEndOn"
                              << "Zavřít";
    QTest::newRow("lblSmerDekodovani") << "lblSmerDekodovani"
                                       << "Přepnout směr";
    QTest::newRow("txtVstup") << "txtVstup"
                              << "Vstup";
    QTest::newRow("txtVystup") << "txtVystup"
                               << "Výstup";
  }
  void accessibleNames_nameTheCommands() {
    QFETCH(QString, control);
    QFETCH(QString, name);
    QCOMPARE(ControlNamed(*window_, control)->accessibleName(), name);
  }

 private:
  std::unique_ptr<ui::FrmMorse> window_;
};

QTEST_MAIN(FrmMorseLayoutTest)
#include "frm_morse_layout_test.moc"
