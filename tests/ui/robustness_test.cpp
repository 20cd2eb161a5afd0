// A long seeded run of random pointer and keyboard input over the whole main
// window, the About window included, checking after every event what must
// always hold. Set DORVEXA_ROBUSTNESS_SEED to replay another run.

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <array>
#include <random>

#include "tests/ui/chrome_fixture.h"
#include "textview/text_view.h"
#include "ui/frm_morse.h"
#include "ui/frm_o_programu.h"

using chrome::HoverState;
using ui::FrmMorse;
using ui::FrmOProgramu;

namespace {

constexpr int kEvents = 30000;
constexpr unsigned kDefaultSeed = 20261218;
constexpr int kLongestInput = 150;

// The end commands would end the test program; the end tests cover them.
const QRect kExitPicture = ControlRect("imgExit");
const QRect kClosePair = ControlRect("imgEndOff");
const QRect kInputBox = ControlRect("txtVstup");
const QRect kOutputBox = ControlRect("txtVystup");
// The About window's picture, inside its margin of 8 px.
const QRect kAboutPicture{8, 8, 258, 154};

// Aimed clicks, so that translations, clears, switches, the About window and
// minimize come often, not only when a random point happens to hit them.
const std::array<QRect, 7> kCommandRects = {
    ControlRect("imgEnter"),
    ControlRect("imgDelete"),
    ControlRect("lblSmerDekodovani"),
    ControlRect("imgOProg"),
    ControlRect("imgMinOff"),
    kInputBox,
    kOutputBox,
};

struct Key {
  Qt::Key key;
  Qt::KeyboardModifiers modifiers;
  QString text;
};

Key Typed(QChar c) {
  const QChar upper = c.toUpper();
  const auto key = upper.unicode() < 0x80 ? static_cast<Qt::Key>(upper.unicode()) : Qt::Key_unknown;
  return {key, c.isUpper() ? Qt::ShiftModifier : Qt::NoModifier, QString(c)};
}

// Keys that edit or move in a box, switch, translate or move the focus.
const std::array<Key, 18> kCommandKeys = {{
    {Qt::Key_Return, {}, QStringLiteral("\r")},
    {Qt::Key_Enter, Qt::KeypadModifier, QStringLiteral("\r")},
    {Qt::Key_Return, Qt::ShiftModifier, QStringLiteral("\r")},
    {Qt::Key_Return, Qt::ControlModifier, QStringLiteral("\r")},
    {Qt::Key_Backspace, {}, QStringLiteral("\b")},
    {Qt::Key_Delete, {}, QString(QChar(0x7f))},
    {Qt::Key_Left, {}, {}},
    {Qt::Key_Right, {}, {}},
    {Qt::Key_Up, {}, {}},
    {Qt::Key_Home, {}, {}},
    {Qt::Key_End, Qt::ShiftModifier, {}},
    {Qt::Key_Tab, {}, QStringLiteral("\t")},
    {Qt::Key_A, Qt::ControlModifier, QString(QChar(1))},
    {Qt::Key_C, Qt::ControlModifier, QString(QChar(3))},
    {Qt::Key_V, Qt::ControlModifier, QString(QChar(0x16))},
    {Qt::Key_Z, Qt::ControlModifier, QString(QChar(0x1a))},
    {Qt::Key_X, Qt::AltModifier, QStringLiteral("x")},
    {Qt::Key_F5, {}, {}},
}};

const QString kTypedCharacters =
    QStringLiteral("abcdefghijklmnopqrstuvwxyzABCHZ0123456789 .-/,?!áčďéěíňóřšťúůýžČŘŽ");

// Long lines put on the clipboard, for the paste keys to bring into a box:
// they switch its wrap between words and anywhere.
const std::array<QString, 4> kLongLines = {{
    QStringLiteral(".--./.-./../.-../../.../--..//").repeated(100),
    QStringLiteral("žluťoučký").repeated(40),
    QStringLiteral("Příliš žluťoučký kůň úpěl ďábelské ódy. ").repeated(50),
    QStringLiteral("slovo\u00A0").repeated(60),
}};

// Keys that type nothing, as X reports them, and so leave the About window open.
const std::array<Key, 12> kInertAboutKeys = {{
    {Qt::Key_Left, {}, {}},
    {Qt::Key_Right, {}, {}},
    {Qt::Key_Up, {}, {}},
    {Qt::Key_Down, {}, {}},
    {Qt::Key_F1, {}, {}},
    {Qt::Key_F5, {}, {}},
    {Qt::Key_Delete, {}, QString(QChar(0x7f))},
    {Qt::Key_Insert, {}, {}},
    {Qt::Key_Home, {}, {}},
    {Qt::Key_PageUp, {}, {}},
    {Qt::Key_Shift, Qt::ShiftModifier, {}},
    {Qt::Key_Control, Qt::ControlModifier, {}},
}};
const std::array<Key, 7> kClosingAboutKeys = {{
    {Qt::Key_Return, {}, QStringLiteral("\r")},
    {Qt::Key_Escape, {}, QString(QChar(0x1b))},
    {Qt::Key_Backspace, {}, QStringLiteral("\b")},
    {Qt::Key_Tab, {}, QStringLiteral("\t")},
    {Qt::Key_Space, {}, QStringLiteral(" ")},
    {Qt::Key_Q, {}, QStringLiteral("q")},
    {Qt::Key_7, {}, QStringLiteral("7")},
}};

void SendKey(QWindow* window, const Key& key) {
  PressAndRelease(window, key.key, key.text, key.modifiers);
}

// Shift held, then Ctrl: the window sees Shift+Ctrl on the Ctrl press itself.
void SendShiftCtrl(QWindow* window) {
  QTest::sendKeyEvent(QTest::Press, window, Qt::Key_Shift, QString(), Qt::ShiftModifier);
  QTest::sendKeyEvent(QTest::Press, window, Qt::Key_Control, QString(),
                      Qt::ShiftModifier | Qt::ControlModifier);
  QTest::sendKeyEvent(QTest::Release, window, Qt::Key_Control, QString(), Qt::ShiftModifier);
  QTest::sendKeyEvent(QTest::Release, window, Qt::Key_Shift, QString(), Qt::NoModifier);
}

bool IsEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

QString Describe(QPoint point) { return QStringLiteral("(%1, %2)").arg(point.x()).arg(point.y()); }

QString Describe(const Key& key) {
  return QStringLiteral("key 0x%1 modifiers 0x%2 text \"%3\"")
      .arg(key.key, 0, 16)
      .arg(key.modifiers.toInt(), 0, 16)
      .arg(key.text);
}

class RobustnessRun : public QObject {
 public:
  explicit RobustnessRun(unsigned seed)
      : random_(seed),
        input_(ControlNamed<textview::TextView>(window_, QStringLiteral("txtVstup"))),
        output_(ControlNamed<textview::TextView>(window_, QStringLiteral("txtVystup"))),
        imgEnter_(ControlNamed(window_, QStringLiteral("imgEnter"))),
        imgDelete_(ControlNamed(window_, QStringLiteral("imgDelete"))) {
    qApp->installEventFilter(this);
  }

