/*
 * Puts a TextView and a QPlainTextEdit with the same font, wrap, size and text into one window,
 * sends both accessible interfaces the same questions and requests, and compares the answers. The
 * factory is installed once before any interface is queried; init() then builds a fresh, shown,
 * empty pair for each test, and Show() fills it. Carets and edits are compared through the widgets
 * as well, since an interface could report a change that never reached its box. Where Qt's box
 * gives no model to follow, as for read-only edits and the very long line, the view is checked
 * against the known text or its own line ranges.
 */
#include "textview/text_view_accessible.h"

#include <QAccessible>
#include <QApplication>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <bit>
#include <memory>

#include "textview/text_view.h"

using textview::TextView;

namespace {

// toRawText() keeps paragraph ends as this character, where toPlainText() would give newlines, so
// the expected raw texts are put together with it.
constexpr QChar kParagraph(0x2029);

// A box of the window's size, scroll bar and one of its two faces, for our
// view and for Qt's own text box alike.
template <typename Box>
void Dress(Box& box, QTextOption::WrapMode wrap, bool serif = false) {
  QFont font(serif ? QStringLiteral("Times New Roman") : QStringLiteral("Courier New"));
  font.setPixelSize(serif ? 13 : 12);
  box.setFont(font);
  box.setWordWrapMode(wrap);
  // With the bars fixed, the width left for text does not depend on how much text there is, and
  // both boxes wrap at the same width.
  box.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  box.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  box.resize(201, 161);
}

// The state is a struct of bit fields without a comparison of its own; as one number, all its
// flags compare at once. The assertion stops the build if the struct ever changes its size.
quint64 Bits(QAccessible::State state) {
  static_assert(sizeof(state) == sizeof(quint64));
  return std::bit_cast<quint64>(state);
}

// Indexed by the enumerator's value, so the names have to stay in the order of
// QAccessible::TextBoundaryType.
const char* BoundaryName(QAccessible::TextBoundaryType type) {
  static constexpr const char* kNames[] = {"char",      "word", "sentence",
                                           "paragraph", "line", "no boundary"};
  return kNames[type];
}

// An interface that leaves the offsets unwritten shows up as -7, which is neither an offset nor
// the customary -1.
struct Segment {
  int start = -7;
  int end = -7;
  QString text;

  bool operator==(const Segment&) const = default;
};

enum class Side { kAt, kBefore, kAfter };

// Brings the three queries to one shape, so a single loop can go through sides, boundaries and
// offsets and compare whole answers, text and range together.
Segment Ask(QAccessibleTextInterface* text, Side side, int offset,
            QAccessible::TextBoundaryType type) {
  Segment answer;
  switch (side) {
    case Side::kAt:
      answer.text = text->textAtOffset(offset, type, &answer.start, &answer.end);
      break;
    case Side::kBefore:
      answer.text = text->textBeforeOffset(offset, type, &answer.start, &answer.end);
      break;
    case Side::kAfter:
      answer.text = text->textAfterOffset(offset, type, &answer.start, &answer.end);
      break;
  }
  return answer;
}

// Qt's own box warns of every offset outside its text, which the tests ask
// about on purpose; other messages pass.
class QuietOutOfRange {
 public:
  // The handler is a plain function without a context, so the previous one is kept in a static
  // member. Only one of these objects may live at a time: a second would record Handle itself as
  // the previous handler, and passing a message on would then call Handle without end.
  QuietOutOfRange() { previous_ = qInstallMessageHandler(&Handle); }
  ~QuietOutOfRange() { qInstallMessageHandler(previous_); }
  QuietOutOfRange(const QuietOutOfRange&) = delete;
  QuietOutOfRange& operator=(const QuietOutOfRange&) = delete;

 private:
  static void Handle(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (!message.startsWith(QLatin1String("QTextCursor::setPosition: Position"))) {
      previous_(type, context, message);
    }
  }
  static inline QtMessageHandler previous_ = nullptr;
};

// Q_OBJECT gives the class a name of its own, so the lookup starts from a name other than
// TextView's and has to get to the view's interface through the base class.
class Subclassed : public TextView {
  Q_OBJECT
};

}  // namespace

