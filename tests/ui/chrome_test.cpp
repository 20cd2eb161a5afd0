// The main window's chrome: start-up, hover feedback, moves, minimize, the
// end commands and the modal About window. Pointer events go through the
// window system, so the toolkit's stacking and mouse tracking decide which
// control gets them, as with a real pointer.

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QProcess>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <cstdio>

#include "tests/ui/chrome_fixture.h"
#include "textview/text_view.h"
#include "ui/frm_morse.h"
#include "ui/frm_o_programu.h"

using chrome::ControlAt;
using chrome::HoverState;
using chrome::kAtRest;
using ui::FrmMorse;

namespace {

// Points of the window, in pixels from its top-left corner.
constexpr QPoint kMinPair{503, 15};
constexpr QPoint kEndPair{527, 15};
constexpr QPoint kTitle{100, 14};
constexpr QPoint kEnter{192, 224};
constexpr QPoint kEnterCorner{180, 236};  // under "ENTER" while it is shown
constexpr QPoint kDelete{192, 288};
constexpr QPoint kDeleteCorner{180, 295};  // under "SMAŽ" while it is shown
constexpr QPoint kExit{520, 432};
constexpr QPoint kExitTopRow{520, 416};  // under "EXIT" while it is shown
constexpr QPoint kOProg{480, 432};
constexpr QPoint kOProgCaption{470, 455};
constexpr QPoint kInputBox{100, 120};
constexpr QPoint kOutputBox{100, 380};
constexpr QPoint kBackground{216, 120};  // between the boxes and the chart
constexpr QPoint kDirection{60, 224};
constexpr QPoint kInputCaption{40, 40};
constexpr QPoint kChartA{300, 40};

const QString kSosInMorse = QStringLiteral(".../---/.../");

// Records every change of visibility of the hover controls, in order.
class VisibilityLog : public QObject {
 public:
  explicit VisibilityLog(const QWidget& window) {
    for (const char* name : chrome::kHoverControls) {
      ControlNamed(window, QLatin1String(name))->installEventFilter(this);
    }
  }

  QString changes;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent) {
      if (!changes.isEmpty()) {
        changes += u' ';
      }
      changes += watched->objectName() + (event->type() == QEvent::ShowToParent ? u'+' : u'-');
    }
    return false;
  }
};

void ShowAndWait(FrmMorse& window) {
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
}

void TypeIntoInput(FrmMorse& window, const QString& text) {
  ControlNamed<textview::TextView>(window, QStringLiteral("txtVstup"))->setPlainText(text);
}

// A pointer move somewhere else first: the toolkit drops a move to the point
// the pointer already has.
void PointerFreshlyTo(FrmMorse& window, QPoint point) {
  PointerTo(window, point == kTitle ? kInputCaption : kTitle);
  PointerTo(window, point);
}

// Drives the real window in a process of its own: translates "sos", then ends
// the program by `how` and, right behind the end command, clicks the clear
// picture. Prints the output box once the event loop has returned.
int RunEndChild(const QString& how) {
  FrmMorse window;
  window.show();
  QTimer::singleShot(0, &window, [&] {
    TypeIntoInput(window, QStringLiteral("sos"));
    PointerTo(window, kEnter);
    ClickAt(window, kEnter);
    if (how == u"window-manager") {
      window.close();
      return;
    }
    const QPoint picture = how == u"imgExit" ? kExit : kEndPair;
    PointerTo(window, picture);
    ClickAt(window, picture);
    PointerTo(window, kDelete);
    ClickAt(window, kDelete);
  });
  const int status = QApplication::exec();
  std::printf("%s\n", chrome::OutputBox(window).toUtf8().constData());
  return status;
}

}  // namespace

class ChromeTest : public QObject {
  Q_OBJECT

 private slots:
  void startsCentredWithTableFilledAndFocusInInputBox();
  void hoverFeedback_data();
  void hoverFeedback();
  void shownCaptionTakesTheClickOverItsCorner_data();
  void shownCaptionTakesTheClickOverItsCorner();
  void onlyTitleStripAndBackgroundMoveTheWindow_data();
  void onlyTitleStripAndBackgroundMoveTheWindow();
  void minimizeKeepsTheHoverPicture();
  void everyMinimizeClickAsks();
  void endCommandsEndTheProcessWithStatusZero_data();
  void endCommandsEndTheProcessWithStatusZero();
  void aboutWindowBlocksTheMainWindowUntilClosed();
};