  FrmMorse& Window() { return window_; }
  const QString& Failure() const { return failure_; }
  int AboutOpenings() const { return aboutOpenings_; }
  int Switches() const { return switches_; }
  // Translate and clear requests: left releases on the pictures and Enter keys in the input box.
  int Translations() const { return translations_; }
  int Clears() const { return clears_; }

  // One random event, then the checks. False once something failed.
  bool Step(int index) {
    const QString input = chrome::InputBox(window_);
    const QString direction = Direction();
    QString expectedInput;
    keysIntoInput_ = 0;
    const QString what = RandomEvent(input, expectedInput);
    if (window_.isMinimized()) {
      window_.showNormal();  // as the window manager's taskbar entry would
    }
    if (Direction() != direction) {
      ++switches_;
    }
    if (failure_.isEmpty()) {
      const QString now = chrome::InputBox(window_);
      if (keysIntoInput_ == 0 && now != input) {
        Fail(QStringLiteral("the input box changed from \"%1\" to \"%2\"").arg(input, now));
      } else if (!expectedInput.isNull() && now != expectedInput) {
        Fail(QStringLiteral("typing into \"%1\" gave \"%2\", not \"%3\"")
                 .arg(input, now, expectedInput));
      } else {
        CheckAlways();
      }
    }
    if (!failure_.isEmpty()) {
      failure_ = QStringLiteral("event %1, %2: %3").arg(index).arg(what, failure_);
      return false;
    }
    return true;
  }