// Our view's accessible interface answers as Qt's own for a QPlainTextEdit
// holding the same text, where Qt's answer is sound.
class TextViewAccessibleTest : public QObject {
  Q_OBJECT

 private:
  // The window owns both boxes as their parent; the two plain pointers are valid from init() to
  // cleanup() and are not deleted on their own.
  std::unique_ptr<QWidget> window_;
  TextView* view_ = nullptr;
  QPlainTextEdit* plain_ = nullptr;

  // Qt keeps the interfaces and deletes them with their widgets, so the tests use the returned
  // pointers without owning them.
  QAccessibleInterface* Ours() const { return QAccessible::queryAccessibleInterface(view_); }
  QAccessibleInterface* Qts() const { return QAccessible::queryAccessibleInterface(plain_); }
  QAccessibleTextInterface* OurText() const { return Ours()->textInterface(); }
  QAccessibleTextInterface* QtText() const { return Qts()->textInterface(); }

  void Show(const QString& text, QTextOption::WrapMode wrap, bool serif = false) {
    Dress(*view_, wrap, serif);
    Dress(*plain_, wrap, serif);
    view_->setPlainText(text);
    plain_->setPlainText(text);
    // Lets the pending layout and resize events run before a test asks for offsets or places.
    QCoreApplication::processEvents();
  }

  // The caret and the selection of both boxes, as their interfaces tell them.
  void CompareCarets() {
    QCOMPARE(OurText()->cursorPosition(), QtText()->cursorPosition());
    QCOMPARE(OurText()->selectionCount(), QtText()->selectionCount());
    int ourStart = -7;
    int ourEnd = -7;
    int qtStart = -7;
    int qtEnd = -7;
    // Selection 0 is asked for even when nothing is selected, so both must answer that case alike
    // too. The range does not tell which end is the caret; the widgets' caret and anchor, compared
    // last, do.
    OurText()->selection(0, &ourStart, &ourEnd);
    QtText()->selection(0, &qtStart, &qtEnd);
    QCOMPARE(ourStart, qtStart);
    QCOMPARE(ourEnd, qtEnd);
    QCOMPARE(view_->caretPosition(), plain_->textCursor().position());
    QCOMPARE(view_->anchorPosition(), plain_->textCursor().anchor());
  }

 private slots:
  void initTestCase() { QAccessible::installFactory(textview::TextViewAccessible); }

  void init() {
    window_ = std::make_unique<QWidget>();
    window_->resize(500, 300);
    view_ = new TextView(window_.get());
    plain_ = new QPlainTextEdit(window_.get());
    view_->move(10, 10);
    plain_->move(250, 10);
    view_->setAccessibleName(QStringLiteral("Vstup"));
    plain_->setAccessibleName(QStringLiteral("Vstup"));
    Show(QString(), QTextOption::WrapAtWordBoundaryOrAnywhere);
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
  }

  void cleanup() { window_.reset(); }

  void factory_takesViewsAndTheirSubclassesOnly() {
    Subclassed subclassed;
    QAccessibleInterface* sub = QAccessible::queryAccessibleInterface(&subclassed);
    QVERIFY(sub != nullptr);
    QVERIFY(sub->textInterface() != nullptr);
    QCOMPARE(sub->role(), QAccessible::EditableText);
    // The right class name with an object of another class: the factory has to look at the object
    // and give nothing.
    QCOMPARE(textview::TextViewAccessible(QStringLiteral("textview::TextView"), plain_), nullptr);
  }

