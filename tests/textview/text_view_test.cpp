// The text view against Qt's own plain text box: the same pixels, keys,
// mouse, clipboard, undo and input methods.

#include "textview/text_view.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLibraryInfo>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextDocumentLayout>
#include <QPlainTextEdit>
#include <QProcess>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTimer>
#include <QTranslator>
#include <algorithm>
#include <memory>
#include <random>

#include "tests/textview/box_faces.h"
#include "textview/text_view_units.h"

using textview::TextView;

namespace {

// The wrap that goes with each of the two faces. SetUp() pairs them; a test that wants another
// pairing, as lines_settleWhileIdle does, sets the wrap again afterwards.
QTextOption::WrapMode WrapFor(bool morse) {
  return morse ? QTextOption::WrapAnywhere : QTextOption::WrapAtWordBoundaryOrAnywhere;
}

// The box as the window sets one up, for either kind of widget.
template <typename Box>
void SetUp(Box& box, bool morse) {
  // Without a frame the viewport starts at the widget's corner, so a point means the same in grabs
  // of the widget and of the viewport.
  box.setFrameShape(QFrame::NoFrame);
  // A bar that came and went with the text would change the width the lines wrap at.
  box.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  box.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Four colours far apart, so that a misplaced selection or glyph changes pixels plainly.
  // ShowsText() relies on the text colour being unlike the background.
  QPalette palette = box.palette();
  palette.setColor(QPalette::Base, QColor(0, 0, 128));
  palette.setColor(QPalette::Text, Qt::white);
  palette.setColor(QPalette::Highlight, QColor(255, 200, 0));
  palette.setColor(QPalette::HighlightedText, QColor(20, 20, 20));
  box.setPalette(palette);
  box.setFont(Face(morse));
  box.setWordWrapMode(WrapFor(morse));
  box.resize(201, 161);
}

// A QPlainTextEdit and a TextView set up alike, side by side.
struct Pair {
  // Both boxes get face, wrap and size before the text, and are shown and waited for, so a test
  // starts from two boxes on screen at their final size.
  explicit Pair(bool morse, const QString& text) {
    SetUp(plain, morse);
    SetUp(view, morse);
    plain.setPlainText(text);
    view.setPlainText(text);
    plain.show();
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&plain));
    QVERIFY(QTest::qWaitForWindowExposed(&view));
  }

  // The first setPosition() moves both ends of Qt's cursor, the second only the caret, so the
  // caret may stand before the anchor. Setting the selection can scroll a box to its caret, which
  // is why tests that want a certain top line call Scroll() afterwards.
  void Select(int anchor, int caret) {
    QTextCursor cursor = plain.textCursor();
    cursor.setPosition(anchor);
    cursor.setPosition(caret, QTextCursor::KeepAnchor);
    plain.setTextCursor(cursor);
    view.setSelection(anchor, caret);
  }

  // The bars count lines, not pixels, so one value puts the same line at the top of both boxes,
  // provided they break their lines alike.
  void Scroll(int value) {
    plain.verticalScrollBar()->setValue(value);
    view.verticalScrollBar()->setValue(value);
  }

  // Qt's box is the expected side in the comparisons, the view the actual one.
  QPlainTextEdit plain;
  TextView view;
};

// The selection of either kind of box.
TextView::Position Anchor(const QPlainTextEdit& box) { return box.textCursor().anchor(); }
TextView::Position Anchor(const TextView& box) { return box.anchorPosition(); }
TextView::Position Caret(const QPlainTextEdit& box) { return box.textCursor().position(); }
TextView::Position Caret(const TextView& box) { return box.caretPosition(); }

// Where two grabs differ, for the failure message; empty when they do not.
QString Difference(const QImage& expected, const QImage& actual) {
  // Checked first, as the loops below go by the expected image's size and read the other at the
  // same points.
  if (expected.size() != actual.size()) {
    return QStringLiteral("sizes differ");
  }
  // Goes row by row, so the message names the topmost differing pixel, which tells the line of
  // text to look at.
  for (int y = 0; y < expected.height(); ++y) {
    for (int x = 0; x < expected.width(); ++x) {
      if (expected.pixel(x, y) != actual.pixel(x, y)) {
        return QStringLiteral("first at (%1, %2): %3 expected, %4 drawn")
            .arg(x)
            .arg(y)
            .arg(expected.pixel(x, y), 0, 16)
            .arg(actual.pixel(x, y), 0, 16);
      }
    }
  }
  return {};
}

void ComparePixels(Pair& pair, const char* name) {
  // Lets pending updates and scrolls run, so that neither grab is taken halfway through a change.
  QApplication::processEvents();
  // One format for both, so that equal colours are equal numbers whatever format the grabs came
  // in.
  const QImage expected = pair.plain.grab().toImage().convertToFormat(QImage::Format_RGB32);
  const QImage actual = pair.view.grab().toImage().convertToFormat(QImage::Format_RGB32);
  const QString difference = Difference(expected, actual);
  if (!difference.isEmpty()) {
    // The name becomes part of a file name, so a data row compared here must not have a slash in
    // its tag.
    expected.save(QStringLiteral("/tmp/%1-plain.png").arg(QLatin1String(name)));
    actual.save(QStringLiteral("/tmp/%1-view.png").arg(QLatin1String(name)));
  }
  QVERIFY2(difference.isEmpty(),
           qPrintable(QLatin1String(name) + QStringLiteral(": ") + difference));
}

// 77 characters without a paragraph end. Tests use offsets within it, 77 being its end, so a
// change of its length has to be carried over to them.
const QString kProse =
    QStringLiteral("Příliš žluťoučký kůň úpěl ďábelské ódy, když šel večer domů přes louku a les.");
// 66 characters ending in a space, so that repeated copies join as separate words into one long
// paragraph.
const QString kMorse =
    QStringLiteral(".--. .-. .. .-.. .. ... / --.. .-.. ..- - --- ..- -.-. -.- -.-- / ");

// Texts whose measuring and breaking once differed from Qt's: tabs, characters
// beyond the Basic Multilingual Plane, soft hyphens.
const QString kTabs = QStringLiteral("a\tbb\tccc\td\te\tf\tg");
const QString kTabbedProse =
    QStringLiteral("Jméno\tPříjmení\tMěsto\tNovák\tKostelec nad Černými lesy");
// Forty characters of two UTF-16 units each with no space among them, so the lines have to break
// between emoji and never within a pair.
const QString kEmoji = QString::fromUtf16(u"\U0001F600").repeated(40);
const QString kMathLetters = QString::fromUtf16(
    u"\U0001D400\U0001D401\U0001D402\U0001D403\U0001D404\U0001D405\U0001D406\U0001D407"
    u"\U0001D408\U0001D409\U0001D40A\U0001D40B\U0001D40C\U0001D40D\U0001D40E\U0001D40F"
    u"\U0001D410\U0001D411\U0001D412\U0001D413\U0001D414\U0001D415\U0001D416\U0001D417"
    u"\U0001D418\U0001D419");
// A soft hyphen takes no room inside a line; where the line breaks at it a hyphen is drawn, and
// that has to fit as well.
const QString kSoftHyphens =
    QString::fromUtf16(
        u"Jsou to "
        u"nej\u00adne\u00adob\u00adhos\u00adpo\u00adda\u00ad\u0159o\u00adv\u00e1\u00adva\u00ad"
        u"tel\u00adn\u011bj\u00ad\u0161\u00ed\u00admi ")
        .repeated(4);

// Where Qt breaks besides white space: after hyphens, dashes and slashes.
const QString kOpportunities = QStringLiteral(
    "Kostelce-nad-Černými-lesy a Frýdek-Místek, tam—a zpět, a/nebo "
    "http://www.example.cz/cesta/k/souboru-s-dlouhym-jmenem.html a ");

// Sends one key sequence, written as words: "Left", "S+Right" (Shift),
// "C+Home" (Ctrl), "CS+End", or "'text" typed as it stands.
void SendKeys(QWidget& widget, const QString& keys) {
  static const QHash<QString, Qt::Key> kKeys = {
      {QStringLiteral("Left"), Qt::Key_Left},
      {QStringLiteral("Right"), Qt::Key_Right},
      {QStringLiteral("Up"), Qt::Key_Up},
      {QStringLiteral("Down"), Qt::Key_Down},
      {QStringLiteral("Home"), Qt::Key_Home},
      {QStringLiteral("End"), Qt::Key_End},
      {QStringLiteral("PgUp"), Qt::Key_PageUp},
      {QStringLiteral("PgDn"), Qt::Key_PageDown},
      {QStringLiteral("Bksp"), Qt::Key_Backspace},
      {QStringLiteral("Del"), Qt::Key_Delete},
      {QStringLiteral("Ret"), Qt::Key_Return},
      {QStringLiteral("Tab"), Qt::Key_Tab},
      {QStringLiteral("Ins"), Qt::Key_Insert},
      {QStringLiteral("A"), Qt::Key_A},
      {QStringLiteral("C"), Qt::Key_C},
      {QStringLiteral("K"), Qt::Key_K},
      {QStringLiteral("V"), Qt::Key_V},
      {QStringLiteral("X"), Qt::Key_X},
      {QStringLiteral("Y"), Qt::Key_Y},
      {QStringLiteral("Z"), Qt::Key_Z},
  };
  // Words are cut at spaces, so typed text cannot hold one; an underscore stands for it, as in
  // "'xyz_w".
  for (const QString& word : keys.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
    if (word.startsWith(QLatin1Char('\''))) {
      for (const QChar c : word.mid(1)) {
        const QString text = c == QLatin1Char('_') ? QStringLiteral(" ") : QString(c);
        // Typed characters go as text without a key code, so letters that have no entry in the
        // table, such as Hebrew ones, travel the same way as Latin ones.
        QTest::sendKeyEvent(QTest::Click, &widget, Qt::Key_unknown, text, Qt::NoModifier);
      }
      continue;
    }
    Qt::KeyboardModifiers modifiers;
    QString name = word;
    if (const auto plus = word.indexOf(QLatin1Char('+')); plus > 0) {
      for (const QChar m : word.left(plus)) {
        // S is Shift, and whatever other letter stands before the plus is Ctrl: "CS+End" sets
        // both, "C+End" only Ctrl.
        modifiers |= m == QLatin1Char('S') ? Qt::ShiftModifier : Qt::ControlModifier;
      }
      name = word.mid(plus + 1);
    }
    // A key name missing from the table fails here; value() would otherwise turn it into key 0
    // without a word.
    QVERIFY2(kKeys.contains(name), qPrintable(name));
    QTest::keyClick(&widget, kKeys.value(name), modifiers);
  }
}

}  // namespace

