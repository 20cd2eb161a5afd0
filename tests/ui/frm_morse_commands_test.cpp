/*
 * Drives a FrmMorse window by keys and mouse clicks and compares what its two text boxes and its
 * direction caption show afterwards. A new window is built before each test function or data row,
 * so neither texts nor the direction carry over. The window starts out encoding; tests of decoding
 * first click the direction label or send a key with Shift+Ctrl. A translation starts with Enter
 * in the input box or a click on imgEnter, reads the input box and replaces the text of the output
 * box.
 */
#include <QClipboard>
#include <QCursor>
#include <QFontInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <memory>

#include "engine/code_table.h"
#include "engine/decoder.h"
#include "tests/ui/chrome_fixture.h"
#include "tests/ui/window_controls.h"
#include "textview/text_view.h"
#include "ui/box_text_conversion.h"
#include "ui/frm_morse.h"
#include "ui/picture_box.h"

namespace {

const QString kEncoding = QStringLiteral("normal -> morse");
const QString kDecoding = QStringLiteral("morse -> normal");

constexpr auto kShift = Qt::ShiftModifier;
constexpr auto kCtrl = Qt::ControlModifier;
constexpr auto kAlt = Qt::AltModifier;
const Qt::KeyboardModifiers kShiftCtrl = kShift | kCtrl;

// Sends the Enter stroke alone: the modifiers travel in its events, and no key events of Shift or
// Ctrl themselves come before it. A direction switch seen after this call is therefore due to
// Enter.
void PressEnter(QWidget* box, Qt::KeyboardModifiers modifiers, int key = Qt::Key_Return) {
  SendKey(box, QEvent::KeyPress, key, modifiers, QStringLiteral("\r"));
  SendKey(box, QEvent::KeyRelease, key, modifiers, QStringLiteral("\r"));
}

// Counts the mouse events that reach the window itself.
class WindowMouseSpy : public QObject {
 public:
  // The filter sits on the window, not on its controls. A press on a control is counted when the
  // control ignores it and Qt passes it up to the window.
  explicit WindowMouseSpy(QWidget* window) : window_(window) { window->installEventFilter(this); }
  int presses = 0;
  int moves = 0;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == window_) {
      presses += event->type() == QEvent::MouseButtonPress ? 1 : 0;
      moves += event->type() == QEvent::MouseMove ? 1 : 0;
    }
    // Returning false lets the event go on to the window, so counting doesn't change how it is
    // handled.
    return false;
  }

 private:
  QWidget* window_;
};

}  // namespace

class FrmMorseCommandsTest : public QObject {
  Q_OBJECT

 private slots:
  // Also called from within tests that need a new window in mid-course. The new window is complete
  // before the assignment destroys the old one, and the old controls go with it, so the three
  // pointers must be fetched again here.
  void init() {
    window_ = std::make_unique<ui::FrmMorse>();
    input_ = ControlNamed<textview::TextView>(*window_, "txtVstup");
    output_ = ControlNamed<textview::TextView>(*window_, "txtVystup");
    direction_ = ControlNamed<QLabel>(*window_, "lblSmerDekodovani");
  }
  void cleanup() { window_.reset(); }