 protected:
  // Counts the keys that reach the input box and the translate and clear
  // requests, and drives each About window that shows from inside its modal loop.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == input_ && event->type() == QEvent::KeyPress) {
      ++keysIntoInput_;
      translations_ += IsEnter(static_cast<const QKeyEvent&>(*event).key()) ? 1 : 0;
    }
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<const QMouseEvent&>(*event).button() == Qt::LeftButton) {
      translations_ += watched == imgEnter_ ? 1 : 0;
      clears_ += watched == imgDelete_ ? 1 : 0;
    }
    if (event->type() == QEvent::Show) {
      if (auto* about = qobject_cast<FrmOProgramu*>(watched)) {
        ++aboutOpenings_;
        QTimer::singleShot(0, this,
                           [this, about = QPointer<FrmOProgramu>(about)] { DriveAbout(about); });
      }
    }
    return false;
  }

 private:
  int Between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

  QPoint PointIn(const QRect& rect) {
    return {Between(rect.left(), rect.right()), Between(rect.top(), rect.bottom())};
  }

  QString Direction() const { return ::Direction(window_); }

  // A point for a left click: anywhere but on the end commands.
  QPoint ClickPoint() {
    for (;;) {
      const QPoint point =
          Between(0, 2) == 0
              ? PointIn(kCommandRects[Between(0, static_cast<int>(kCommandRects.size()) - 1)])
              : PointIn(kWindowRect);
      if (!kExitPicture.contains(point) && !kClosePair.contains(point)) {
        return point;
      }
    }
  }

  // `expectedInput` gets the input box's text that the event must leave, where
  // it is known, and stays null elsewhere.
  QString RandomEvent(const QString& input, QString& expectedInput) {
    const int kind = Between(0, 99);
    QWindow* handle = window_.windowHandle();
    if (kind < 35) {
      const QPoint point = PointIn(kWindowRect);
      PointerTo(window_, point);
      return QStringLiteral("move to ") + Describe(point);
    }
    if (kind < 55) {
      const QPoint point = ClickPoint();
      PointerTo(window_, point);
      ClickAt(window_, point);
      return QStringLiteral("click at ") + Describe(point);
    }
    if (kind < 62) {
      return RandomDrag();
    }
    // A key goes to the box with the focus, or to the window itself.
    const bool typedIntoInput = window_.focusWidget() == input_;
    if (kind < 65) {
      expectedInput = input;  // modifier keys type nothing
      SendShiftCtrl(handle);
      return QStringLiteral("Shift+Ctrl");
    }
    if (kind < 67) {
      const int line = Between(0, static_cast<int>(kLongLines.size()) - 1);
      QGuiApplication::clipboard()->setText(kLongLines[line]);
      expectedInput = input;
      return QStringLiteral("long line %1 put on the clipboard").arg(line);
    }
    if (typedIntoInput && input.size() > kLongestInput) {
      SendKey(handle, {Qt::Key_A, Qt::ControlModifier, QString(QChar(1))});
      SendKey(handle, {Qt::Key_Backspace, {}, QStringLiteral("\b")});
      expectedInput = QStringLiteral("");
      return QStringLiteral("Ctrl+A, Backspace");
    }
    const bool command = kind < 80;
    const Key key =
        command
            ? kCommandKeys[Between(0, static_cast<int>(kCommandKeys.size()) - 1)]
            : Typed(kTypedCharacters[Between(0, static_cast<int>(kTypedCharacters.size()) - 1)]);
    // A plain character or a line break lands at the caret.
    const bool lineBreak = key.key == Qt::Key_Return || key.key == Qt::Key_Enter;
    if (typedIntoInput && !input_->hasSelection() && (!command || lineBreak)) {
      expectedInput = input;
      expectedInput.insert(input_->caretPosition(), lineBreak ? QStringLiteral("\n") : key.text);
    }
    SendKey(handle, key);
    return Describe(key);
  }

  // A press with any button, a few moves with it held and its release.
  QString RandomDrag() {
    static constexpr std::array<Qt::MouseButton, 3> kButtons = {Qt::LeftButton, Qt::RightButton,
                                                                Qt::MiddleButton};
    const Qt::MouseButton button = kButtons[Between(0, 2)];
    QPoint point = button == Qt::LeftButton ? ClickPoint() : PointIn(kWindowRect);
    // The boxes' own menus and middle-button paste are not the window's.
    while (button != Qt::LeftButton && (kInputBox.contains(point) || kOutputBox.contains(point))) {
      point = PointIn(kWindowRect);
    }
    QString what =
        QStringLiteral("drag with button %1 from ").arg(static_cast<int>(button)) + Describe(point);
    QWindow* handle = window_.windowHandle();
    PointerTo(window_, point);
    QTest::mousePress(handle, button, {}, point);
    for (int moves = Between(1, 4); moves > 0; --moves) {
      point = PointIn(kWindowRect);
      QTest::mouseMove(handle, point);
      what += QStringLiteral(" to ") + Describe(point);
    }
    QTest::mouseRelease(handle, button, {}, point);
    return what;
  }

  // Inside the About window's modal loop: input that must change nothing,
  // then one of the ways to close it.
  void DriveAbout(const QPointer<FrmOProgramu>& about) {
    if (about == nullptr || !about->isVisible()) {
      return;
    }
    const QString before = MainWindowState();
    for (int events = Between(0, 4); events > 0 && failure_.isEmpty(); --events) {
      switch (Between(0, 3)) {
        case 0:
          ClickAt(window_, ClickPoint());
          break;
        case 1:
          SendKey(window_.windowHandle(), Typed(u'e'));
          break;
        case 2:
          PointerTo(window_, PointIn(kWindowRect));
          break;
        default:
          SendKey(about->windowHandle(),
                  kInertAboutKeys[Between(0, static_cast<int>(kInertAboutKeys.size()) - 1)]);
          break;
      }
      if (!about->isVisible()) {
        Fail(QStringLiteral("the About window closed on input that types nothing"));
      } else if (MainWindowState() != before) {
        Fail(QStringLiteral("the main window changed while the About window was open"));
      }
    }
    if (about != nullptr && about->isVisible()) {
      switch (Between(0, 2)) {
        case 0: {
          const QPoint margin = Between(0, 1) == 0 ? QPoint(Between(0, 273), Between(0, 7))
                                                   : QPoint(Between(0, 7), Between(0, 169));
          ClickAt(*about, margin);
          break;
        }
        case 1:
          ClickAt(*about, PointIn(kAboutPicture));
          break;
        default:
          SendKey(about->windowHandle(),
                  kClosingAboutKeys[Between(0, static_cast<int>(kClosingAboutKeys.size()) - 1)]);
          break;
      }
    }
    if (about != nullptr && about->isVisible()) {
      Fail(QStringLiteral("the About window did not close"));
      about->hide();  // ends its modal loop, so the run can report
    }
  }

  QString MainWindowState() const {
    return chrome::InputBox(window_) + u'|' + chrome::OutputBox(window_) + u'|' + Direction() +
           u'|' + HoverState(window_) + u'|' + Describe(window_.pos());
  }

  void CheckAlways() {
    const QString hover = HoverState(window_);
    if ((hover[0] == u'1') == (hover[1] == u'1') || (hover[2] == u'1') == (hover[3] == u'1')) {
      Fail(QStringLiteral("not exactly one picture of a window button pair is shown: ") + hover);
    } else if (!ui::FrmMorseFields::OutputText(window_).empty()) {
      Fail(QStringLiteral("OutputText is not empty"));
    } else if (Direction() != u"normal -> morse" && Direction() != u"morse -> normal") {
      Fail(QStringLiteral("the direction reads \"%1\"").arg(Direction()));
    } else if (QApplication::activeModalWidget() != nullptr ||
               !window_.findChildren<FrmOProgramu*>().isEmpty()) {
      Fail(QStringLiteral("an About window is left over"));
    } else if (QWidget* focus = window_.focusWidget();
               focus != nullptr && focus != input_ && focus != output_) {
      Fail(QStringLiteral("the focus is on ") + focus->objectName());
    } else if (window_.size() != kWindowRect.size()) {
      Fail(QStringLiteral("the window's size changed"));
    } else {
      CheckWrap(*input_);
      CheckWrap(*output_);
    }
  }

  // A box wraps at the line breaking's opportunities, and anywhere only in
  // a run wider than a line, whatever it holds: never anywhere throughout.
  void CheckWrap(const textview::TextView& box) {
    if (box.wordWrapMode() != QTextOption::WrapAtWordBoundaryOrAnywhere) {
      Fail(box.objectName() + QStringLiteral(" wraps anywhere"));
    }
  }

  void Fail(const QString& why) {
    if (failure_.isEmpty()) {
      failure_ = why;
    }
  }

  std::mt19937 random_;
  FrmMorse window_;
  textview::TextView* input_;
  textview::TextView* output_;
  QWidget* imgEnter_;
  QWidget* imgDelete_;
  QString failure_;
  int keysIntoInput_ = 0;
  int translations_ = 0;
  int clears_ = 0;
  int aboutOpenings_ = 0;
  int switches_ = 0;
};

}  // namespace

