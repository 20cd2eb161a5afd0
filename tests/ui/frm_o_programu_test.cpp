#include "ui/frm_o_programu.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <functional>

#include "tests/ui/window_controls.h"
#include "ui/picture_box.h"
#include "ui/shown_version.h"

using ui::FrmOProgramu;

namespace {

// Stands in for the main window: an input box and a picture that counts clicks.
class MainWindow : public QWidget {
 public:
  class Counter : public QWidget {
   public:
    using QWidget::QWidget;
    int presses = 0;

   protected:
    // Not passing the event on keeps the press with this widget, so the count shows exactly what
    // reached the picture.
    void mousePressEvent(QMouseEvent*) override { ++presses; }
  };

  // Size and places are those of the real main window, with the box where txtVstup is and the
  // picture where imgOProg is.
  MainWindow() : QWidget(nullptr, Qt::FramelessWindowHint) {
    resize(545, 473);
    box->setGeometry(8, 48, 201, 161);
    picture->setGeometry(464, 416, 32, 32);
  }

  // Both children are made before the constructor's body sets their places, and the window owns
  // and deletes them.
  QPlainTextEdit* box = new QPlainTextEdit(this);
  Counter* picture = new Counter(this);
};

// Runs ShowAboutWindow over `main` and calls `whileOpen` from inside its modal
// loop with the window that is open; a watchdog closes a window left open.
void WithAboutOpen(MainWindow& main, const std::function<void(FrmOProgramu&)>& whileOpen) {
  bool ran = false;
  // Queued now but run by the event loop that ShowAboutWindow() starts. The captured locals are
  // still alive then, because this function is waiting in that call.
  QTimer::singleShot(0, &main, [&] {
    auto* about = qobject_cast<FrmOProgramu*>(QApplication::activeModalWidget());
    // A failed check leaves only this lambda. The flag ran then stays false, and the watchdog
    // closes the window.
    QVERIFY(about != nullptr);
    QVERIFY(QTest::qWaitForWindowExposed(about));
    ran = true;
    whileOpen(*about);
  });
  QTimer watchdog;
  watchdog.setSingleShot(true);
  // Hiding the window lets ShowAboutWindow() return, so a window that ignores its closing key or
  // click fails one test instead of hanging the whole run.
  QObject::connect(&watchdog, &QTimer::timeout, &main, [] {
    if (QWidget* leftOpen = QApplication::activeModalWidget()) {
      leftOpen->hide();
    }
  });
  watchdog.start(5000);
  ui::ShowAboutWindow(&main);
  // A single-shot timer is inactive once it has fired. One still active means that the window
  // closed by itself within the 5 seconds.
  QVERIFY2(watchdog.isActive(), "the About window did not close");
  QVERIFY(ran);
}

}  // namespace

class FrmOProgramuTest : public QObject {
  Q_OBJECT

 private slots:
  void loadsFromItsDesignCentred();
  void keys_data();
  void keys();
  void clicks_data();
  void clicks();
  void isModalAndGoneOnReturn();
  void secondOpeningIsFresh();
  void closingKeystrokeStaysOutOfTheMainWindow();
};