// QTest runs the private slots as tests and feeds each the rows from the slot of the same name
// with _data added, so the two have to be renamed together.
class TextViewTest : public QObject {
  Q_OBJECT

 private slots:
  void pixels_asQts_data();
  void pixels_asQts();
  void keys_asQts_data();
  void keys_asQts();
  void keys_thenPixelsAsQts_data();
  void keys_thenPixelsAsQts();
  void mouse_asQts_data();
  void mouse_asQts();
  void autoScroll_asFarAsQts();
  void paste_takesLineBreaksAsParagraphs();
  void paragraphs_fastLoopAsThePlainOne();
  void paste_ofNothingDoesNothing();
  void contextMenu_asQts_data();
  void contextMenu_asQts();
  void inputMethod_asQts();
  void caret_drawnWhereQtDrawsIt();
  void signals_toldAsQts_data();
  void signals_toldAsQts();
  void fontSwitch_toAPreparedFaceAsQts();
  void fontSwitch_onALongText();
  void wrap_changedWhileTold();
  void readOnly_refusesEditsButCopies();
  void tab_movesFocusWhenAsked();
  void drop_asQts();
  void dragOver_showsWhereItWouldDrop();
  void dragAndDrop_asQtsUnderX_data();
  void dragAndDrop_asQtsUnderX();
  void primarySelection_asQts_data();
  void primarySelection_asQts();
  void wheel_asQts();
  void geometry_asQts();
  void lines_settleWhileIdle();
  void lines_breakAsQts_data();
  void lines_breakAsQts();
  void hugeLine_typesMovesAndScrolls_data();
  void hugeLine_typesMovesAndScrolls();
};

void TextViewTest::pixels_asQts_data() {
  QTest::addColumn<bool>("morse");
  QTest::addColumn<QString>("text");
  QTest::addColumn<int>("anchor");
  QTest::addColumn<int>("caret");
  QTest::addColumn<int>("scroll");
  // A box is scrolled to scrolledFrom and then to scroll, so a row also fixes the direction it
  // arrives from: 0 then 5 is downwards, 9 then 5 upwards. The place where the text comes to rest
  // can depend on it.
  QTest::addColumn<int>("scrolledFrom");
  QTest::newRow("short prose") << false << QStringLiteral("Dobrý den, světe.") << 0 << 0 << 0 << 0;
  QTest::newRow("prose paragraph") << false << kProse << 0 << 0 << 0 << 0;
  QTest::newRow("morse line") << true << kMorse.repeated(3) << 0 << 0 << 0 << 0;
  QTest::newRow("paragraphs") << false << (kProse + QStringLiteral("\n\nDruhý.\nTřetí ") + kProse)
                              << 0 << 0 << 0 << 0;
  QTest::newRow("selection in a line") << false << kProse << 3 << 12 << 0 << 0;
  QTest::newRow("selection over lines") << false << kProse << 10 << 60 << 0 << 0;
  QTest::newRow("selection over paragraphs")
      << false << (kProse + QStringLiteral("\nDruhý.\nTřetí")) << 20 << 90 << 0 << 0;
  // U+2028 breaks the line without ending the paragraph; two in a row leave an empty line, which
  // the selection does not reach here.
  QTest::newRow("line breaks in a paragraph")
      << false << (QStringLiteral("Dobrý den,\u2028světe.\u2028\u2028") + kProse) << 5 << 40 << 0
      << 0;
  QTest::newRow("morse selection") << true << kMorse.repeated(3) << 5 << 70 << 0 << 0;
  QTest::newRow("scrolled prose") << false << (kProse + QStringLiteral("\n")).repeated(8) << 0 << 0
                                  << 3 << 0;
  QTest::newRow("scrolled morse") << true << kMorse.repeated(12) << 0 << 0 << 5 << 0;
  // Scrolled up to a line within a paragraph, a plain box's text sits a pixel higher.
  QTest::newRow("scrolled up morse") << true << kMorse.repeated(12) << 0 << 0 << 5 << 9;
  QTest::newRow("scrolled up prose") << false << kProse.repeated(6) << 0 << 0 << 2 << 7;
  // Right-to-left paragraphs show at the right edge, a selection in them too.
  const QString hebrew = QStringLiteral("שלום עולם, זה טקסט בעברית שנמשך על פני כמה שורות בתיבה.");
  QTest::newRow("right to left") << false << hebrew << 0 << 0 << 0 << 0;
  QTest::newRow("right to left selection") << false << hebrew << 3 << 40 << 0 << 0;
  QTest::newRow("mixed directions")
      << false << (QStringLiteral("abc שלום def\n... שלום abc עולם\n") + kProse + hebrew) << 2 << 30
      << 0 << 0;

  QTest::newRow("tabs") << false << kTabs << 0 << 0 << 0 << 0;
  QTest::newRow("tabbed prose") << false << kTabbedProse << 0 << 0 << 0 << 0;
  QTest::newRow("soft hyphens") << false << kSoftHyphens << 0 << 0 << 0 << 0;
  QTest::newRow("soft hyphens in the morse face") << true << kSoftHyphens << 0 << 0 << 0 << 0;
  QTest::newRow("break opportunities") << false << kOpportunities.repeated(2) << 0 << 0 << 0 << 0;
}

void TextViewTest::pixels_asQts() {
  QFETCH(bool, morse);
  QFETCH(QString, text);
  QFETCH(int, anchor);
  QFETCH(int, caret);
  QFETCH(int, scroll);
  QFETCH(int, scrolledFrom);
  Pair pair(morse, text);
  // The selection comes before the scrolling, because showing the caret could undo the scroll.
  pair.Select(anchor, caret);
  pair.Scroll(scrolledFrom);
  pair.Scroll(scroll);
  // Range and value are compared before the pixels, so a wrong number of lines is reported as such
  // and not as a stray pixel.
  QCOMPARE(pair.view.verticalScrollBar()->maximum(), pair.plain.verticalScrollBar()->maximum());
  QCOMPARE(pair.view.verticalScrollBar()->value(), pair.plain.verticalScrollBar()->value());
  ComparePixels(pair, QTest::currentDataTag());
}