class RobustnessTest : public QObject {
  Q_OBJECT

 private slots:
  void randomInputKeepsTheInvariants();
};

void RobustnessTest::randomInputKeepsTheInvariants() {
  bool seeded = false;
  const unsigned fromEnvironment = qEnvironmentVariable("DORVEXA_ROBUSTNESS_SEED").toUInt(&seeded);
  const unsigned seed = seeded ? fromEnvironment : kDefaultSeed;
  RobustnessRun run(seed);
  run.Window().show();
  QVERIFY(QTest::qWaitForWindowActive(&run.Window()));

  for (int index = 0; index < kEvents; ++index) {
    if (!run.Step(index)) {
      QFAIL(qPrintable(QStringLiteral("seed %1, ").arg(seed) + run.Failure()));
    }
  }
  qInfo(
      "seed %u: %d events, %d translate and %d clear requests, %d direction switches, %d About "
      "windows",
      seed, kEvents, run.Translations(), run.Clears(), run.Switches(), run.AboutOpenings());
  // A run that never reached a command proves little about it.
  QVERIFY(run.Translations() > 0);
  QVERIFY(run.Clears() > 0);
  QVERIFY(run.Switches() > 0);
  QVERIFY(run.AboutOpenings() > 0);
}

QTEST_MAIN(RobustnessTest)
#include "robustness_test.moc"