void FrmOProgramuTest::loadsFromItsDesignCentred() {
  FrmOProgramu about;
  // Centred by loading alone, before it is ever shown.
  QVERIFY(!about.isVisible());
  // (800 - 274) / 2 and (800 - 170) / 2 on the 800 x 800 offscreen screen.
  QCOMPARE(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, 800, 800));
  QCOMPARE(about.pos(), QPoint(263, 315));

  QVERIFY(about.windowFlags().testFlag(Qt::FramelessWindowHint));
  QCOMPARE(about.windowTitle(), QStringLiteral("Quintolo ") + ui::ShownVersion());
  // An icon without a picture gives a null pixmap, so the size also proves that one was loaded.
  QCOMPARE(about.windowIcon().pixmap(32, 32).size(), QSize(32, 32));
  // Equal minimum and maximum sizes keep the window from being resized.
  QCOMPARE(about.minimumSize(), QSize(274, 170));
  QCOMPARE(about.maximumSize(), QSize(274, 170));

  auto* imgInfo = about.findChild<ui::PictureBox*>(QStringLiteral("imgInfo"));
  QVERIFY(imgInfo != nullptr);
  // The picture plus 8 px on each side makes up the window: 258 + 16 = 274 and 154 + 16 = 170.
  QCOMPARE(imgInfo->geometry(), QRect(8, 8, 258, 154));
  QCOMPARE(imgInfo->focusPolicy(), Qt::NoFocus);

  // The picture at natural size inside a black margin of 8 px.
  const QImage picture = imgInfo->Picture().toImage();
  QCOMPARE(picture.size(), QSize(258, 154));
  const QImage shown = about.grab().toImage();
  QCOMPARE(shown.size(), QSize(274, 170));
  // The picture covers columns 8 to 265 and rows 8 to 161, so column 7, column 266 and row 162 are
  // the first ones outside it.
  for (const QPoint margin :
       {QPoint(0, 0), QPoint(7, 100), QPoint(266, 5), QPoint(100, 162), QPoint(273, 169)}) {
    QCOMPARE(shown.pixelColor(margin), QColor(Qt::black));
  }
  // First, middle and last pixel of the picture, each found 8 px further right and down in the
  // window. A scaled or shifted picture would miss at least one of them.
  for (const QPoint inside : {QPoint(0, 0), QPoint(129, 77), QPoint(257, 153)}) {
    QCOMPARE(shown.pixel(inside + QPoint(8, 8)), picture.pixel(inside));
  }
}

void FrmOProgramuTest::keys_data() {
  QTest::addColumn<int>("key");
  QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
  QTest::addColumn<QString>("text");
  QTest::addColumn<bool>("closes");

  // Texts as the X server's key events carry them.
  const Qt::KeyboardModifiers none;
  QTest::newRow("Return") << int(Qt::Key_Return) << none << "\r" << true;
  QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::KeypadModifier)
                                << "\r" << true;
  QTest::newRow("Escape") << int(Qt::Key_Escape) << none << "\x1b" << true;
  QTest::newRow("Backspace") << int(Qt::Key_Backspace) << none << "\b" << true;
  QTest::newRow("Tab") << int(Qt::Key_Tab) << none << "\t" << true;
  QTest::newRow("space") << int(Qt::Key_Space) << none << " " << true;
  QTest::newRow("letter") << int(Qt::Key_Q) << none << "q" << true;
  QTest::newRow("capital letter") << int(Qt::Key_Q) << Qt::KeyboardModifiers(Qt::ShiftModifier)
                                  << "Q" << true;
  // The key code is unknown here, so the window has to go by the event's text to recognise a typed
  // character.
  QTest::newRow("Czech letter") << int(Qt::Key_unknown) << none << QStringLiteral(u"č") << true;
  QTest::newRow("digit") << int(Qt::Key_7) << none << "7" << true;
  // With Ctrl held the text is a control character, and that closes the window too.
  QTest::newRow("Ctrl+letter") << int(Qt::Key_C) << Qt::KeyboardModifiers(Qt::ControlModifier)
                               << "\x03" << true;
  QTest::newRow("left arrow") << int(Qt::Key_Left) << none << "" << false;
  QTest::newRow("down arrow") << int(Qt::Key_Down) << none << "" << false;
  QTest::newRow("F1") << int(Qt::Key_F1) << none << "" << false;
  QTest::newRow("F12") << int(Qt::Key_F12) << none << "" << false;
  // Delete carries a text and still must not close the window, so a test for non-empty text alone
  // is not enough.
  QTest::newRow("Delete") << int(Qt::Key_Delete) << none << "\x7f" << false;
  QTest::newRow("Insert") << int(Qt::Key_Insert) << none << "" << false;
  QTest::newRow("Home") << int(Qt::Key_Home) << none << "" << false;
  QTest::newRow("End") << int(Qt::Key_End) << none << "" << false;
  QTest::newRow("Page Up") << int(Qt::Key_PageUp) << none << "" << false;
  QTest::newRow("Page Down") << int(Qt::Key_PageDown) << none << "" << false;
  QTest::newRow("Shift alone") << int(Qt::Key_Shift) << Qt::KeyboardModifiers(Qt::ShiftModifier)
                               << "" << false;
  QTest::newRow("Ctrl alone") << int(Qt::Key_Control) << Qt::KeyboardModifiers(Qt::ControlModifier)
                              << "" << false;
  QTest::newRow("Alt alone") << int(Qt::Key_Alt) << Qt::KeyboardModifiers(Qt::AltModifier) << ""
                             << false;
}