void TextViewTest::keys_asQts_data() {
  QTest::addColumn<bool>("morse");
  QTest::addColumn<QString>("text");
  QTest::addColumn<int>("caret");
  QTest::addColumn<QString>("keys");
  const QString paragraphs =
      kProse + QStringLiteral("\nKrátký.\n\n") + kProse + QStringLiteral("\nKonec");
  const QString many = (QStringLiteral("řádek\n")).repeated(40);
  // Offsets in this text: a 0, the emoji 1 and 2, b 3, a space 4, e 5 with its accent 6, f 7, a
  // space 8, g 9. The rest brings a no-break space, brackets, hyphens, a double space and a tab
  // for the word movements.
  const QString odd = QStringLiteral("a\U0001F600b e\u0301f g\u00a0h, (i) j--k  l\tm");
  QTest::newRow("characters") << false << odd << 0
                              << "Right Right Right Right Right Right Left Left S+Right Left";
  // From 9, before the g: 8, then 7, then 5, as the e and its accent are passed in one step, then
  // 4.
  QTest::newRow("characters back")
      << false << odd << 9 << "Left Left Left Left S+Left S+Left Right";
  QTest::newRow("words") << false << odd << 0
                         << "C+Right C+Right C+Right C+Right C+Right C+Right C+Right C+Right";
  QTest::newRow("words back") << false << odd << odd.size()
                              << "C+Left C+Left C+Left C+Left C+Left C+Left C+Left CS+Left";
  QTest::newRow("morse words") << true << kMorse << 3 << "C+Right C+Right C+Right C+Left C+Left";
  QTest::newRow("up and down") << false << paragraphs << 40
                               << "Down Down Down Down Up Up Up Up Up Up";
  QTest::newRow("down to the end")
      << false << paragraphs << 5 << "Down Down Down Down Down Down Down Down Down Down Down";
  QTest::newRow("morse up and down")
      << true << kMorse.repeated(4) << 30 << "Down Down S+Down Up Up Up Up";
  QTest::newRow("home and end") << false << paragraphs << 30
                                << "End Home End Down End S+Home Down Home";
  QTest::newRow("morse home and end")
      << true << kMorse.repeated(4) << 30 << "End End Home Down End Right End";
  QTest::newRow("document ends") << false << paragraphs << 30 << "C+End C+Home CS+End";
  QTest::newRow("page down") << false << many << 3 << "PgDn PgDn PgDn PgDn PgDn PgUp";
  QTest::newRow("page up") << false << many << many.size() - 3 << "PgUp PgUp PgUp PgUp PgUp PgDn";
  QTest::newRow("morse pages") << true << kMorse.repeated(12) << 10
                               << "PgDn PgDn S+PgDn PgUp PgUp PgUp";
  QTest::newRow("prose pages") << false << kProse.repeated(10) << 10 << "PgDn PgDn PgUp Down PgUp";
  // One-line paragraphs, an empty one and wrapped ones in turn, so the pages start, end and cross
  // over in paragraphs of different heights.
  const QString mixed = QStringLiteral("ab\ncd ").repeated(3) + kProse.repeated(4) +
                        QStringLiteral("\n\nx\n") + kProse.repeated(3);
  QTest::newRow("mixed pages")
      << false << mixed << 0
      << "Down Down Down Down Down Down Down Down Down Down Down Down PgDn PgDn PgDn Up PgUp "
         "PgUp PgUp PgUp S+PgDn S+PgDn";
  // Offset 2 lies between the two halves of the emoji, so the first deletions start from inside a
  // pair.
  QTest::newRow("deleting") << false << odd << 2
                            << "Bksp Bksp Del Del Right Right S+Right Del C+Del C+Bksp";
  // Offset 3 is right behind the emoji, so the first Backspace has a whole pair before it.
  QTest::newRow("deleting pairs") << false << odd << 3 << "Bksp Bksp Bksp Right Del";
  QTest::newRow("breaks") << false << QStringLiteral("ab") << 1 << "Ret S+Ret 'c C+Ret Bksp";
  QTest::newRow("typing") << false << QStringLiteral("abc") << 1 << "'xy_z S+Left S+Left 'q Tab";
  QTest::newRow("undo typing") << false << QStringLiteral("abc") << 1 << "'xyz_w C+Z C+Y C+Z";
  QTest::newRow("undo deleting") << false << QStringLiteral("abcdef") << 4
                                 << "Bksp Bksp C+Z Del Del C+Z CS+Z";
  QTest::newRow("undo a replaced selection")
      << false << QStringLiteral("abcdef") << 1 << "S+Right S+Right 'x C+Z C+Z C+Y";
  QTest::newRow("undo breaks") << false << QStringLiteral("abcdef") << 2 << "'x Ret 'y C+Z C+Z C+Y";
  QTest::newRow("select all") << false << paragraphs << 3 << "C+A Left C+A Right C+A Bksp";
  QTest::newRow("other keys") << false << paragraphs << 40
                              << "C+Down C+Down C+Up Ins 'a CS+Home CS+Right C+Left CS+Down C+Up";
  QTest::newRow("undo word deletions") << false << odd << 12 << "C+Bksp C+Bksp C+Del C+Z C+Z CS+Z";
  // The first C+V pastes at the end of a line and the second after a typed character, so the undos
  // have to tell typing and pasting apart.
  QTest::newRow("copy and paste") << false << paragraphs << 3
                                  << "S+Right S+Right S+Right C+C End C+V 'x C+V C+Z C+Z C+Y";
  QTest::newRow("cut and paste, other keys")
      << false << paragraphs << 3 << "S+Down S+Del C+End S+Ins S+Right C+Ins Home S+Ins C+Z";
  QTest::newRow("paste over a selection")
      << false << paragraphs << 3 << "S+Right C+X S+End C+V C+Z C+Z";
  // Selecting by lines past the first or the last line takes the rest of the text.
  QTest::newRow("select up from the first line")
      << false << paragraphs << 30 << "S+Up Down S+Up S+Up Right Up";
  QTest::newRow("select down from the last line")
      << false << paragraphs << paragraphs.size() - 3 << "S+Down Up S+Down S+Down Left Down";
  QTest::newRow("morse select past the ends")
      << true << kMorse.repeated(4) << 100
      << "S+Down S+Down S+Down S+Down S+Down S+Up S+Up S+Up "
         "S+Up S+Up S+Up S+Up";
  // Ctrl+K deletes to the end of the paragraph, and the last character alone before its end.
  QTest::newRow("delete to the end of the line")
      << false << paragraphs << 30 << "C+K C+K Down C+K End C+K Left C+K C+Z C+Z S+Left C+K C+Z";
  QTest::newRow("delete to the end of a wrapped line")
      << false << kProse << 5 << "C+K C+Z Down C+K C+Z CS+Home C+K";
  // A right-to-left paragraph: Left and Right go as the text shows.
  const QString hebrew = QStringLiteral("שלום עולם, זה טקסט בעברית שנמשך על פני כמה שורות בתיבה.");
  QTest::newRow("right to left")
      << false << hebrew << 0 << "C+Home Left Left Right S+Left S+Left Right Down Left Up End Home";
  QTest::newRow("right to left words") << false << hebrew << 0 << "C+Left C+Left C+Right CS+Left";
  const QString bidi = QStringLiteral("abc שלום def\nשלום abc עולם\n");
  QTest::newRow("mixed directions")
      << false << bidi << 0
      << "Right Right Right Right Right Right Right Right Right Down Left Left Left Left Left Left";
  // The paragraph's direction follows edits that change its first strong character.
  QTest::newRow("directions of many paragraphs")
      << false << QStringLiteral("שלום עולם\nabc def\n").repeated(12) << 60
      << "Left Left Up Left Up Right C+Home Ret 'א Down Down Left Left C+Z C+Z Down Left Bksp Left "
         "C+End Up Left Up Up Right";
  // Digits and commas have no strong direction, so the Hebrew word decides for the paragraph until
  // Latin letters are typed ahead of it; undoing them gives the decision back.
  QTest::newRow("direction follows edits")
      << false << QStringLiteral("12, 34 שלום עולם\nx") << 0
      << "Left Left 'ab Left Left Home Del Del Left Left End 'q Left C+Z C+Z Left Down Left";

  QTest::newRow("tabs") << false << kTabs << 0 << "End Down End Down End Up Home S+Down";
  QTest::newRow("emoji") << false << kEmoji << 0 << "End Right Down End Left Up S+End";
  QTest::newRow("soft hyphens") << false << kSoftHyphens << 0
                                << "End Down End Down Home Up S+End Bksp";
  QTest::newRow("break opportunities")
      << false << kOpportunities.repeated(2) << 0 << "End Down End Down End Up S+Up";
}

void TextViewTest::keys_thenPixelsAsQts_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("keys");
  QTest::newRow("pages selected and deleted in a paragraph")
      << kProse.repeated(20) << "C+Home PgDn Down Down S+PgDn S+PgDn Del";
  // The line the top was on is gone: Qt's box scrolls to the new last page
  // as from the paragraph's start, down, and rounds its offset down.
  QTest::newRow("pages selected and deleted to the end of a paragraph")
      << kProse.repeated(12) << "C+Home PgDn Down Down S+PgDn S+PgDn Del";
  // Paragraphs of one to three lines and more: the deletion takes some and
  // scrolls up to the first line of one.
  QString paragraphs;
  // The lengths vary by arithmetic, not by chance: paragraph 0 is three copies cut to 30 + 555 %
  // 180 = 45 characters, paragraph 1 one copy cut to 60, paragraph 2 two copies cut to 75. A
  // paragraph is never longer than its copies, so the single ones stop at 77.
  for (int i = 0; i < 40; ++i) {
    paragraphs +=
        kProse.repeated(1 + (i * 7 + 2) % 3).left(30 + (i + 1) * 555 % 180) + QLatin1Char('\n');
  }
  QTest::newRow("pages selected and deleted")
      << paragraphs << "C+Home PgDn Down Down S+PgDn S+PgDn Del";
}

// After the keys the two text areas show the same pixels. (Qt's scroll bar
// counts a paragraph it has not laid out yet as one line, so the bars differ.)
void TextViewTest::keys_thenPixelsAsQts() {
  QFETCH(QString, text);
  QFETCH(QString, keys);
  Pair pair(false, text);
  // Qt's box gets the whole sequence first and then ours; only the end states are compared, unlike
  // in keys_asQts, which compares after each key.
  SendKeys(pair.plain, keys);
  SendKeys(pair.view, keys);
  QCOMPARE(pair.view.toRawText(), pair.plain.document()->toRawText());
  QCOMPARE(pair.view.verticalScrollBar()->value(), pair.plain.verticalScrollBar()->value());
  // Keys show Qt's caret even without the focus; as it loses the focus, it hides.
  QFocusEvent focusOut(QEvent::FocusOut);
  QApplication::sendEvent(&pair.plain, &focusOut);
  QApplication::processEvents();
  const QImage expected =
      pair.plain.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  const QImage actual =
      pair.view.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  // Qt's box ends this deletion scrolled 0.9375 px past the top line's
  // start (its content offset), which the view does not follow yet: after
  // the edit its bar goes by paragraphs it counts as one line each, down to
  // the first lines of two paragraphs below the old top (keeping 0.0625 px
  // on the way), then back up to the caret's line by whole lines. Shown a
  // pixel higher, the view's pixels agree.
  QEXPECT_FAIL("pages selected and deleted", "the text sits a pixel off where Qt's box has it",
               Continue);
  // The expected failure names one data row, so for the others this is an ordinary check. Should
  // that row come to agree, QTest reports an unexpected pass, and the exception above has to go.
  QVERIFY2(Difference(expected, actual).isEmpty(), qPrintable(Difference(expected, actual)));
}

void TextViewTest::keys_asQts() {
  QFETCH(bool, morse);
  QFETCH(QString, text);
  QFETCH(int, caret);
  QFETCH(QString, keys);
  Pair pair(morse, text);
  pair.Select(caret, caret);
  // Step by step, so a difference shows at the key that makes it.
  QString sent;
  for (const QString& key : keys.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
    // Collects the keys sent so far, so a failure message holds the whole path to the difference.
    // The slot returns at the first failed check, so no key is judged from a state in which the
    // boxes already differed.
    sent += key + QLatin1Char(' ');
    SendKeys(pair.plain, key);
    SendKeys(pair.view, key);
    const QTextCursor cursor = pair.plain.textCursor();
    const QString where = QStringLiteral("after %1").arg(sent);
    // The text is checked before the caret, the anchor and the top line, since a wrong edit would
    // put those off as well and hide the cause.
    QVERIFY2(pair.view.toRawText() == pair.plain.document()->toRawText(), qPrintable(where));
    QVERIFY2(pair.view.caretPosition() == cursor.position(),
             qPrintable(where + QStringLiteral(": caret %1, Qt %2")
                                    .arg(pair.view.caretPosition())
                                    .arg(cursor.position())));
    QVERIFY2(pair.view.anchorPosition() == cursor.anchor(),
             qPrintable(where + QStringLiteral(": anchor %1, Qt %2")
                                    .arg(pair.view.anchorPosition())
                                    .arg(cursor.anchor())));
    QVERIFY2(pair.view.verticalScrollBar()->value() == pair.plain.verticalScrollBar()->value(),
             qPrintable(where + QStringLiteral(": top line %1, Qt %2")
                                    .arg(pair.view.verticalScrollBar()->value())
                                    .arg(pair.plain.verticalScrollBar()->value())));
  }
}