void ChromeTest::startsCentredWithTableFilledAndFocusInInputBox() {
  FrmMorse window;
  // Centred before it is ever shown, on the whole 800 x 800 offscreen screen:
  // (800 - 545) / 2 = 127.5 and (800 - 473) / 2 = 163.5, rounded half up.
  QCOMPARE(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, 800, 800));
  QCOMPARE(window.pos(), QPoint(128, 164));
  const auto& table = ui::FrmMorseFields::CodeTable(window);
  QVERIFY(table.TextForCode(u"...") == u"s");
  QVERIFY(table.TextForCode(u"----") == u"ch");

  ShowAndWait(window);
  QVERIFY(QTest::qWaitForWindowActive(&window));
  QCOMPARE(QApplication::focusWidget(), ControlNamed(window, QStringLiteral("txtVstup")));
  QCOMPARE(HoverState(window), kAtRest);
}

void ChromeTest::hoverFeedback_data() {
  QTest::addColumn<QString>("before");
  QTest::addColumn<QPoint>("point");
  QTest::addColumn<QString>("receiver");  // empty: the window background
  QTest::addColumn<QString>("after");
  QTest::addColumn<QString>("changes");

  // Hover state characters: imgMinOff imgMinOn imgEndOff imgEndOn lblEnter
  // lblDelete lblExit lblOProg.
  const QString all = QStringLiteral("01011111");
  QTest::newRow("minimize pair") << kAtRest << kMinPair << "imgMinOff"
                                 << "01100000"
                                 << "imgMinOff- imgMinOn+";
  QTest::newRow("minimize pair, the rest hovered") << "10011111" << kMinPair << "imgMinOff"
                                                   << "01011111"
                                                   << "imgMinOff- imgMinOn+";
  QTest::newRow("close pair") << kAtRest << kEndPair << "imgEndOff"
                              << "10010000"
                              << "imgEndOff- imgEndOn+";
  QTest::newRow("translate picture") << kAtRest << kEnter << "imgEnter"
                                     << "10101000"
                                     << "lblEnter+";
  QTest::newRow("translate picture, caption already shown") << "10101000" << kEnter << "imgEnter"
                                                            << "10101000"
                                                            << "";
  QTest::newRow("translate picture's corner, caption hidden")
      << kAtRest << kEnterCorner << "imgEnter"
      << "10101000"
      << "lblEnter+";
  QTest::newRow("clear picture") << kAtRest << kDelete << "imgDelete"
                                 << "10100100"
                                 << "lblDelete+";
  QTest::newRow("clear picture's corner, caption hidden") << kAtRest << kDeleteCorner << "imgDelete"
                                                          << "10100100"
                                                          << "lblDelete+";
  QTest::newRow("exit picture") << kAtRest << kExit << "imgExit"
                                << "10100010"
                                << "lblExit+";
  QTest::newRow("exit picture's top row, caption hidden") << kAtRest << kExitTopRow << "imgExit"
                                                          << "10100010"
                                                          << "lblExit+";
  QTest::newRow("About picture") << kAtRest << kOProg << "imgOProg"
                                 << "10100001"
                                 << "lblOProg+";
  QTest::newRow("input box") << all << kInputBox << "txtVstup"
                             << "01010111"
                             << "lblEnter-";
  QTest::newRow("input box at rest") << kAtRest << kInputBox << "txtVstup" << kAtRest << "";
  QTest::newRow("output box") << all << kOutputBox << "txtVystup"
                              << "01011011"
                              << "lblDelete-";
  QTest::newRow("background") << all << kBackground << "" << kAtRest
                              << "imgEndOn- imgEndOff+ imgMinOn- imgMinOff+ lblEnter- lblDelete- "
                                 "lblExit- lblOProg-";
  QTest::newRow("background, partly hovered")
      << "01101010" << kBackground << "" << kAtRest << "imgMinOn- imgMinOff+ lblEnter- lblExit-";
  QTest::newRow("background at rest") << kAtRest << kBackground << "" << kAtRest << "";

  // Everything else changes nothing.
  const struct {
    const char* row;
    QPoint point;
    const char* receiver;
  } inert[] = {
      {"title strip", kTitle, "imgTitulek"},
      {"minimize hover picture", kMinPair, "imgMinOn"},
      {"close hover picture", kEndPair, "imgEndOn"},
      {"direction label", kDirection, "lblSmerDekodovani"},
      {"chart label", kChartA, "lblPa"},
      {"input box caption", kInputCaption, "lblP001"},
      {"ENTER over its picture's corner", kEnterCorner, "lblEnter"},
      {"SMAŽ over its picture's corner", kDeleteCorner, "lblDelete"},
      {"EXIT over its picture's top row", kExitTopRow, "lblExit"},
      {"O programu", kOProgCaption, "lblOProg"},
  };
  for (const auto& row : inert) {
    QTest::newRow(row.row) << all << row.point << row.receiver << all << "";
  }
  QTest::newRow("title strip at rest") << kAtRest << kTitle << "imgTitulek" << kAtRest << "";
}