void FrmOProgramuTest::keys() {
  QFETCH(int, key);
  QFETCH(Qt::KeyboardModifiers, modifiers);
  QFETCH(QString, text);
  QFETCH(bool, closes);
  // Stands for whatever widget has the focus once the About window is closed.
  QWidget elsewhere;
  // On the heap because the window deletes itself after closing. The QPointer turns null at that
  // moment and so makes the deletion visible.
  QPointer<FrmOProgramu> about = new FrmOProgramu;
  about->show();
  QVERIFY(QTest::qWaitForWindowExposed(about));

  SendKey(about.data(), QEvent::KeyPress, key, modifiers, text);
  // The release goes wherever the focus is by then.
  SendKey(closes ? static_cast<QObject*>(&elsewhere) : about.data(), QEvent::KeyRelease, key,
          modifiers, text);

  if (closes) {
    // Hiding happens at once, while the deletion may wait for the event loop, so the next check
    // keeps running events until the pointer is null.
    QVERIFY(about->isHidden());
    QTRY_VERIFY(about.isNull());
  } else {
    QVERIFY(about->isVisible());
    // A window that stayed open has not deleted itself, so the test must do it.
    delete about;
  }
}

void FrmOProgramuTest::clicks_data() {
  QTest::addColumn<QPoint>("point");
  QTest::addColumn<Qt::MouseButton>("button");
  QTest::addColumn<bool>("closes");

  QTest::newRow("margin, top left corner") << QPoint(0, 0) << Qt::LeftButton << true;
  QTest::newRow("margin, left of the picture") << QPoint(7, 80) << Qt::LeftButton << true;
  QTest::newRow("margin, below the picture") << QPoint(137, 162) << Qt::LeftButton << true;
  QTest::newRow("margin, bottom right corner") << QPoint(273, 169) << Qt::LeftButton << true;
  // The corners of the picture in window coordinates: its first pixel is (8, 8), its last (8 + 258
  // - 1, 8 + 154 - 1) = (265, 161).
  QTest::newRow("picture, first pixel") << QPoint(8, 8) << Qt::LeftButton << true;
  QTest::newRow("picture, middle") << QPoint(137, 85) << Qt::LeftButton << true;
  QTest::newRow("picture, last pixel") << QPoint(265, 161) << Qt::LeftButton << true;
  // A click is the left button's, as a button's click is.
  QTest::newRow("picture, right button") << QPoint(137, 85) << Qt::RightButton << false;
  QTest::newRow("margin, middle button") << QPoint(3, 3) << Qt::MiddleButton << false;
}

void FrmOProgramuTest::clicks() {
  QFETCH(QPoint, point);
  QFETCH(Qt::MouseButton, button);
  QFETCH(bool, closes);
  QPointer<FrmOProgramu> about = new FrmOProgramu;
  about->show();
  QVERIFY(QTest::qWaitForWindowExposed(about));

  ClickControlAt(*about, point, button);

  if (closes) {
    QVERIFY(about->isHidden());
    QTRY_VERIFY(about.isNull());
  } else {
    QVERIFY(about->isVisible());
    delete about;
  }
}