  void enter_translatesTheTextTypedBefore_thenBreaksTheLine_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::newRow("Enter") << int(Qt::Key_Return) << Qt::KeyboardModifiers();
    QTest::newRow("Shift+Enter") << int(Qt::Key_Return) << Qt::KeyboardModifiers(kShift);
    QTest::newRow("Ctrl+Enter") << int(Qt::Key_Return) << Qt::KeyboardModifiers(kCtrl);
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter)
                                  << Qt::KeyboardModifiers(Qt::KeypadModifier);
  }
  void enter_translatesTheTextTypedBefore_thenBreaksTheLine() {
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    Type(input_, QStringLiteral("SOS"));
    PressEnter(input_, modifiers, key);
    // The output ends with the slash of the last letter and has no line break after it, which
    // shows that the run read the box before Enter broke the line.
    QCOMPARE(output_->toPlainText(), QStringLiteral(".../---/.../"));
    // The raw text keeps the separator character itself, so either kind of break is accepted,
    // whichever the modifiers produce. Three letters and one separator make the 4 units, and the
    // caret stands behind them.
    const QString raw = input_->toRawText();
    QCOMPARE(raw.size(), 4);
    QVERIFY(raw.endsWith(QChar::ParagraphSeparator) || raw.endsWith(QChar::LineSeparator));
    QCOMPARE(input_->caretPosition(), 4);

    // The next translation includes that line break.
    Type(input_, QStringLiteral("e"));
    // The box now holds SOS, the break from the first Enter and the e, hence the line feed between
    // the two parts of the output.
    PressEnter(input_, {});
    QCOMPARE(output_->toPlainText(), QStringLiteral(".../---/.../\n./"));
  }

  void enter_inTheOutputBox_onlyBreaksTheLine() {
    input_->setPlainText(QStringLiteral("e"));
    // The input box holds "e", so a translation would have put "./" into the output box instead of
    // a lone line break.
    PressEnter(output_, {});
    QCOMPARE(output_->toPlainText(), QStringLiteral("\n"));
  }

  void shiftCtrl_switchesOnEveryKeyDownWithExactlyThoseModifiers() {
    struct Step {
      bool inOutputBox;
      QEvent::Type type;
      int key;
      Qt::KeyboardModifiers modifiers;
      bool autoRepeat;
      // The caption expected right after this step. A switch shows as a difference from the step
      // before, or from encoding in the first step.
      QString captionAfter;
    };
    const auto down = QEvent::KeyPress;
    const auto up = QEvent::KeyRelease;
    // A modifier key going down counts together with the modifiers its event carries: Ctrl with
    // Shift set makes the pair and switches, whereas Alt with Shift and Ctrl set makes three and
    // doesn't. The keypad flag is not counted, so the keypad 5 switches back what the letter
    // switched. Auto-repeats switch too: the caption goes to decoding, encoding and decoding
    // again.
    const struct {
      const char* what;
      QList<Step> steps;
    } cases[] = {
        // A modifier key's own press carries the state from before it, as X
        // delivers it; an auto-repeat carries both keys.
        {"Shift held, then Ctrl",
         {{false, down, Qt::Key_Shift, {}, false, kEncoding},
          {false, down, Qt::Key_Control, kShift, false, kDecoding}}},
        {"Ctrl held, then Shift",
         {{false, down, Qt::Key_Control, {}, false, kEncoding},
          {false, down, Qt::Key_Shift, kCtrl, false, kDecoding}}},
        {"auto-repeat while both are held",
         {{false, down, Qt::Key_Control, kShift, false, kDecoding},
          {false, down, Qt::Key_Control, kShiftCtrl, true, kEncoding},
          {false, down, Qt::Key_Control, kShiftCtrl, true, kDecoding}}},
        {"a letter and a keypad key",
         {{false, down, Qt::Key_A, kShiftCtrl, false, kDecoding},
          {false, down, Qt::Key_5, kShiftCtrl | Qt::KeypadModifier, false, kEncoding}}},
        {"Alt as well, only Shift, only Ctrl",
         {{false, down, Qt::Key_A, kShiftCtrl | kAlt, false, kEncoding},
          {false, down, Qt::Key_Alt, kShiftCtrl, false, kEncoding},
          {false, down, Qt::Key_Control, kShift | kAlt, false, kEncoding},
          {false, down, Qt::Key_A, kShift, false, kEncoding},
          {false, down, Qt::Key_A, kCtrl, false, kEncoding}}},
        {"a key going up", {{false, up, Qt::Key_A, kShiftCtrl, false, kEncoding}}},
        {"in the output box", {{true, down, Qt::Key_A, kShiftCtrl, false, kDecoding}}},
    };
    for (const auto& test : cases) {
      // Without a new window the direction left by one case would be the start of the next, and
      // the expected captions assume encoding.
      init();
      for (const Step& step : test.steps) {
        SendKey(step.inOutputBox ? output_ : input_, step.type, step.key, step.modifiers, {},
                step.autoRepeat);
        QVERIFY2(Direction(*window_) == step.captionAfter, test.what);
      }
    }
  }

  void shiftCtrlEnter_switchesBeforeItTranslates() {
    // Enter arriving with Shift+Ctrl: the window's handler switches first.
    input_->setPlainText(QStringLiteral(".-/"));
    // The window goes from encoding to decoding first, so ".-/" is read as Morse and gives "a".
    // Translated before the switch, it would give the long output expected further down.
    PressEnter(input_, kShiftCtrl);
    QCOMPARE(Direction(*window_), kDecoding);
    QCOMPARE(output_->toPlainText(), QStringLiteral("a"));

    // Shift, Ctrl and Enter in turn: the Ctrl key has switched once already.
    init();
    input_->setPlainText(QStringLiteral(".-/"));
    SendKey(input_, QEvent::KeyPress, Qt::Key_Shift, {});
    SendKey(input_, QEvent::KeyPress, Qt::Key_Control, kShift);
    // Ctrl going down with Shift held has switched to decoding, and Enter with both modifiers
    // switches back. The text is then encoded as three characters: the dot gives "....../", the
    // dash "-....-/" and the slash "-..-./".
    PressEnter(input_, kShiftCtrl);
    QCOMPARE(Direction(*window_), kEncoding);
    QCOMPARE(output_->toPlainText(), QStringLiteral("....../-....-/-..-./"));
  }

  void directionSwitch_setsCaptionAndBoxFonts_andTwoRestoreThem() {
    input_->setPlainText(QStringLiteral("abc"));
    output_->setPlainText(QStringLiteral("xyz"));
    // One row for each click, in order. The box on the Morse side has the monospaced face at 12
    // pixels and the other the serif face at 13, so a click swaps the fonts of the two boxes.
    const struct {
      QString caption;
      const char* inputFamily;
      int inputSize;
      const char* outputFamily;
      int outputSize;
    } afterClick[] = {{kDecoding, "Liberation Mono", 12, "Liberation Serif", 13},
                      {kEncoding, "Liberation Serif", 13, "Liberation Mono", 12}};
    for (const auto& expected : afterClick) {
      QTest::mouseClick(direction_, Qt::LeftButton);
      QCOMPARE(Direction(*window_), expected.caption);
      QCOMPARE(direction_->accessibleDescription(), expected.caption);
      // QFontInfo names the face that font matching really found, so a substitute fails here;
      // font() would merely repeat the family asked for.
      QCOMPARE(QFontInfo(input_->font()).family(), QLatin1String(expected.inputFamily));
      QCOMPARE(input_->font().pixelSize(), expected.inputSize);
      QCOMPARE(QFontInfo(output_->font()).family(), QLatin1String(expected.outputFamily));
      QCOMPARE(output_->font().pixelSize(), expected.outputSize);
      // Both boxes wrap at words in either face.
      QCOMPARE(input_->wordWrapMode(), QTextOption::WrapAtWordBoundaryOrAnywhere);
      QCOMPARE(output_->wordWrapMode(), QTextOption::WrapAtWordBoundaryOrAnywhere);
      for (const textview::TextView* box : {input_, output_}) {
        QVERIFY(!box->font().italic());
        QCOMPARE(box->font().weight(), QFont::Normal);
      }
      // The texts stay; nothing is translated again.
      QCOMPARE(input_->toPlainText(), QStringLiteral("abc"));
      QCOMPARE(output_->toPlainText(), QStringLiteral("xyz"));
    }
  }

  void boxShowingMorse_wrapsAtWordsInThePlainFontToo() {
    // After a switch the output box still shows the Morse of the last run,
    // which breaks anywhere within a line's width, as one long run.
    input_->setPlainText(QStringLiteral("abc").repeated(5));
    QTest::mouseClick(ControlNamed(*window_, "imgEnter"), Qt::LeftButton);
    QTest::mouseClick(direction_, Qt::LeftButton);
    QCOMPARE(QFontInfo(output_->font()).family(), QStringLiteral("Liberation Serif"));
    QCOMPARE(output_->wordWrapMode(), QTextOption::WrapAtWordBoundaryOrAnywhere);
    // Decoding writes plain text into it, which wraps at words as well.
    input_->setPlainText(QStringLiteral(".-/-.../"));
    // The direction is still decoding from the click above, so this run writes letters.
    QTest::mouseClick(ControlNamed(*window_, "imgEnter"), Qt::LeftButton);
    QCOMPARE(output_->toPlainText(), QStringLiteral("ab"));
    QCOMPARE(output_->wordWrapMode(), QTextOption::WrapAtWordBoundaryOrAnywhere);
    // The input box, now in the Morse face, wraps at words too.
    QCOMPARE(input_->wordWrapMode(), QTextOption::WrapAtWordBoundaryOrAnywhere);
  }

  void pastedMorse_keepsTheWrapInThePlainFont_data() {
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("pasted");
    // 80 characters without a space among them, so a wrap at word boundaries has to cope with a
    // long unbroken run.
    const QString longMorse = QStringLiteral(".-/-.../").repeated(10);
    QTest::newRow("Morse into an empty box") << QString() << QStringLiteral(".-/\n") + longMorse;
    QTest::newRow("Morse after Morse") << QStringLiteral("---/") << longMorse;
    QTest::newRow("Morse after prose") << QStringLiteral("ahoj ") << longMorse;
    QTest::newRow("Morse shorter than a line after prose")
        << QStringLiteral("ahoj ") << QStringLiteral(".-/");
    QTest::newRow("prose") << QString() << QStringLiteral("ahoj světe");
  }
  void pastedMorse_keepsTheWrapInThePlainFont() {
    QFETCH(QString, before);
    QFETCH(QString, pasted);
    input_->setPlainText(before);
    // The paste goes in at the caret, which must stand behind the earlier text for before + pasted
    // to hold.
    input_->moveCursor(QTextCursor::End);
    QGuiApplication::clipboard()->setText(pasted);
    input_->paste();
    QCOMPARE(input_->toPlainText(), before + pasted);
    QCOMPARE(input_->wordWrapMode(), QTextOption::WrapAtWordBoundaryOrAnywhere);
  }

  void directionLabel_answersOnlyALeftClick() {
    QTest::mouseClick(direction_, Qt::RightButton);
    // Neither the right click nor the left button going down may change the caption; the switch
    // comes with the release.
    QTest::mousePress(direction_, Qt::LeftButton);
    QCOMPARE(Direction(*window_), kEncoding);
    QTest::mouseRelease(direction_, Qt::LeftButton);
    QCOMPARE(Direction(*window_), kDecoding);
  }

  void clear_emptiesTheOutputBoxOnly() {
    input_->setPlainText(QStringLiteral("ab"));
    // Text that no run has written, to show that clearing doesn't depend on where the text came
    // from.
    output_->setPlainText(QStringLiteral("typed by hand"));
    QTest::mouseClick(ControlNamed(*window_, "imgDelete"), Qt::LeftButton);
    QCOMPARE(output_->toPlainText(), QString());
    QCOMPARE(input_->toPlainText(), QStringLiteral("ab"));
    QTest::mouseClick(ControlNamed(*window_, "imgEnter"), Qt::LeftButton);
    QCOMPARE(output_->toPlainText(), QStringLiteral(".-/-.../"));
  }

  // The corner is a point where the caption lies over its picture, and elsewhere is a point of the
  // same picture that the caption leaves free.
  void shownCaption_takesTheClicksOnItsPicturesCorner_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QPoint>("corner");
    QTest::addColumn<QPoint>("elsewhere");
    QTest::newRow("ENTER over imgEnter") << "lblEnter" << QPoint(180, 236) << QPoint(200, 220);
    QTest::newRow("SMAŽ over imgDelete") << "lblDelete" << QPoint(180, 300) << QPoint(200, 280);
  }
  void shownCaption_takesTheClicksOnItsPicturesCorner() {
    QFETCH(QString, caption);
    QFETCH(QPoint, corner);
    QFETCH(QPoint, elsewhere);
    // This text tells who got the click: imgEnter would replace it with "./" and imgDelete with
    // nothing, so if it is unchanged, the picture was not clicked.
    const QString before = QStringLiteral("before");
    input_->setPlainText(QStringLiteral("e"));
    output_->setPlainText(before);
    QWidget* label = ControlNamed(*window_, caption);

    label->show();
    QCOMPARE(ClickControlAt(*window_, corner), label);
    QCOMPARE(output_->toPlainText(), before);
    ClickControlAt(*window_, elsewhere);
    QVERIFY(output_->toPlainText() != before);

    output_->setPlainText(before);
    // With the caption hidden, the same corner belongs to the picture again, and the click must
    // run its command.
    label->hide();
    QVERIFY(ClickControlAt(*window_, corner) != label);
    QVERIFY(output_->toPlainText() != before);
  }

  void labelsAndBoxes_keepThePointerFromTheWindow_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<Qt::MouseButton>("button");
    for (const char* name : {"lblPa", "lblPch", "lblPvykricnik", "lblP001", "txtVstup"}) {
      QTest::addRow("%s left", name) << name << Qt::LeftButton;
      QTest::addRow("%s right", name) << name << Qt::RightButton;
    }
    QTest::newRow("lblSmerDekodovani right") << "lblSmerDekodovani" << Qt::RightButton;
    QTest::newRow("lblEnter shown left") << "lblEnter" << Qt::LeftButton;
    QTest::newRow("txtVystup right") << "txtVystup" << Qt::RightButton;
  }
  void labelsAndBoxes_keepThePointerFromTheWindow() {
    QFETCH(QString, control);
    QFETCH(Qt::MouseButton, button);
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    input_->setPlainText(QStringLiteral("e"));
    QWidget* target = ControlNamed(*window_, control);
    // The lblEnter row is about the caption while it is visible, so the target is shown whatever
    // its state was.
    target->show();
    // A text box receives its mouse events in the viewport, a child widget of its own. The target
    // is changed before the centre is taken, so that the point is in the coordinates of the widget
    // that gets the events.
    if (auto* box = qobject_cast<textview::TextView*>(target)) {
      target = box->viewport();
    }
    const QPoint inside = target->rect().center();
    const QPoint windowPos = window_->pos();
    WindowMouseSpy spy(window_.get());

    QTest::mouseMove(target, inside);
    QTest::mousePress(target, button, {}, inside);
    QTest::mouseRelease(target, button, {}, inside);
    // The counters show that nothing was passed up to the window. The position, caption and texts
    // below show that it was not dragged and that no command ran: a translation of the "e" would
    // have left "./" in the output box.
    QCOMPARE(spy.presses, 0);
    QCOMPARE(spy.moves, 0);
    QCOMPARE(window_->pos(), windowPos);
    QCOMPARE(Direction(*window_), kEncoding);
    QCOMPARE(output_->toPlainText(), QString());
    QCOMPARE(input_->toPlainText(), QStringLiteral("e"));
  }

  void picturesAndLabels_leaveTheFocusWhereItWas() {
    window_->show();
    window_->activateWindow();
    // QApplication::focusWidget() is null as long as no window of the application is active, so
    // the comparisons below need the activation first.
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    output_->setFocus();
    for (const char* name : {"imgEnter", "imgDelete", "lblPa", "lblSmerDekodovani"}) {
      QTest::mouseClick(ControlNamed(*window_, name), Qt::LeftButton);
      QCOMPARE(QApplication::focusWidget(), output_);
    }
  }

  void run_readsTheRawTextOfTheInputBox_data() {
    QTest::addColumn<bool>("decoding");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("output");
    QTest::newRow("a no-break space stops the encoder")
        << false << QStringLiteral("a\u00A0b") << QStringLiteral(".-/");
    // Both separators reach the encoder as CR LF, and each comes back from the output box as a
    // single line feed.
    QTest::newRow("paragraph and line breaks as CR LF")
        << false << QStringLiteral("a\u2028b\u2029č") << QStringLiteral(".-/\n-.../\n-.-./");
    // The break is written as soon as it is met, while the code around it goes on: ".-" is closed
    // by the slash after the break, so the letter comes out behind the line feed.
    QTest::newRow("a line break inside a code")
        << true << QStringLiteral(".-\u2029/") << QStringLiteral("\na");
    // A space becomes a slash alone, which after the slash of the preceding code makes two in a
    // row. The digraph ch has a single code, "----", and Ř and č are written with the codes of r
    // and c.
    QTest::newRow("Czech letters, digits and the digraph")
        << false << QStringLiteral("Řeč 1 chata!")
        << QStringLiteral(".-././-.-.//.----//----/.-/-/.-/--..-/");
    QTest::newRow("decoding stops at a space")
        << true << QStringLiteral(".-/ -.../") << QStringLiteral("a");
  }
  void run_readsTheRawTextOfTheInputBox() {
    QFETCH(bool, decoding);
    QFETCH(QString, input);
    QFETCH(QString, output);
    if (decoding) {
      QTest::mouseClick(direction_, Qt::LeftButton);
    }
    input_->insertPlainText(input);
    QTest::mouseClick(ControlNamed(*window_, "imgEnter"), Qt::LeftButton);
    QCOMPARE(output_->toPlainText(), output);
    // The boxes hold the texts; the run's copies of them are freed, storage and all.
    QVERIFY(ui::FrmMorseFields::InputText(*window_).capacity() <= std::u16string().capacity());
    // An empty string may still report the capacity of its built-in buffer, so that is the bound
    // rather than zero. A string that was cleared but kept its allocation for a longer text would
    // exceed it.
    QVERIFY(ui::FrmMorseFields::OutputText(*window_).capacity() <= std::u16string().capacity());
  }

  void run_decodesTheInputBoxOfManyPiecesAsOneText() {
    // Longer than a piece of the box that the run decodes at a time: a code,
    // a paragraph break and a line break at every place across a piece's
    // edge (the pieces are 2^14 units long), and a stop in the last piece.
    QTest::mouseClick(direction_, Qt::LeftButton);
    auto* enter = ControlNamed<ui::PictureBox>(*window_, "imgEnter");
    for (int before = 16384 - 8; before <= 16384 + 1; ++before) {
      const QString input = QString(before, u'/') + QStringLiteral("-.-.\u2029-/\u2028./") +
                            QString(16384, u'.') + QStringLiteral("/.-/ .-/");
      // insertPlainText adds to what is there, so the text of the previous round has to go first.
      input_->setPlainText(QString());
      input_->insertPlainText(input);
      enter->Click();
      std::u16string expected;
      // The reference is a single call of the decoder on the whole converted text, so the
      // comparison shows whether cutting the box into pieces changes the result.
      engine::DecodeMorse(engine::FilledCodeTable(), ui::EngineTextFromBox(input), expected,
                          [](std::u16string_view) {});
      // The decoder writes line breaks as CR LF, whereas the box returns line feeds.
      QCOMPARE(output_->toPlainText(), QString::fromStdU16String(expected).replace(
                                           QStringLiteral("\r\n"), QStringLiteral("\n")));
    }
    // The "e" comes from "./" and the "a" from the ".-/" behind the dots. The 16384 dots form one
    // code that runs across another piece edge and gives no letter, and the space stops the
    // decoder before the last ".-/".
    QVERIFY(output_->toPlainText().endsWith(QStringLiteral("ea")));
  }

  void run_replacesTheOutput_underTheWaitCursor() {
    QList<int> cursorWhileWriting;
    // The lambda runs inside the change of the box's text, so it sees the cursor in force at that
    // moment; -1 records that there was no override cursor.
    connect(output_, &textview::TextView::textChanged, this, [&cursorWhileWriting] {
      const QCursor* cursor = QGuiApplication::overrideCursor();
      cursorWhileWriting.append(cursor != nullptr ? cursor->shape() : -1);
    });
    output_->setPlainText(QStringLiteral("typed by hand"));
    // Setting the text by hand has been recorded too, and the list should hold the changes made by
    // the runs alone.
    cursorWhileWriting.clear();
    input_->setPlainText(QStringLiteral("SOS"));
    auto* enter = ControlNamed<ui::PictureBox>(*window_, "imgEnter");
    enter->Click();
    enter->Click();
    QCOMPARE(output_->toPlainText(), QStringLiteral(".../---/.../"));
    // Two clicks give two entries: a run changes the box once, without emptying it in a separate
    // step, and writes even when the result is the same as before.
    QCOMPARE(cursorWhileWriting, QList<int>({Qt::WaitCursor, Qt::WaitCursor}));
    // The override cursor has to be taken off again after the run, or the application would go on
    // showing the wait cursor.
    QVERIFY(QGuiApplication::overrideCursor() == nullptr);

    // The encoder stops at the "#", before it reaches the a, so the result is empty and must still
    // replace the Morse of the run before.
    input_->setPlainText(QStringLiteral("#a"));
    enter->Click();
    QCOMPARE(output_->toPlainText(), QString());
  }

 private:
  std::unique_ptr<ui::FrmMorse> window_;
  // Owned by the window; these pointers are valid from init until cleanup.
  textview::TextView* input_ = nullptr;
  textview::TextView* output_ = nullptr;
  QLabel* direction_ = nullptr;
};

QTEST_MAIN(FrmMorseCommandsTest)
#include "frm_morse_commands_test.moc"