void ChromeTest::hoverFeedback() {
  QFETCH(QString, before);
  QFETCH(QPoint, point);
  QFETCH(QString, receiver);
  QFETCH(QString, after);
  QFETCH(QString, changes);
  FrmMorse window;
  ShowAndWait(window);
  PointerTo(window, point == kTitle ? kInputCaption : kTitle);
  chrome::SetHoverState(window, before);
  QWidget* control = ControlAt(window, point);
  QCOMPARE(control != nullptr ? control->objectName() : QString(), receiver);

  VisibilityLog log(window);
  PointerTo(window, point);
  QCOMPARE(HoverState(window), after);
  QCOMPARE(log.changes, changes);
}

void ChromeTest::shownCaptionTakesTheClickOverItsCorner_data() {
  QTest::addColumn<QPoint>("point");
  QTest::addColumn<QString>("output");

  // The output box starts with "x"; translating "sos" or clearing replaces it.
  QTest::newRow("translate picture") << kEnter << kSosInMorse;
  QTest::newRow("translate picture's corner") << kEnterCorner << "x";
  QTest::newRow("clear picture") << kDelete << "";
  QTest::newRow("clear picture's corner") << kDeleteCorner << "x";
}

void ChromeTest::shownCaptionTakesTheClickOverItsCorner() {
  QFETCH(QPoint, point);
  QFETCH(QString, output);
  FrmMorse window;
  ShowAndWait(window);
  TypeIntoInput(window, QStringLiteral("sos"));
  ControlNamed<textview::TextView>(window, QStringLiteral("txtVystup"))
      ->setPlainText(QStringLiteral("x"));

  // The move onto the picture shows its caption, which then has the corner.
  PointerFreshlyTo(window, point);
  ClickAt(window, point);
  QCOMPARE(chrome::OutputBox(window), output);
}

void ChromeTest::onlyTitleStripAndBackgroundMoveTheWindow_data() {
  QTest::addColumn<QPoint>("point");
  QTest::addColumn<Qt::MouseButton>("button");
  QTest::addColumn<bool>("moves");

  QTest::newRow("title strip, left") << kTitle << Qt::LeftButton << true;
  QTest::newRow("title strip, right") << kTitle << Qt::RightButton << true;
  QTest::newRow("background, left") << kBackground << Qt::LeftButton << true;
  QTest::newRow("background, right") << kBackground << Qt::RightButton << true;
  QTest::newRow("background, middle") << kBackground << Qt::MiddleButton << true;
  QTest::newRow("chart label, left") << kChartA << Qt::LeftButton << false;
  QTest::newRow("chart label, right") << kChartA << Qt::RightButton << false;
  QTest::newRow("direction label") << kDirection << Qt::LeftButton << false;
  QTest::newRow("box caption, right") << kInputCaption << Qt::RightButton << false;
  QTest::newRow("input box") << kInputBox << Qt::LeftButton << false;
  QTest::newRow("output box") << kOutputBox << Qt::LeftButton << false;
  QTest::newRow("clear picture, right") << kDelete << Qt::RightButton << false;
  QTest::newRow("minimize hover picture, right") << kMinPair << Qt::RightButton << false;
}

void ChromeTest::onlyTitleStripAndBackgroundMoveTheWindow() {
  QFETCH(QPoint, point);
  QFETCH(Qt::MouseButton, button);
  QFETCH(bool, moves);
  FrmMorse window;
  ShowAndWait(window);
  const QPoint start = window.pos();
  const QPoint pressed = window.mapToGlobal(point);
  PointerFreshlyTo(window, point);

  // Offscreen no window manager takes the move, so the window follows the
  // pointer by itself: what it does under a real one is the end-to-end tests'.
  QTest::mousePress(window.windowHandle(), button, {}, point);
  for (const QPoint drag : {QPoint(40, 25), QPoint(-60, 30)}) {
    QTest::mouseMove(window.windowHandle(), pressed + drag - window.pos());
  }
  QTest::mouseRelease(window.windowHandle(), button, {}, pressed + QPoint(-60, 30) - window.pos());
  QCOMPARE(window.pos(), moves ? start + QPoint(-60, 30) : start);
}

void ChromeTest::minimizeKeepsTheHoverPicture() {
  FrmMorse window;
  ShowAndWait(window);
  PointerFreshlyTo(window, kMinPair);
  ClickAt(window, kMinPair);
  QVERIFY(window.isMinimized());
  QCOMPARE(HoverState(window), QStringLiteral("01100000"));

  // The window manager restores it; the pair stays until the background is crossed.
  window.showNormal();
  QVERIFY(!window.isMinimized());
  QCOMPARE(HoverState(window), QStringLiteral("01100000"));
  PointerTo(window, kBackground);
  QCOMPARE(HoverState(window), kAtRest);
}