  // Role, states and the texts a screen reader names the box by, as Qt's
  // text box has them: at rest, focused and read-only.
  void kind_asQtsTextBox() {
    // A no-break space, a line separator and a paragraph end are the characters that Qt's plain
    // text shows differently from the raw text, so the Value comparison below tells which of the
    // two forms is returned.
    Show(QStringLiteral("a\u00a0b\u2028c\nd"), QTextOption::WrapAtWordBoundaryOrAnywhere);
    view_->clearFocus();
    plain_->clearFocus();
    QAccessibleInterface* ours = Ours();
    QAccessibleInterface* qts = Qts();
    QCOMPARE(ours->role(), qts->role());
    QCOMPARE(Bits(ours->state()), Bits(qts->state()));
    for (QAccessible::Text text :
         {QAccessible::Name, QAccessible::Description, QAccessible::Value, QAccessible::Help}) {
      QCOMPARE(ours->text(text), qts->text(text));
    }
    QCOMPARE(ours->text(QAccessible::Name), QStringLiteral("Vstup"));
    QVERIFY(ours->editableTextInterface() != nullptr);
    QCOMPARE(ours->valueInterface() == nullptr, qts->valueInterface() == nullptr);
    QCOMPARE(ours->actionInterface()->actionNames(), qts->actionInterface()->actionNames());
    QCOMPARE(ours->childCount(), qts->childCount());

    QApplication::setActiveWindow(window_.get());
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    view_->setFocus();
    // The two boxes share a window and cannot both have the focus, so our state is stored before
    // the focus moves to Qt's box.
    const quint64 ourFocused = Bits(ours->state());
    plain_->setFocus();
    QCOMPARE(ourFocused, Bits(qts->state()));
    // Makes sure that the focused state was reached at all; two unfocused states would be equal as
    // well.
    QVERIFY(qts->state().focused);

    plain_->clearFocus();
    view_->setReadOnly(true);
    plain_->setReadOnly(true);
    QCOMPARE(Bits(ours->state()), Bits(qts->state()));
    QVERIFY(ours->state().readOnly && !ours->state().editable);
  }