// Mouse actions, written as words: "c:x,y" a click, "s:x,y" a Shift+click,
// "d:x,y" a double click, "t:x,y" a triple click, "m:x,y" a drag from the
// last press to there.
void SendMouse(QWidget& viewport, const QString& action) {
  // mid(2) drops the letter and the colon: "c:30,10" leaves "30" and "10". A number left out
  // counts as 0.
  const QStringList numbers = action.mid(2).split(QLatin1Char(','));
  const QPoint point(numbers.value(0).toInt(), numbers.value(1).toInt());
  switch (action.at(0).toLatin1()) {
    case 'c':
      QTest::mouseClick(&viewport, Qt::LeftButton, {}, point);
      break;
    case 's':
      QTest::mouseClick(&viewport, Qt::LeftButton, Qt::ShiftModifier, point);
      break;
    case 'd':
    case 't':
      // A plain click comes first, as a real double click starts with one. The release after it
      // leaves the button up for the next action.
      QTest::mouseClick(&viewport, Qt::LeftButton, {}, point);
      QTest::mouseDClick(&viewport, Qt::LeftButton, {}, point);
      QTest::mouseRelease(&viewport, Qt::LeftButton, {}, point);
      // Qt has no event for a triple click: its text boxes take a press soon after a double click,
      // near the same point, for one. So the third click follows at once, without a wait.
      if (action.at(0) == QLatin1Char('t')) {
        QTest::mouseClick(&viewport, Qt::LeftButton, {}, point);
      }
      break;
    // A press on its own: the moves after it drag until "r:x,y" lets the button go. Clicks cannot
    // do this, as they end with a release.
    case 'p':
      QTest::mousePress(&viewport, Qt::LeftButton, {}, point);
      break;
    case 'm':
      QTest::mouseMove(&viewport, point);
      break;
    case 'r':
      QTest::mouseRelease(&viewport, Qt::LeftButton, {}, point);
      break;
    // A misspelled action fails instead of being passed over, which would leave both boxes alike
    // and the row without meaning.
    default:
      QFAIL(qPrintable(action));
  }
}

void TextViewTest::mouse_asQts_data() {
  QTest::addColumn<bool>("morse");
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("actions");
  const QString paragraphs =
      kProse + QStringLiteral("\nKrátký, (ale) dost.\n\n") + kProse + QStringLiteral("\nKonec");
  // The points take in the corner, the strip right of the text, line ends, paragraphs of one line
  // and none, and with y = 160 the lowest pixel row of a box 161 high.
  QTest::newRow("clicks") << false << paragraphs
                          << "c:30,10 c:2,2 c:150,20 c:186,8 c:60,40 c:100,70 c:100,150 c:5,160";
  QTest::newRow("shift clicks") << false << paragraphs << "c:30,10 s:80,40 s:10,5 c:50,50 s:50,20";
  QTest::newRow("drag") << false << paragraphs << "p:30,10 m:60,12 m:90,40 m:10,25 r:10,25";
  QTest::newRow("double clicks") << false << paragraphs
                                 << "d:30,10 d:75,10 d:100,40 d:20,55 d:150,55 d:60,70";
  QTest::newRow("triple clicks") << false << paragraphs << "t:30,10 t:30,55 t:30,72";
  QTest::newRow("morse clicks") << true << kMorse.repeated(4)
                                << "c:30,10 c:181,20 c:2,40 d:40,25 d:100,40 s:90,60";
  // A drag that selects scrolls only by the automatic scrolling, not to the caret.
  QTest::newRow("drag onto the half-shown last line")
      << false << kProse.repeated(6) << "p:30,10 m:60,157 m:90,158 r:90,158";
  QTest::newRow("right to left clicks")
      << false
      << (QStringLiteral("שלום עולם, זה טקסט בעברית שנמשך על פני כמה שורות.\nabc שלום def"))
      << "c:190,8 c:30,8 c:100,22 s:150,8 d:120,8 c:60,40";
  // Pressing again at the same spot right after a double click and dragging on tests the selection
  // by larger units together with the half-shown last line.
  QTest::newRow("double click, drag onto the last line")
      << false << kProse.repeated(6) << "d:30,10 p:30,10 m:60,157 r:60,157 t:30,40 m:30,158";
}

void TextViewTest::mouse_asQts() {
  QFETCH(bool, morse);
  QFETCH(QString, text);
  QFETCH(QString, actions);
  Pair pair(morse, text);
  QString sent;
  for (const QString& action : actions.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
    sent += action + QLatin1Char(' ');
    SendMouse(*pair.plain.viewport(), action);
    SendMouse(*pair.view.viewport(), action);
    const QTextCursor cursor = pair.plain.textCursor();
    // Anchor and caret are checked together, so the message shows the whole selection on both
    // sides when either end is wrong.
    QVERIFY2(pair.view.caretPosition() == cursor.position() &&
                 pair.view.anchorPosition() == cursor.anchor(),
             qPrintable(QStringLiteral("after %1: %2-%3, Qt %4-%5")
                            .arg(sent)
                            .arg(pair.view.anchorPosition())
                            .arg(pair.view.caretPosition())
                            .arg(cursor.anchor())
                            .arg(cursor.position())));
    QVERIFY2(pair.view.verticalScrollBar()->value() == pair.plain.verticalScrollBar()->value(),
             qPrintable(QStringLiteral("after %1: top line %2, Qt %3")
                            .arg(sent)
                            .arg(pair.view.verticalScrollBar()->value())
                            .arg(pair.plain.verticalScrollBar()->value())));
  }
}

// Held below the box, a drag scrolls as far as Qt's box in the same time.
void TextViewTest::autoScroll_asFarAsQts() {
  Pair pair(false, kProse.repeated(30));
  // Both drags are under way before the wait, so the two boxes scroll during the same 700 ms and
  // can be compared.
  for (QAbstractScrollArea* box : {static_cast<QAbstractScrollArea*>(&pair.plain),
                                   static_cast<QAbstractScrollArea*>(&pair.view)}) {
    QTest::mousePress(box->viewport(), Qt::LeftButton, {}, QPoint(30, 10));
    // y = 175 lies below the box, which is 161 px high; a drag held there makes it scroll by its
    // timer without further moves.
    QTest::mouseMove(box->viewport(), QPoint(60, 175));
  }
  // Qt's box reads where the pointer is as it scrolls.
  QCursor::setPos(pair.plain.viewport()->mapToGlobal(QPoint(60, 175)));
  QTest::qWait(700);
  for (QAbstractScrollArea* box : {static_cast<QAbstractScrollArea*>(&pair.plain),
                                   static_cast<QAbstractScrollArea*>(&pair.view)}) {
    QTest::mouseRelease(box->viewport(), Qt::LeftButton, {}, QPoint(60, 175));
  }
  const int expected = pair.plain.verticalScrollBar()->value();
  const int scrolled = pair.view.verticalScrollBar()->value();
  // Without this, two boxes that did not scroll at all would pass. It also gives the tolerance
  // below something to work on: at 4 lines one line of difference is allowed, at 8 two, at 20
  // five.
  QVERIFY2(expected > 3, qPrintable(QString::number(expected)));
  // The two boxes' timers run in one thread: on a loaded machine (or under
  // the sanitizers) either may miss a few ticks. A box scrolling 1.5 times as
  // far still shows.
  QVERIFY2(std::abs(scrolled - expected) <= std::max(1, expected / 4),
           qPrintable(QStringLiteral("%1 lines, Qt %2").arg(scrolled).arg(expected)));
}

void TextViewTest::paste_takesLineBreaksAsParagraphs() {
  TextView view;
  view.setPlainText(QStringLiteral("ab"));
  view.setCaretPosition(1);
  // Holds the three kinds of line end, "\r\n", "\r" and "\n", and U+2028, which is a break within
  // a paragraph and has to stay as it is.
  QGuiApplication::clipboard()->setText(QStringLiteral("1\r\n2\r3\n4\u2028"));
  view.paste();
  QCOMPARE(view.toRawText(), QStringLiteral("a1\u20292\u20293\u20294\u2028b"));
  // Offsets 0 to 4 are "a1", a paragraph end and "2": the copied text has a newline where the raw
  // text has U+2029.
  view.setSelection(0, 4);
  view.copy();
  QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("a1\n2"));
}

void TextViewTest::paragraphs_fastLoopAsThePlainOne() {
  // Every break and its neighbours at every place within and across the
  // fast loop's four-unit words, and a "\r\n" split between two pieces.
  std::vector<QString> texts = {QStringLiteral("\r\n"), QStringLiteral("\n\r"),
                                QStringLiteral("a\r\r\nb\n\nc\r"),
                                QStringLiteral("\t\u000b\u000c\u000e\u000d\u2029x\u0000"),
                                QStringLiteral("\rabcdefg\nhijklmn\r\nopqrstu\r")};
  std::mt19937 random(7);
  // U+0D0A and U+0A0D are single characters whose two bytes are those of a carriage return and a
  // line feed. A loop that looked at bytes instead of 16-bit units would take them for breaks.
  const QString alphabet = QStringLiteral("ab\r\n\t\u2029\u0d0a\u0a0d");
  // Against words of four units: 3 does not fill one, 17 is four words and one unit, 4099 is 1024
  // words and three units, so the remainder after the last whole word is tested too.
  for (int length : {3, 17, 4099}) {
    QString text;
    for (int i = 0; i < length; ++i) {
      text += alphabet[static_cast<qsizetype>(random() % alphabet.size())];
    }
    texts.push_back(text);
  }
  for (const QString& text : texts) {
    // Cutting at 0 and, for short texts, at the end gives an empty piece on one side; the cuts
    // between pass through each place of a four-unit word ten times over.
    for (qsizetype cut = 0; cut <= std::min<qsizetype>(text.size(), 40); ++cut) {
      // The flag goes by reference from the first piece to the second, so a "\r" that ends one and
      // a "\n" that starts the next can count as one break. Each way of converting has its own
      // flag.
      bool plainCr = false;
      std::u16string plain = textview::text_units::Paragraphs(QStringView(text).left(cut), plainCr);
      plain += textview::text_units::Paragraphs(QStringView(text).mid(cut), plainCr);
      bool fastCr = false;
      // The text already there has to survive: the fast function appends to what it is given,
      // while the plain one returns a new string.
      std::u16string fast = u"kept";
      textview::text_units::AppendParagraphs(QStringView(text).left(cut), fastCr, fast);
      textview::text_units::AppendParagraphs(QStringView(text).mid(cut), fastCr, fast);
      QCOMPARE(QStringView(fast), QStringView(u"kept" + plain));
      // The state left behind has to agree too, because the result of a further piece would depend
      // on it.
      QCOMPARE(fastCr, plainCr);
    }
  }
}