// Here nothing ever restores the window, as when the toolkit has not heard of
// a window manager's restore: a click on the picture still asks.
void ChromeTest::everyMinimizeClickAsks() {
  FrmMorse window;
  ShowAndWait(window);
  PointerFreshlyTo(window, kMinPair);
  ClickAt(window, kMinPair);
  QVERIFY(window.isMinimized());
  QSignalSpy states(window.windowHandle(), &QWindow::windowStateChanged);
  ClickAt(window, kMinPair);
  QVERIFY(window.isMinimized());
  QVERIFY2(!states.isEmpty(), "the second click asked for nothing");
}

void ChromeTest::endCommandsEndTheProcessWithStatusZero_data() {
  QTest::addColumn<QString>("how");
  QTest::newRow("exit picture") << "imgExit";
  QTest::newRow("close picture") << "imgEndOn";
  QTest::newRow("window manager closes the window") << "window-manager";
}

void ChromeTest::endCommandsEndTheProcessWithStatusZero() {
  QFETCH(QString, how);
  QProcess child;
  child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--end-by"), how});
  QVERIFY2(child.waitForFinished(20000), "the program did not end");
  QCOMPARE(child.exitStatus(), QProcess::NormalExit);
  QCOMPARE(child.exitCode(), 0);
  // The translation stayed on screen: the click queued behind the end ran nothing.
  QCOMPARE(QString::fromUtf8(child.readAllStandardOutput()).trimmed(), kSosInMorse);
}

void ChromeTest::aboutWindowBlocksTheMainWindowUntilClosed() {
  FrmMorse window;
  ShowAndWait(window);
  TypeIntoInput(window, QStringLiteral("sos"));
  ControlNamed<textview::TextView>(window, QStringLiteral("txtVystup"))
      ->setPlainText(QStringLiteral("x"));
  PointerFreshlyTo(window, kOProg);
  const QString hovered = HoverState(window);
  const QPoint position = window.pos();

  bool open = false;
  QString stateWhileOpen;
  QTimer::singleShot(0, &window, [&] {
    QPointer<QWidget> about = QApplication::activeModalWidget();
    open =
        about != nullptr && qobject_cast<ui::FrmOProgramu*>(about) != nullptr && about->isVisible();
    if (about == nullptr) {
      return;
    }
    // Everything the main window would answer: translate, clear, switch, a
    // key into the input box, the hover reset and a drag of the title strip.
    PointerTo(window, kEnter);
    ClickAt(window, kEnter);
    ClickAt(window, kDelete);
    ClickAt(window, kDirection);
    QTest::keyClick(window.windowHandle(), Qt::Key_A);
    PointerTo(window, kBackground);
    QTest::mousePress(window.windowHandle(), Qt::LeftButton, {}, kTitle);
    QTest::mouseMove(window.windowHandle(), kTitle + QPoint(30, 30));
    QTest::mouseRelease(window.windowHandle(), Qt::LeftButton, {}, kTitle + QPoint(30, 30));
    stateWhileOpen = chrome::InputBox(window) + u'|' + chrome::OutputBox(window) + u'|' +
                     Direction(window) + u'|' + HoverState(window);
    QTest::mouseClick(about->windowHandle(), Qt::LeftButton, {}, QPoint(3, 3));
    if (about != nullptr && about->isVisible()) {
      about->hide();  // keeps a failing run from hanging
    }
  });
  ClickAt(window, kOProg);

  QVERIFY2(open, "the About window was not open while the click was handled");
  QCOMPARE(stateWhileOpen, QStringLiteral("sos|x|normal -> morse|") + hovered);
  QCOMPARE(window.pos(), position);
  QCOMPARE(QApplication::activeModalWidget(), nullptr);
  QVERIFY(window.findChildren<ui::FrmOProgramu*>().isEmpty());
  // "O programu" stays until the pointer crosses the background.
  QCOMPARE(HoverState(window), QStringLiteral("10100001"));

  // The main window takes input again.
  PointerTo(window, kDirection);
  ClickAt(window, kDirection);
  QCOMPARE(Direction(window), QStringLiteral("morse -> normal"));
}

// The test program doubles as the program under test for the end commands.
int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  if (argc == 3 && qstrcmp(argv[1], "--end-by") == 0) {
    return RunEndChild(QString::fromLatin1(argv[2]));
  }
  ChromeTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "chrome_test.moc"