void FrmOProgramuTest::isModalAndGoneOnReturn() {
  MainWindow main;
  main.show();
  QVERIFY(QTest::qWaitForWindowExposed(&main));
  // With the focus in the box, the key sent below would be typed there if the modal window did not
  // hold it back.
  main.box->setFocus();
  QPointer<FrmOProgramu> opened;

  WithAboutOpen(main, [&](FrmOProgramu& about) {
    opened = &about;
    QVERIFY(about.isModal());
    QCOMPARE(about.parentWidget(), &main);
    // Input meant for the main window goes nowhere while this one is open
    // (sent as the window system sends it, where modality applies).
    QTest::mouseClick(main.windowHandle(), Qt::LeftButton, {}, main.picture->geometry().center());
    QTest::keyClick(main.windowHandle(), Qt::Key_A);
    QCOMPARE(main.picture->presses, 0);
    QCOMPARE(main.box->toPlainText(), QString());
    // Closes the window. Without it the modal loop would run on until the watchdog fires.
    ClickControlAt(about, QPoint(100, 100));
  });

  // Checked without waiting: the window must already be deleted when ShowAboutWindow() returns.
  QVERIFY(opened.isNull());
  // The same click as before now counts. This proves that the earlier zero came from the modal
  // window and not from a click that missed.
  QTest::mouseClick(main.windowHandle(), Qt::LeftButton, {}, main.picture->geometry().center());
  QCOMPARE(main.picture->presses, 1);
}

void FrmOProgramuTest::secondOpeningIsFresh() {
  MainWindow main;
  main.show();
  QVERIFY(QTest::qWaitForWindowExposed(&main));
  QPoint firstPosition;

  WithAboutOpen(main, [&](FrmOProgramu& about) {
    firstPosition = about.pos();
    // Changes that a reused window would carry into the next opening.
    about.move(firstPosition + QPoint(40, 30));
    about.findChild<ui::PictureBox*>(QStringLiteral("imgInfo"))->hide();
    SendKey(&about, QEvent::KeyPress, Qt::Key_Escape, {}, "\x1b");
  });
  WithAboutOpen(main, [&](FrmOProgramu& about) {
    // Had the first window been reused, it would stand 40 px right and 30 px down from here, with
    // its picture hidden.
    QCOMPARE(about.pos(), firstPosition);
    QCOMPARE(about.size(), QSize(274, 170));
    QVERIFY(about.findChild<ui::PictureBox*>(QStringLiteral("imgInfo"))->isVisible());
    SendKey(&about, QEvent::KeyPress, Qt::Key_Space, {}, " ");
  });
}

void FrmOProgramuTest::closingKeystrokeStaysOutOfTheMainWindow() {
  MainWindow main;
  main.show();
  QVERIFY(QTest::qWaitForWindowExposed(&main));
  main.box->setFocus();
  main.box->setPlainText(QStringLiteral("ahoj"));

  WithAboutOpen(main, [&](FrmOProgramu& about) {
    // Only the press is sent, so the key still counts as held when the window closes.
    SendKey(&about, QEvent::KeyPress, Qt::Key_Return, {}, "\r");
  });
  // The held key's auto-repeats and its release arrive at the main window.
  for (int i = 0; i < 3; ++i) {
    // A held key repeats as pairs of a release and a press. Neither may type a line break into the
    // box or be taken for the real release.
    SendKey(main.box, QEvent::KeyRelease, Qt::Key_Return, {}, "\r", true);
    SendKey(main.box, QEvent::KeyPress, Qt::Key_Return, {}, "\r", true);
  }
  // The real release ends the held keystroke, and from here on Return must work again.
  SendKey(main.box, QEvent::KeyRelease, Qt::Key_Return, {}, "\r");
  QCOMPARE(main.box->toPlainText(), QStringLiteral("ahoj"));

  // Later keystrokes, the same key among them, type as usual.
  main.box->moveCursor(QTextCursor::End);
  // A fresh press of the same key adds its line break after "ahoj". The cursor had to be moved
  // there first, because setPlainText() leaves it at the start.
  SendKey(main.box, QEvent::KeyPress, Qt::Key_Return, {}, "\r");
  SendKey(main.box, QEvent::KeyPress, Qt::Key_X, {}, "x");
  QCOMPARE(main.box->toPlainText(), QStringLiteral("ahoj\nx"));
}

QTEST_MAIN(FrmOProgramuTest)
#include "frm_o_programu_test.moc"