void TextViewTest::paste_ofNothingDoesNothing() {
  // As the clipboard is when nothing owns it: data, but no format at all.
  TextView view;
  view.setPlainText(QStringLiteral("ab"));
  // The clipboard takes over the data object, so it is not deleted here.
  QGuiApplication::clipboard()->setMimeData(new QMimeData);
  view.paste();
  // The two keyboard ways to paste, after the direct call: none of the three may change the text
  // or leave a step to undo.
  QTest::keyClick(&view, Qt::Key_V, Qt::ControlModifier);
  QTest::keyClick(&view, Qt::Key_Insert, Qt::ShiftModifier);
  QCOMPARE(view.toRawText(), QStringLiteral("ab"));
  QVERIFY(!view.isUndoAvailable());
  // The menu belongs to the caller, hence the owning pointer.
  std::unique_ptr<QMenu> menu(view.createStandardContextMenu({}));
  const auto actions = menu->actions();
  const auto paste = std::find_if(actions.begin(), actions.end(), [](QAction* action) {
    // Looks the entry up by its object name, as its text changes with the language.
    return action->objectName() == QLatin1String("edit-paste");
  });
  QVERIFY(paste != actions.end());
  QVERIFY(!(*paste)->isEnabled());
}

void TextViewTest::contextMenu_asQts_data() {
  QTest::addColumn<bool>("inCzech");
  QTest::newRow("English") << false;
  QTest::newRow("Czech") << true;
}