  void text_asQts_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("wrap");
    QTest::addColumn<int>("caret");
    QTest::addColumn<bool>("serif");
    const auto word = static_cast<int>(QTextOption::WrapAtWordBoundaryOrAnywhere);
    const auto anywhere = static_cast<int>(QTextOption::WrapAnywhere);
    QTest::newRow("Czech prose: sentences, paragraphs, an empty one, wrapped lines")
        << QStringLiteral(
               "Žluťoučký kůň úpěl. Ďábelské ódy! Ano? Ne.\nDruhý řádek je dost dlouhý, aby se "
               "zalomil v okně.\n\nPoslední")
        << word << 50 << false;
    QTest::newRow("Czech prose in the proportional face")
        << QStringLiteral(
               "Příliš žluťoučký kůň úpěl ďábelské ódy. Ano, je to tak! Věta se tu zalomí "
               "jednou, dvakrát, třikrát.\nA ještě jeden odstavec, tentokrát kratší.")
        << word << 30 << true;
    QTest::newRow("runs of spaces, a line break in a paragraph, a no-break space")
        << QStringLiteral("ab   cd  \u2028ef gh\u00a0ij  kl mn op qr st uv wx yz ab cd ef gh")
        << word << 3 << false;
    // Offsets count UTF-16 units, so some of those asked about fall between the halves of the
    // emoji or between the e and its accent.
    QTest::newRow("a surrogate pair and a combining accent")
        << QStringLiteral("a\U0001F600b e\u0301x, ř") << word << 0 << false;
    // The "\r\n" has to become one paragraph end in both boxes; counted as two, it would shift all
    // the offsets after it.
    QTest::newRow("Morse wrapped anywhere")
        << QStringLiteral(
               ".-/-../--.-/.../-.-./.-/---/-.../.-../---/.--./.-/---/-.-.-/-/.-.-.-/"
               "\r\n.../---/...//")
        << anywhere << 70 << false;
    QTest::newRow("empty") << QString() << word << 0 << false;
  }

  // Every offset, boundary and side, the caret standing in for offsets
  // outside the text; and the text between offsets.
  void text_asQts() {
    QFETCH(QString, text);
    QFETCH(int, wrap);
    QFETCH(int, caret);
    QFETCH(bool, serif);
    Show(text, static_cast<QTextOption::WrapMode>(wrap), serif);
    view_->setCaretPosition(caret);
    QTextCursor cursor = plain_->textCursor();
    cursor.setPosition(caret);
    plain_->setTextCursor(cursor);

    const QuietOutOfRange quiet;
    QAccessibleTextInterface* ours = OurText();
    QAccessibleTextInterface* qts = QtText();
    const int count = qts->characterCount();
    QCOMPARE(ours->characterCount(), count);
    QCOMPARE(ours->text(0, count), qts->text(0, count));
    // Beside a plain range, these are one given backwards, an empty one at the end, and ranges
    // that leave the text on either side. With the empty text even 2 to 4 lies outside.
    for (const auto& [start, end] : std::initializer_list<std::pair<int, int>>{
             {2, 4}, {4, 2}, {count, count}, {0, -1}, {1, count + 1}, {count / 2, count}}) {
      QCOMPARE(ours->text(start, end), qts->text(start, end));
    }
    for (int type = QAccessible::CharBoundary; type <= QAccessible::NoBoundary; ++type) {
      const auto boundary = static_cast<QAccessible::TextBoundaryType>(type);
      for (Side side : {Side::kAt, Side::kBefore, Side::kAfter}) {
        // Runs one offset past each end of the text; count itself is the caret's place after the
        // last character.
        for (int offset = -1; offset <= count + 1; ++offset) {
          const Segment expected = Ask(qts, side, offset, boundary);
          const Segment actual = Ask(ours, side, offset, boundary);
          QVERIFY2(actual == expected,
                   qPrintable(QStringLiteral("%1 %2 offset %3: ours [%4, %5) \"%6\", Qt's [%7, "
                                             "%8) \"%9\"")
                                  .arg(BoundaryName(boundary))
                                  .arg(side == Side::kAt       ? "at"
                                       : side == Side::kBefore ? "before"
                                                               : "after")
                                  .arg(offset)
                                  .arg(actual.start)
                                  .arg(actual.end)
                                  .arg(actual.text)
                                  .arg(expected.start)
                                  .arg(expected.end)
                                  .arg(expected.text)));
        }
      }
    }
  }

  // Each request lands in both boxes alike; requests outside the text
  // change nothing.
  void caretAndSelection_asQts() {
    Show(QStringLiteral("první řádek\nDruhý, delší řádek, který se zalomí\ntřetí"),
         QTextOption::WrapAtWordBoundaryOrAnywhere);
    const auto both = [this](const auto& request) {
      request(OurText());
      request(QtText());
    };
    both([](QAccessibleTextInterface* text) { text->setCursorPosition(14); });
    CompareCarets();
    const QuietOutOfRange quiet;
    both([](QAccessibleTextInterface* text) { text->setCursorPosition(-5); });
    both([](QAccessibleTextInterface* text) { text->setCursorPosition(1000); });
    CompareCarets();
    both([](QAccessibleTextInterface* text) { text->addSelection(10, 20); });
    CompareCarets();
    // The ends come in backwards; the comparison through the widgets shows which of them became
    // the caret.
    both([](QAccessibleTextInterface* text) { text->addSelection(30, 25); });
    CompareCarets();
    // A text box has one selection, number 0, so both requests name one that does not exist and
    // must be met alike.
    both([](QAccessibleTextInterface* text) { text->setSelection(1, 3, 4); });
    both([](QAccessibleTextInterface* text) { text->removeSelection(1); });
    CompareCarets();
    both([](QAccessibleTextInterface* text) { text->setSelection(0, 8, 3); });
    CompareCarets();
    // Offsets 3 to 8 of the first paragraph. A fixed text, because two boxes that both failed to
    // select would still agree with each other.
    QCOMPARE(view_->selectedText(), QStringLiteral("ní řá"));
    both([](QAccessibleTextInterface* text) { text->removeSelection(0); });
    CompareCarets();
    both([](QAccessibleTextInterface* text) { text->addSelection(4, 4); });
    CompareCarets();
  }

  // Every edit lands in the view as the same text Qt's box gets, moves the
  // selection as Qt's box moves it, and undoes in one step, newest first.
  void edits_landInTheViewAndUndo() {
    Show(QStringLiteral("abc def ghi\nčtvrtý řádek"), QTextOption::WrapAtWordBoundaryOrAnywhere);
    view_->setSelection(9, 1);
    QTextCursor cursor = plain_->textCursor();
    cursor.setPosition(9);
    cursor.setPosition(1, QTextCursor::KeepAnchor);
    plain_->setTextCursor(cursor);

    // Holds the text before the first edit and then after each one, so entry n is the text after n
    // edits and the last entry is the current text.
    QStringList texts{view_->toRawText()};
    const auto both = [&](const auto& request) {
      request(Ours()->editableTextInterface());
      request(Qts()->editableTextInterface());
      texts << view_->toRawText();
      QCOMPARE(view_->toRawText(), plain_->document()->toRawText());
      QCOMPARE(view_->anchorPosition(), plain_->textCursor().anchor());
      QCOMPARE(view_->caretPosition(), plain_->textCursor().position());
    };
    both([](QAccessibleEditableTextInterface* text) { text->deleteText(4, 8); });
    both([](QAccessibleEditableTextInterface* text) { text->insertText(3, "X\nŽ"); });
    both([](QAccessibleEditableTextInterface* text) { text->replaceText(0, 2, "ZZZ"); });
    // Ends given backwards again, this time for a deletion.
    both([](QAccessibleEditableTextInterface* text) { text->deleteText(6, 3); });
    both([](QAccessibleEditableTextInterface* text) { text->insertText(9, "q"); });
    both([](QAccessibleEditableTextInterface* text) { text->replaceText(9, 12, "ř"); });
    // After two edits: "abc def ghi" without offsets 4 to 8 is "abc ghi", and the insertion at 3
    // then splits the paragraph at its newline.
    QCOMPARE(texts[2], QStringLiteral("abcX") + kParagraph + QStringLiteral("Ž ghi") + kParagraph +
                           QStringLiteral("čtvrtý řádek"));

    // Starts one before the last entry, which is the text as it stands: six edits leave seven
    // entries, and the undos go through 5 down to 0. Nothing may be left to undo then, so no edit
    // took more than one step.
    for (qsizetype step = texts.size() - 2; step >= 0; --step) {
      view_->undo();
      QCOMPARE(view_->toRawText(), texts[step]);
    }
    QVERIFY(!view_->isUndoAvailable());
  }

  // Qt's own box lets assistive technology edit a read-only text; ours
  // keeps it, as the keyboard does.
  void edits_leaveAReadOnlyTextAlone() {
    Show(QStringLiteral("výstup"), QTextOption::WrapAtWordBoundaryOrAnywhere);
    view_->setReadOnly(true);
    QAccessibleEditableTextInterface* edit = Ours()->editableTextInterface();
    // The ranges lie within the six characters, so it is the read-only state, not clipping, that
    // has to stop the edits.
    edit->deleteText(0, 2);
    edit->insertText(1, QStringLiteral("x"));
    edit->replaceText(0, 6, QStringLiteral("vstup"));
    QCOMPARE(view_->toRawText(), QStringLiteral("výstup"));
    QVERIFY(!view_->isUndoAvailable());
  }

  // A character's rectangle is where Qt's box puts its caret before it, on
  // screen, with the caret's height, and the point inside it is that
  // character's; so with both boxes scrolled and the caret out of view, and
  // for a substring scrolled to without moving the caret.
  void geometry_asQtsBoxPlacesCharacters() {
    QString text;
    for (int i = 0; i < 60; ++i) {
      text += QStringLiteral("řádek %1: žluťoučký kůň\n").arg(i);
    }
    Show(text, QTextOption::WrapAtWordBoundaryOrAnywhere);
    QAccessibleTextInterface* ours = OurText();
    const auto check = [&](int offset) {
      // The view answers in screen coordinates and Qt's cursorRect() in those of its viewport.
      // Mapped back through our own viewport, the two compare although the boxes stand at
      // different places in the window. Widths are not compared, as one is the character's and the
      // other the caret's.
      const QRect rect = ours->characterRect(offset);
      QTextCursor cursor(plain_->document());
      cursor.setPosition(offset);
      const QRect caret = plain_->cursorRect(cursor);
      QCOMPARE(view_->viewport()->mapFromGlobal(rect.topLeft()), caret.topLeft());
      QCOMPARE(rect.height(), caret.height());
      QVERIFY(rect.width() > 0);
      QCOMPARE(ours->offsetAtPoint(rect.center()), offset);
    };
    for (int offset : {0, 1, 5, 7, 25, 27, 60}) {
      check(offset);
    }
    // The caret goes to the top first, so that after the scrolling it is out of view and cannot
    // serve as the starting point for the places asked about.
    view_->setCaretPosition(3);
    view_->verticalScrollBar()->setValue(40);
    plain_->verticalScrollBar()->setValue(40);
    for (const auto& [paragraph, column] :
         std::initializer_list<std::pair<int, int>>{{40, 0}, {42, 3}, {49, 10}}) {
      check(plain_->document()->findBlockByNumber(paragraph).position() + column);
    }
    // A point left of the viewport has no character under it, and neither offset below has a
    // character after it: the answers are -1 and a null rectangle.
    QCOMPARE(ours->offsetAtPoint(view_->viewport()->mapToGlobal(QPoint(-3, 5))), -1);
    QCOMPARE(ours->characterRect(-1), QRect());
    QCOMPARE(ours->characterRect(ours->characterCount()), QRect());

    // The caret stands before the anchor, so a scroll that set the selection anew in its usual
    // order would show.
    view_->setSelection(5, 3);
    ours->scrollToSubstring(700, 705);
    QCOMPARE(view_->anchorPosition(), 5);
    QCOMPARE(view_->caretPosition(), 3);
    // In screen coordinates, as characterRect() gives them.
    const QRect visible(view_->viewport()->mapToGlobal(QPoint(0, 0)), view_->viewport()->size());
    QVERIFY(visible.contains(ours->characterRect(700)));
    QVERIFY(visible.contains(ours->characterRect(705)));
  }

  // A line of millions of Morse characters, more pixels high than a view
  // counts from one place: the line, the word and the character around an
  // offset near its end, each a bounded slice, and its place on screen with
  // the caret at the other end of the text.
  void longLine_answersFromAroundTheOffset() {
    // Seven characters 6.5 million times are 45.5 million. Only our view gets this text; what is
    // expected comes from the string and from the view's own line ranges.
    const QString morse = QStringLiteral(".-/-../").repeated(6'500'000);
    Dress(*view_, QTextOption::WrapAnywhere);
    view_->setPlainText(morse);
    QAccessibleTextInterface* ours = OurText();
    const int offset = static_cast<int>(morse.size()) - 100;
    const auto [lineStart, lineEnd] = view_->lineRange(view_->lineCount() - 1);
    int start = -7;
    int end = -7;
    // offset + 99 is the last character, so its line must be the last one and end where the text
    // ends.
    QCOMPARE(ours->textAtOffset(offset + 99, QAccessible::LineBoundary, &start, &end),
             morse.mid(lineStart, lineEnd - lineStart));
    QCOMPARE(end, static_cast<int>(morse.size()));
    // The text has no spaces at all, so a search for the end of a word or a sentence that knew no
    // limit could run through all of it.
    for (QAccessible::TextBoundaryType type :
         {QAccessible::CharBoundary, QAccessible::WordBoundary, QAccessible::SentenceBoundary}) {
      const QString segment = ours->textAtOffset(offset, type, &start, &end);
      QVERIFY2(start <= offset && offset < end && end - start < 100'000, BoundaryName(type));
      QCOMPARE(segment, morse.mid(start, end - start));
    }
    QCOMPARE(ours->text(offset, offset + 3), morse.mid(offset, 3));

    view_->setCaretPosition(0);
    ours->scrollToSubstring(offset, offset + 1);
    QCOMPARE(view_->caretPosition(), 0);
    const QRect rect = ours->characterRect(offset);
    const QRect visible(view_->viewport()->mapToGlobal(QPoint(0, 0)), view_->viewport()->size());
    QVERIFY(visible.contains(rect));
    QCOMPARE(ours->offsetAtPoint(rect.center()), offset);
  }
};

// The classes with Q_OBJECT are defined in this source file, so the code moc generates for them is
// included after their definitions.
QTEST_MAIN(TextViewAccessibleTest)
#include "text_view_accessible_test.moc"