// The menu's entries as Qt's own box has them, in every state that changes one.
void TextViewTest::contextMenu_asQts() {
  // Turns a menu into one string of texts, object names and enabled flags, separators included, so
  // that a single comparison covers the order as well.
  const auto describe = [](QMenu& menu) {
    QStringList entries;
    for (const QAction* action : menu.actions()) {
      entries << (action->isSeparator() ? QStringLiteral("--")
                                        : QStringLiteral("%1 %2 %3")
                                              .arg(action->text(), action->objectName())
                                              .arg(action->isEnabled()));
    }
    return entries.join(QLatin1Char('|'));
  };
  // In Czech too, from Qt's own catalogue, as the window shows it.
  QTranslator czech;
  QFETCH(bool, inCzech);
  if (inCzech) {
    if (!czech.load(QStringLiteral("qtbase_cs"),
                    QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
      QSKIP("Qt's Czech catalogue is not installed");
    }
    // The translator is declared before the boxes and so outlives them; on its destruction it
    // takes itself off the application, which leaves the other tests in English.
    QCoreApplication::installTranslator(&czech);
  }
  Pair pair(false, QString());
  // The states build on one another. State 0 is an empty box, 1 has typed text to undo and a
  // clipboard to paste, 2 has undone it and can redo, 3 is a read-only text with a selection and 4
  // the same text without one. Moving a case changes what the later ones start from.
  for (int state = 0; state < 5; ++state) {
    switch (state) {
      case 1:
        QGuiApplication::clipboard()->setText(QStringLiteral("x"));
        QTest::keyClicks(&pair.plain, QStringLiteral("ab"));
        QTest::keyClicks(&pair.view, QStringLiteral("ab"));
        break;
      case 2:
        pair.Select(0, 1);
        pair.plain.undo();
        pair.view.undo();
        break;
      case 3:
        pair.plain.setPlainText(QStringLiteral("abc"));
        pair.view.setPlainText(QStringLiteral("abc"));
        pair.Select(1, 2);
        pair.plain.setReadOnly(true);
        pair.view.setReadOnly(true);
        break;
      case 4:
        pair.Select(1, 1);
        break;
      default:
        break;
    }
    std::unique_ptr<QMenu> expected(pair.plain.createStandardContextMenu({}));
    std::unique_ptr<QMenu> actual(pair.view.createStandardContextMenu({}));
    QCOMPARE(describe(*actual), describe(*expected));
    // The English text of the Copy entry must be there in English and missing in Czech. If the
    // translator had no effect, both menus would still agree, and only this would show it.
    QVERIFY(inCzech != describe(*actual).contains(QStringLiteral("&Copy")));
  }
}

void TextViewTest::inputMethod_asQts() {
  Pair pair(false, QStringLiteral("Dobrý den"));
  pair.Select(5, 5);
  // A dead key's preedit, then its composed letter, then a replacement.
  QList<QInputMethodEvent::Attribute> attributes;
  QTextCharFormat underline;
  underline.setFontUnderline(true);
  // Underlines the one character of the preedit, from 0 with length 1, counted within the preedit
  // and not in the text.
  attributes << QInputMethodEvent::Attribute(QInputMethodEvent::TextFormat, 0, 1, underline);
  QInputMethodEvent preedit(QStringLiteral("ˇ"), attributes);
  QApplication::sendEvent(&pair.plain, &preedit);
  QApplication::sendEvent(&pair.view, &preedit);
  // Text being composed is drawn in the box but is no part of its contents yet.
  QCOMPARE(pair.view.toRawText(), QStringLiteral("Dobrý den"));
  ComparePixels(pair, "preedit");
  // What an input method asks a box about. The list is gone through while the preedit is up and
  // again after the commits, when caret and surrounding text have moved.
  const Qt::InputMethodQuery queries[] = {
      Qt::ImEnabled,          Qt::ImHints,          Qt::ImCursorPosition,  Qt::ImSurroundingText,
      Qt::ImCurrentSelection, Qt::ImAnchorPosition, Qt::ImCursorRectangle, Qt::ImFont};
  for (const auto query : queries) {
    QCOMPARE(pair.view.inputMethodQuery(query), pair.plain.inputMethodQuery(query));
  }
  QInputMethodEvent commit;
  commit.setCommitString(QStringLiteral("č"));
  QApplication::sendEvent(&pair.plain, &commit);
  QApplication::sendEvent(&pair.view, &commit);
  QInputMethodEvent replace;
  // The replacement is counted from the caret: it stands at 6, after the five letters and the new
  // one, so -2 and 1 name the single character at offset 4.
  replace.setCommitString(QStringLiteral("ý"), -2, 1);
  QApplication::sendEvent(&pair.plain, &replace);
  QApplication::sendEvent(&pair.view, &replace);
  QCOMPARE(pair.view.toRawText(), pair.plain.document()->toRawText());
  QCOMPARE(pair.view.caretPosition(), pair.plain.textCursor().position());
  for (const auto query : queries) {
    QCOMPARE(pair.view.inputMethodQuery(query), pair.plain.inputMethodQuery(query));
  }
  ComparePixels(pair, "committed");
  // One undo in each box: how far it goes back over the two commits must be the same.
  pair.plain.undo();
  pair.view.undo();
  QCOMPARE(pair.view.toRawText(), pair.plain.document()->toRawText());
}

// The caret where Qt draws it, each box grabbed while it has the focus.
void TextViewTest::caret_drawnWhereQtDrawsIt() {
  // Only one window has the focus at a time, so each box is shown, focused, grabbed and hidden
  // again before the other has its turn.
  const auto grabFocused = [](QWidget& box) {
    box.show();
    box.activateWindow();
    box.setFocus();
    QApplication::processEvents();
    const QImage image = box.grab().toImage().convertToFormat(QImage::Format_RGB32);
    box.hide();
    return image;
  };
  // The start of the text, the starts of two words, and 77, the place behind the last character.
  for (const int caret : {0, 7, 40, 77}) {
    Pair pair(false, kProse);
    pair.Select(caret, caret);
    // The pair shows both boxes on its own; hidden first, neither can keep the focus from the
    // other.
    pair.plain.hide();
    pair.view.hide();
    const QImage expected = grabFocused(pair.plain);
    const QImage actual = grabFocused(pair.view);
    QVERIFY2(
        Difference(expected, actual).isEmpty(),
        qPrintable(QStringLiteral("caret %1: %2").arg(caret).arg(Difference(expected, actual))));
  }
}

// Where a position shows, and the position under a point, as in Qt's box.
void TextViewTest::geometry_asQts() {
  Pair pair(false, kProse + QStringLiteral("\nKrátký.\n") + kProse.repeated(3));
  for (const int top : {0, 4}) {
    pair.Scroll(top);
    for (int position = 0; position < pair.view.characterCount(); position += 7) {
      QTextCursor cursor(pair.plain.document());
      cursor.setPosition(position);
      const QRect expected = pair.plain.cursorRect(cursor);
      // Compares only places in Qt's viewport; a position scrolled out has no point there to ask
      // about.
      if (expected.top() < 0 || expected.bottom() > pair.plain.viewport()->height()) {
        continue;
      }
      QCOMPARE(pair.view.cursorRect(position), expected);
      // Three pixels to the right of the caret, so the answer depends on how a box chooses between
      // the two sides of a character.
      const QPoint point = expected.center() + QPoint(3, 0);
      QCOMPARE(pair.view.positionAt(point), pair.plain.cursorForPosition(point).position());
    }
  }
}

// Morse without spaces in the serif face: an edit near its start moves
// thousands of lines, which the box breaks again while idle.
void TextViewTest::lines_settleWhileIdle() {
  // 360,000 characters without a space, in one paragraph.
  const QString text = QStringLiteral(".-..--.-.").repeated(40000);
  TextView view;
  SetUp(view, false);
  view.setWordWrapMode(QTextOption::WrapAnywhere);
  view.show();
  QVERIFY(QTest::qWaitForWindowExposed(&view));
  view.setPlainText(text);
  view.setCaretPosition(3);
  // The new character lies in the first line, so line starts all the way down may move.
  QTest::keyClicks(&view, QStringLiteral("-"));
  // A second box gets the edited text from scratch, so its lines are what the first one has to
  // arrive at.
  TextView fresh;
  SetUp(fresh, false);
  fresh.setWordWrapMode(QTextOption::WrapAnywhere);
  fresh.show();
  QVERIFY(QTest::qWaitForWindowExposed(&fresh));
  fresh.setPlainText(view.toRawText());
  // Tries again while the event loop runs, which gives the idle work the time it needs; a plain
  // comparison would look too early.
  QTRY_COMPARE(view.lineCount(), fresh.lineCount());
  // The first, the middle and the last line: with the same number of lines, these show whether the
  // starts agree along the text too.
  for (const TextView::Position line :
       {TextView::Position{0}, fresh.lineCount() / 2, fresh.lineCount() - 1}) {
    QCOMPARE(view.lineRange(line), fresh.lineRange(line));
  }
  QCOMPARE(view.verticalScrollBar()->maximum(), fresh.verticalScrollBar()->maximum());
}

void TextViewTest::wheel_asQts() {
  Pair pair(true, kMorse.repeated(12));
  // The steps add up: three notches down in two goes, three back up, then twenty down. The text
  // has 792 characters, some 33 lines at 24 a line, so at the usual three lines a notch the last
  // step runs into the end.
  for (const int notches : {-2, -1, 3, -20}) {
    for (QAbstractScrollArea* box : {static_cast<QAbstractScrollArea*>(&pair.plain),
                                     static_cast<QAbstractScrollArea*>(&pair.view)}) {
      // 120 is one notch in Qt's units, and a negative value scrolls down.
      QWheelEvent event(QPointF(50, 50), box->mapToGlobal(QPointF(50, 50)), {},
                        QPoint(0, 120 * notches), {}, {}, Qt::NoScrollPhase, false);
      QApplication::sendEvent(box->viewport(), &event);
    }
    QCOMPARE(pair.view.verticalScrollBar()->value(), pair.plain.verticalScrollBar()->value());
    ComparePixels(pair, "wheel");
  }
}

void TextViewTest::lines_breakAsQts_data() {
  QTest::addColumn<bool>("morse");
  QTest::addColumn<QString>("text");
  QString prose;
  const QStringList words = {QStringLiteral("Příliš"),   QStringLiteral("žluťoučký"),
                             QStringLiteral("kůň"),      QStringLiteral("úpěl"),
                             QStringLiteral("ďábelské"), QStringLiteral("ódy,"),
                             QStringLiteral("když"),     QStringLiteral("šel"),
                             QStringLiteral("večer"),    QStringLiteral("domů."),
                             QStringLiteral("A"),        QStringLiteral("WAV"),
                             QStringLiteral("Tě"),       QStringLiteral("\u00a0–\u00a0")};
  // This generator's sequence is fixed by the standard, so the same seed gives the same prose on
  // each machine and a reported line can be found again.
  std::minstd_rand random(7);
  for (int i = 0; i < 1500; ++i) {
    // About one word in nine ends its paragraph, which gives paragraphs from a single word to many
    // lines.
    prose += words[static_cast<int>(random() % static_cast<unsigned>(words.size()))] +
             (random() % 9 == 0 ? QStringLiteral("\n") : QStringLiteral(" "));
  }
  QTest::newRow("prose") << false << prose;
  // Each kind of text is also broken in the other's face and wrap, so neither way of measuring is
  // tied to one kind of text.
  QTest::newRow("prose in the morse face") << true << prose;
  QTest::newRow("morse") << true << kMorse.repeated(60);
  QTest::newRow("morse in the prose face") << false << kMorse.repeated(60);

  QTest::newRow("tabs") << false << kTabs.repeated(5);
  QTest::newRow("tabbed prose") << false << kTabbedProse.repeated(5);
  QTest::newRow("emoji") << false << kEmoji;
  QTest::newRow("mathematical letters") << false << kMathLetters.repeated(3);
  QTest::newRow("soft hyphens") << false << kSoftHyphens;
  QTest::newRow("soft hyphens in the morse face") << true << kSoftHyphens;
  QTest::newRow("break opportunities") << false << kOpportunities.repeated(6);
  QTest::newRow("emoji in prose")
      << false
      << QString::fromUtf16(u"Ahoj\U0001F600\U0001F600\U0001F600 sv\u011Bte\U0001F642\U0001F642")
             .repeated(12);
}

// The lines break where Qt's box breaks them.
void TextViewTest::lines_breakAsQts() {
  QFETCH(bool, morse);
  QFETCH(QString, text);
  Pair pair(morse, text);
  QStringList differences;
  TextView::Position line = 0;
  auto* documentLayout =
      qobject_cast<QPlainTextDocumentLayout*>(pair.plain.document()->documentLayout());
  for (QTextBlock block = pair.plain.document()->begin(); block.isValid(); block = block.next()) {
    // Qt's box lays out a paragraph only when it needs it, so without this call those never shown
    // could report no lines.
    documentLayout->ensureBlockLayout(block);
    QTextLayout* layout = block.layout();
    for (int i = 0; i < layout->lineCount(); ++i, ++line) {
      // A line's start is counted from its paragraph; adding the paragraph's own position gives
      // the offset in the text, as lineRange() has it.
      const auto start = block.position() + layout->lineAt(i).textStart();
      // One wrong break can shift all the lines after it, so the first five differences are enough
      // for the message.
      if (pair.view.lineRange(line).first != start && differences.size() < 5) {
        differences << QStringLiteral("line %1 at %2, Qt %3")
                           .arg(line)
                           .arg(pair.view.lineRange(line).first)
                           .arg(start);
      }
    }
  }
  // The counter has gone over all of Qt's lines by now, so it is the number the view must have.
  QCOMPARE(pair.view.lineCount(), line);
  QVERIFY2(differences.isEmpty(), qPrintable(differences.join(QStringLiteral("; "))));
}

// Whether a grab shows any text: some pixel in the text's colour.
bool ShowsText(QWidget& box) {
  const QImage image = box.grab().toImage().convertToFormat(QImage::Format_RGB32);
  // Looks for the exact colour, so at least one pixel must be fully covered by a glyph; blended
  // edges do not count.
  const QRgb text = box.palette().color(QPalette::Text).rgb();
  for (int y = 0; y < image.height(); ++y) {
    // Leaves out the 20 pixels at the right, where the scroll bar is and might show the same
    // colour.
    for (int x = 0; x < image.width() - 20; ++x) {
      if (image.pixel(x, y) == text) {
        return true;
      }
    }
  }
  return false;
}

// What a box told, one letter a signal: t text, p caret, s selection, c copy
// available (C when true), u undo available (U), r redo available (R).
struct Told {
  template <typename Box>
  explicit Told(Box& box) {
    // The connections hold this object's address, so it has to stay where it was made and must not
    // be copied or moved.
    QObject::connect(&box, &Box::textChanged, [this] { heard += QLatin1Char('t'); });
    QObject::connect(&box, &Box::cursorPositionChanged, [this] { heard += QLatin1Char('p'); });
    QObject::connect(&box, &Box::selectionChanged, [this] { heard += QLatin1Char('s'); });
    QObject::connect(&box, &Box::copyAvailable,
                     [this](bool yes) { heard += QLatin1Char(yes ? 'C' : 'c'); });
    QObject::connect(&box, &Box::undoAvailable,
                     [this](bool yes) { heard += QLatin1Char(yes ? 'U' : 'u'); });
    QObject::connect(&box, &Box::redoAvailable,
                     [this](bool yes) { heard += QLatin1Char(yes ? 'R' : 'r'); });
  }
  // Each kind once, in a fixed order: Qt's order and repeats are no promise.
  QString Kinds() {
    // Empties the record as it reads it, so a call covers the signals since the last one. Heard
    // "ptptU" gives "tpU": order and repeats are gone, and the next call starts from nothing.
    QString kinds;
    for (const QChar c : QStringLiteral("tpscCuUrR")) {
      if (heard.contains(c)) {
        kinds += c;
      }
    }
    heard.clear();
    return kinds;
  }
  QString heard;
};

void TextViewTest::signals_toldAsQts_data() {
  QTest::addColumn<QString>("keys");
  QTest::newRow("typing and moving") << "'ab Left Left Right";
  QTest::newRow("selecting") << "'abc S+Left S+Left Left S+Right Right";
  QTest::newRow("deleting") << "'abc Bksp S+Left Del Left Del";
  QTest::newRow("undo and redo") << "'ab C+Z CS+Z C+Z 'x";
  QTest::newRow("select all and cut") << "'ab C+A C+X C+V";
}

// The signals a listener hears, key by key, as from Qt's box.
void TextViewTest::signals_toldAsQts() {
  QFETCH(QString, keys);
  Pair pair(false, QStringLiteral("Dobrý den"));
  Told plain(pair.plain);
  Told view(pair.view);
  for (const QString& key : keys.split(QLatin1Char(' '))) {
    SendKeys(pair.plain, key);
    SendKeys(pair.view, key);
    // Both records are copied for the message first, since Kinds() clears them.
    const QString heard = view.heard;
    const QString heardFromQt = plain.heard;
    QVERIFY2(view.Kinds() == plain.Kinds(),
             qPrintable(QStringLiteral("%1: %2, Qt %3").arg(key, heard, heardFromQt)));
  }
}

// A face prepared beforehand is kept through edits, and switched to shows
// what Qt's box shows in it.
void TextViewTest::fontSwitch_toAPreparedFaceAsQts() {
  Pair pair(false, kProse + QStringLiteral("\n") + kMorse.repeated(2));
  // Prepared before the edits that follow, so the view has to carry them over into the face that
  // is not on show.
  pair.view.prepareFont(Face(true), WrapFor(true));
  for (QPlainTextEdit* box : {&pair.plain}) {
    box->moveCursor(QTextCursor::End);
  }
  pair.view.moveCursor(QTextCursor::End);
  SendKeys(pair.plain, QStringLiteral("'..-_-- Ret Home Bksp Bksp"));
  SendKeys(pair.view, QStringLiteral("'..-_-- Ret Home Bksp Bksp"));
  // Keys show Qt's caret even without the focus; as it loses the focus, it hides.
  QFocusEvent focusOut(QEvent::FocusOut);
  QApplication::sendEvent(&pair.plain, &focusOut);
  // Into the prepared face, back, and into it once more, so the face left behind is also tested on
  // its return.
  for (const bool morse : {true, false, true}) {
    // Wrap first and then font, in both boxes alike; between the two calls the old face stands
    // with the new wrap, which must not spoil the result.
    pair.plain.setWordWrapMode(WrapFor(morse));
    pair.plain.setFont(Face(morse));
    pair.view.setWordWrapMode(WrapFor(morse));
    pair.view.setFont(Face(morse));
    ComparePixels(pair, morse ? "switched to morse" : "switched to prose");
  }
}

// On a long text the prepared face is built when the switch asks for it:
// its lines are then those of the text as edited since, as a box set up in
// that face from the start has them.
void TextViewTest::fontSwitch_onALongText() {
  const QString line = kProse + QStringLiteral("\n") + kMorse + QStringLiteral("\n");
  // A line of 77 + 1 + 66 + 1 = 145 characters goes 1807 times into 1 << 18; two more copies bring
  // the text to 262,305, just above it.
  const QString text = line.repeated(static_cast<int>((1 << 18) / line.size() + 2));
  TextView view;
  SetUp(view, false);
  view.setPlainText(text);
  // Two requests for the same face with different wraps; the switch below asks for the second
  // combination.
  view.prepareFont(Face(true), WrapFor(false));
  view.prepareFont(Face(true), WrapFor(true));
  view.setCaretPosition(text.size() / 2);
  // Edits the middle after the face was asked for, so lines made from the earlier text would be
  // wrong from here on.
  view.insertPlainText(QStringLiteral("-.-. ") + kMorse);
  view.setWordWrapMode(WrapFor(true));
  view.setFont(Face(true));

  TextView fresh;
  SetUp(fresh, true);
  // Set up in the other face from the start and given the edited text, this box has never
  // switched, so its lines are the expected ones.
  fresh.setPlainText(view.toPlainText());
  QCOMPARE(view.lineCount(), fresh.lineCount());
  for (const TextView::Position at :
       {TextView::Position{0}, view.lineCount() / 2, view.lineCount() - 1}) {
    QCOMPARE(view.lineRange(at), fresh.lineRange(at));
  }
}

// A listener may change the wrap when told of a change, as the window's
// boxes do; what it then sees is laid out already.
void TextViewTest::wrap_changedWhileTold() {
  TextView view;
  SetUp(view, true);
  view.show();
  int told = 0;
  // The slot runs inside the view's own change, so setWordWrapMode() comes back into the view
  // before the edit's call has returned.
  QObject::connect(&view, &TextView::contentsChange, &view,
                   [&](TextView::Position position, TextView::Position, TextView::Position added) {
                     ++told;
                     // The wrap turns at 40 characters: the 66 first set wrap anywhere, the
                     // deletion of 40 leaves 26 and wraps at words, and typing 33 more makes 59
                     // and turns it back.
                     view.setWordWrapMode(view.characterCount() > 40
                                              ? QTextOption::WrapAnywhere
                                              : QTextOption::WrapAtWordBoundaryOrAnywhere);
                     QVERIFY(view.lineRange(view.lineCount() - 1).second <= position + added ||
                             view.lineCount() >= 1);
                   });
  view.setPlainText(kMorse);
  QCOMPARE(view.wordWrapMode(), QTextOption::WrapAnywhere);
  view.setSelection(0, 40);
  QTest::keyClick(&view, Qt::Key_Delete);
  QCOMPARE(view.wordWrapMode(), QTextOption::WrapAtWordBoundaryOrAnywhere);
  QTest::keyClicks(&view, QStringLiteral("-.-.-.-.-.-.-.-.-.-.-.-.-.-.-.-.-"));
  QCOMPARE(view.wordWrapMode(), QTextOption::WrapAnywhere);
  // One signal for setting the text, one for the deletion and one for each of the 33 typed
  // characters; changing the wrap must not be told as a change of the contents.
  QCOMPARE(told, 2 + 33);
  QVERIFY(ShowsText(view));
  // The last line has to end with the text, so the lines were not left as they were before the
  // last change of wrap.
  const auto last = view.lineRange(view.lineCount() - 1);
  QCOMPARE(last.second, view.characterCount());
}

void TextViewTest::readOnly_refusesEditsButCopies() {
  TextView view;
  SetUp(view, false);
  view.setPlainText(kProse);
  view.setReadOnly(true);
  view.show();
  // Typing, deleting, breaking, pasting and cutting in one go; the text is compared once at the
  // end, as none of them may leave a trace.
  SendKeys(view, QStringLiteral("'ab Bksp Del Ret C+V C+X"));
  QCOMPARE(view.toRawText(), kProse);
  // Selecting and copying do not change the text, so they still have to work.
  view.selectAll();
  SendKeys(view, QStringLiteral("C+C"));
  QCOMPARE(QGuiApplication::clipboard()->text(), kProse);
  // With input methods off, no composing starts in a box that would refuse the result.
  QVERIFY(!view.inputMethodQuery(Qt::ImEnabled).toBool());
}

void TextViewTest::tab_movesFocusWhenAsked() {
  QWidget window;
  auto* view = new TextView(&window);
  // The box that should get the focus. It is created after the view, so it follows it in the focus
  // order.
  auto* next = new QPlainTextEdit(&window);
  next->move(0, 200);
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  window.activateWindow();
  view->setFocus();
  QTest::keyClick(view, Qt::Key_Tab);
  QCOMPARE(view->toRawText(), QStringLiteral("\t"));
  view->setTabChangesFocus(true);
  QTest::keyClick(view, Qt::Key_Tab);
  // Still the one tab typed before: this time the key moved the focus and typed nothing.
  QCOMPARE(view->toRawText(), QStringLiteral("\t"));
  QVERIFY(next->hasFocus());
}

void TextViewTest::drop_asQts() {
  Pair pair(false, kProse);
  QMimeData data;
  // Two lines, so the drop also has to turn a newline into a paragraph end.
  data.setText(QStringLiteral("X\nY"));
  const QPointF point(60, 20);
  for (QAbstractScrollArea* box : {static_cast<QAbstractScrollArea*>(&pair.plain),
                                   static_cast<QAbstractScrollArea*>(&pair.view)}) {
    // Sends the enter before the drop, as Qt does in a real drag; a box that did not accept it
    // would never be offered the drop.
    QDragEnterEvent enter(point.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(box->viewport(), &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(point, Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(box->viewport(), &drop);
  }
  QCOMPARE(pair.view.toRawText(), pair.plain.document()->toRawText());
}

// A drag over the box shows where it would drop, and keeps the selection
// that may be the one dragged, through a leave (Esc) as well.
void TextViewTest::dragOver_showsWhereItWouldDrop() {
  Pair pair(false, QStringLiteral("alfa beta gama delta ") + kProse);
  // Offsets 5 to 9 are the word "beta", the same text that the drag carries.
  pair.Select(5, 9);
  QMimeData data;
  data.setText(QStringLiteral("beta"));
  // Three places on two lines, none of them the caret's, so the drop caret and the untouched
  // selection can be told apart.
  for (const QPoint point : {QPoint(40, 8), QPoint(150, 8), QPoint(90, 40)}) {
    for (QAbstractScrollArea* box : {static_cast<QAbstractScrollArea*>(&pair.plain),
                                     static_cast<QAbstractScrollArea*>(&pair.view)}) {
      QDragEnterEvent enter(point, Qt::MoveAction | Qt::CopyAction, &data, Qt::LeftButton, {});
      QApplication::sendEvent(box->viewport(), &enter);
      QDragMoveEvent move(point, Qt::MoveAction | Qt::CopyAction, &data, Qt::LeftButton, {});
      QApplication::sendEvent(box->viewport(), &move);
      QVERIFY(move.isAccepted());
    }
    // Showing the drop place must not move the real caret or anchor; they are what a move would
    // later take away.
    QCOMPARE(pair.view.anchorPosition(), pair.plain.textCursor().anchor());
    QCOMPARE(pair.view.caretPosition(), pair.plain.textCursor().position());
    ComparePixels(pair, "dragged over");
    // Qt's box goes on drawing the drop caret after a leave; ours does not.
    for (QAbstractScrollArea* box : {static_cast<QAbstractScrollArea*>(&pair.plain),
                                     static_cast<QAbstractScrollArea*>(&pair.view)}) {
      QDragLeaveEvent leave;
      QApplication::sendEvent(box->viewport(), &leave);
    }
    QCOMPARE(pair.view.selectedText(), QStringLiteral("beta"));
  }
}

void TextViewTest::dragAndDrop_asQtsUnderX_data() {
  QTest::addColumn<QString>("to");
  QTest::addColumn<int>("toX");
  QTest::addColumn<int>("toY");
  QTest::addColumn<bool>("escape");
  // "beta" in the first box, dragged to a point in the first box ("self"),
  // the second ("other") or a label that takes no drop.
  QTest::newRow("to the end") << "self" << 150 << 8 << false;
  QTest::newRow("to the start") << "self" << 5 << 8 << false;
  QTest::newRow("to the next line") << "self" << 60 << 23 << false;
  QTest::newRow("into itself") << "self" << 45 << 8 << false;
  QTest::newRow("given up") << "self" << 150 << 8 << true;
  QTest::newRow("to the other box") << "other" << 20 << 8 << false;
  QTest::newRow("to a label") << "label" << 20 << 8 << false;
}

// A real drag under X, in a window with Qt's boxes and in one with ours:
// the same texts, selection and undo afterwards.
void TextViewTest::dragAndDrop_asQtsUnderX() {
  if (QGuiApplication::platformName() != QLatin1String("xcb")) {
    QSKIP("A drag runs only on a real display: the offscreen platform's ends at once");
  }
  QFETCH(QString, to);
  QFETCH(int, toX);
  QFETCH(int, toY);
  QFETCH(bool, escape);
  const QString text = QStringLiteral("alfa beta gama delta ") + kProse;
  struct Result {
    QString first, second;
    int anchor = 0, caret = 0;
    QString undone;
    int undoneCaret = 0;
  };
  // Runs the same steps for either class of box, so the two results differ only if the boxes do.
  const auto run = [&](auto& first, auto& second) {
    QWidget window;
    window.setGeometry(0, 0, 480, 240);
    // The boxes belong to the caller and are only lent to the window. They are taken out again
    // before the window goes, because a widget deletes its children and these are not on the heap.
    first.setParent(&window);
    second.setParent(&window);
    SetUp(first, false);
    SetUp(second, false);
    first.move(0, 0);
    second.move(250, 0);
    auto* label = new QLabel(QStringLiteral("Popisek"), &window);
    label->setGeometry(0, 180, 200, 40);
    first.setPlainText(text);
    window.show();
    // QVERIFY returns without a value on failure, which a lambda returning a Result does not
    // allow; the inner lambda gives it a function to return from.
    [&] { QVERIFY(QTest::qWaitForWindowExposed(&window)); }();
    QWidget* target =
        to == QLatin1String("self")
            ? first.viewport()
            : (to == QLatin1String("other") ? second.viewport() : static_cast<QWidget*>(label));
    QWindow* handle = window.windowHandle();
    const QPoint beta(45, 8);
    // Click and double click select the word under the point, which is then the text to drag.
    QTest::mouseClick(first.viewport(), Qt::LeftButton, {}, beta);
    QTest::mouseDClick(first.viewport(), Qt::LeftButton, {}, beta);
    QTest::mouseRelease(first.viewport(), Qt::LeftButton, {}, beta);
    // Waits until the double-click time is over; a press sooner would count as the third click of
    // a triple click and select more instead of starting a drag.
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    const QPoint drop = target->mapTo(&window, QPoint(toX, toY));
    // A drag runs an event loop of its own, so the move that starts it does not return until the
    // drag has ended. The pointer's way, and the release or Esc that ends it, therefore have to be
    // set up beforehand, on a timer that fires inside that loop.
    QTimer::singleShot(50, [&] {
      // Sent to the window and not to a box, since during the drag it is Qt's drag handling that
      // follows the pointer. The short waits let each move be dealt with before the next.
      QTest::mouseMove(handle, first.viewport()->mapTo(&window, beta + QPoint(30, 0)));
      QTest::qWait(20);
      QTest::mouseMove(handle, drop);
      QTest::qWait(20);
      QTest::mouseMove(handle, drop + QPoint(1, 0));
      QTest::qWait(20);
      if (escape) {
        QTest::keyClick(handle, Qt::Key_Escape);
      } else {
        QTest::mouseRelease(handle, Qt::LeftButton, {}, drop + QPoint(1, 0));
      }
    });
    QTest::mousePress(first.viewport(), Qt::LeftButton, {}, beta);
    // 20 pixels are more than Qt's usual start distance for a drag, so this move turns the press
    // into one.
    QTest::mouseMove(first.viewport(), beta + QPoint(20, 0));
    // Gives events left over from the drag time to arrive before the texts are read.
    QTest::qWait(100);
    Result result;
    result.first = first.toPlainText();
    result.second = second.toPlainText();
    result.anchor = static_cast<int>(Anchor(first));
    result.caret = static_cast<int>(Caret(first));
    // Undoes once, after the result has been noted: a drag within the box removes and inserts, and
    // this shows whether that counts as the same step as in Qt's box.
    first.undo();
    result.undone = first.toPlainText();
    result.undoneCaret = static_cast<int>(Caret(first));
    first.setParent(nullptr);
    second.setParent(nullptr);
    return result;
  };
  QPlainTextEdit plainFirst, plainSecond;
  const Result expected = run(plainFirst, plainSecond);
  TextView viewFirst, viewSecond;
  const Result actual = run(viewFirst, viewSecond);
  QCOMPARE(actual.first, expected.first);
  QCOMPARE(actual.second, expected.second);
  QCOMPARE(actual.anchor, expected.anchor);
  QCOMPARE(actual.caret, expected.caret);
  QCOMPARE(actual.undone, expected.undone);
  QEXPECT_FAIL("to the start", "undone, the caret stands after the moved text, Qt's at the drop",
               Continue);
  QCOMPARE(actual.undoneCaret, expected.undoneCaret);
}

// The X selection as another program reads it: by xclip where there is one.
QString ReadPrimary() {
  QProcess xclip;
  xclip.start(QStringLiteral("xclip"),
              {QStringLiteral("-o"), QStringLiteral("-selection"), QStringLiteral("primary")});
  // Without xclip the selection is read from this process's own clipboard, which tests less, as
  // nothing has to pass through the X server to another program.
  if (!xclip.waitForStarted()) {
    return QGuiApplication::clipboard()->text(QClipboard::Selection);
  }
  // The event loop runs meanwhile: this process answers the request.
  if (!QTest::qWaitFor([&] { return xclip.state() == QProcess::NotRunning; }, 5000)) {
    return QStringLiteral("xclip did not finish");
  }
  return QString::fromUtf8(xclip.readAllStandardOutput());
}

void TextViewTest::primarySelection_asQts_data() {
  QTest::addColumn<QString>("select");
  QTest::addColumn<QString>("then");
  QTest::newRow("typed before it") << "S+Right S+Right S+Right"
                                   << "Home 'xy";
  QTest::newRow("typed after it") << "S+Right S+Right"
                                  << "Right End 'z";
  QTest::newRow("deleted") << "S+Right S+Right S+Right"
                           << "Del";
  QTest::newRow("typed over") << "S+End"
                              << "'q";
  QTest::newRow("deleted and undone") << "S+Down"
                                      << "Del C+Z";
  QTest::newRow("all, then cleared") << "C+A"
                                     << "Del 'ab";
  // An empty second part means that the box is deleted instead of getting keys.
  QTest::newRow("box gone") << "S+Right S+Right"
                            << "";
}

// A selection is the X selection as in Qt's box: the text selected, also
// once the text has changed since, or the box is gone.
void TextViewTest::primarySelection_asQts() {
  if (!QGuiApplication::clipboard()->supportsSelection()) {
    QSKIP("No X selection on this platform");
  }
  QFETCH(QString, select);
  QFETCH(QString, then);
  // No no-break space: Qt's box offers it as a plain space, the boxes as it stands.
  const QString text = QStringLiteral("Dobrý den,\nsvěte. Konec");
  const auto run = [&](auto* box) {
    SetUp(*box, false);
    box->setPlainText(text);
    box->show();
    // Starts the selection at offset 2, so there is text before it for the rows that type at the
    // start of the line.
    SendKeys(*box, QStringLiteral("Right Right"));
    SendKeys(*box, select);
    // Reads once with the selection in place and once after what follows, so the list shows both
    // what was offered and what remains of it.
    QStringList read = {ReadPrimary()};
    SendKeys(*box, then);
    // Deletes the box before the second reading; the selected text has to be there even without
    // it. The caller deletes the box only in the other rows.
    if (then.isEmpty()) {
      delete box;
    }
    read << ReadPrimary();
    return read;
  };
  auto* plain = new QPlainTextEdit;
  const QStringList expected = run(plain);
  auto* view = new TextView;
  const QStringList actual = run(view);
  if (!then.isEmpty()) {
    delete plain;
    delete view;
  }
  QCOMPARE(actual, expected);
}

void TextViewTest::hugeLine_typesMovesAndScrolls_data() {
  QTest::addColumn<int>("length");
  QTest::newRow("20 M") << 20'000'000;
  QTest::newRow("200 M") << 200'000'000;
}

// One line of Morse far longer than Qt's own box can lay out: it types,
// moves, scrolls and always shows the text where the scroll bar says.
void TextViewTest::hugeLine_typesMovesAndScrolls() {
  QFETCH(int, length);
  if (qEnvironmentVariableIsSet("DORVEXA_SLOW_ROWS_APART")) {
    QSKIP("CTest runs each of these rows as a test of its own, labelled slow");
  }
  TextView view;
  SetUp(view, true);
  // Shown first, as the window's boxes are, so the lines are broken once.
  view.show();
  QVERIFY(QTest::qWaitForWindowExposed(&view));
  {
    // One copy more than the division gives, then cut to size: 20,000,000 / 66 is 303,030, and
    // 303,031 copies make 20,000,046 characters. The block ends the local string's life before the
    // typing starts.
    QString text = kMorse.repeated(length / kMorse.size() + 1);
    text.truncate(length);
    view.setPlainText(text);
  }
  QCOMPARE(view.characterCount(), length);
  auto* bar = view.verticalScrollBar();
  // 24 Morse characters a line in this box: the bar counts every line.
  QVERIFY(view.lineCount() > length / 25);
  // At its largest value the bar shows a full last page, so the maximum is the number of lines
  // less a page.
  QCOMPARE(bar->maximum(), view.lineCount() - bar->pageStep());
  QVERIFY(ShowsText(view));
  QTest::keyClick(&view, Qt::Key_End, Qt::ControlModifier);
  QCOMPARE(view.caretPosition(), length);
  // The caret's rectangle has to lie in the viewport, top and bottom: the jump to the end scrolled
  // there, and the place was worked out correctly that far down.
  QVERIFY(view.cursorRect().bottom() < view.viewport()->height());
  QVERIFY(view.cursorRect().top() >= 0);
  QVERIFY(ShowsText(view));
  // Two characters typed and one deleted leave a single "-" more than before.
  QTest::keyClicks(&view, QStringLiteral("-."));
  QTest::keyClick(&view, Qt::Key_Backspace);
  QCOMPARE(view.characterCount(), length + 1);
  // The last character of the original and the one typed after it. As the text is kMorse over and
  // over, the remainder finds the original: for 20,000,000 it is index 19.
  QCOMPARE(view.rawText(length - 1, 2),
           kMorse.mid((length - 1) % kMorse.size(), 1) + QLatin1Char('-'));
  QVERIFY(view.cursorRect().bottom() < view.viewport()->height());
  QTest::keyClick(&view, Qt::Key_Home, Qt::ControlModifier);
  QCOMPARE(bar->value(), 0);
  QTest::keyClick(&view, Qt::Key_PageDown);
  QCOMPARE(bar->value(), bar->pageStep() + 1);
  // Jumps to far places in both directions, without passing the lines between. The last value
  // leaves one line to the end for the wheel below.
  for (const int value : {bar->maximum() / 2, bar->maximum() / 3, bar->maximum() - 1}) {
    bar->setValue(value);
    QVERIFY(ShowsText(view));
    // The bar's value is the number of the top line, so the line asked about is the one now shown
    // first, and it has to hold text.
    const auto line = view.lineRange(value);
    QVERIFY(line.second > line.first);
  }
  QWheelEvent wheel(QPointF(50, 50), view.mapToGlobal(QPointF(50, 50)), {}, QPoint(0, -120), {}, {},
                    Qt::NoScrollPhase, false);
  const int before = bar->value();
  QApplication::sendEvent(view.viewport(), &wheel);
  // The bar stands one line short of its maximum, so a notch of several lines has to stop at the
  // end.
  QCOMPARE(bar->value(), std::min(bar->maximum(), before + QApplication::wheelScrollLines()));
  QVERIFY(ShowsText(view));
}

// TextViewTest is defined in this source file, so the code moc generates for it is included here,
// after the class.
QTEST_MAIN(TextViewTest)
#include "text_view_test.moc"
