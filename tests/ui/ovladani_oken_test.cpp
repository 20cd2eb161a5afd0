#include "ui/ovladani_oken.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>

namespace {

// A frameless window with a handle strip; a press on either starts a move,
// and every pointer move that reaches them is counted.
class Movable : public QWidget {
 public:
  class Strip : public QWidget {
   public:
    explicit Strip(Movable& window) : QWidget(&window), window_(window) {
      setGeometry(8, 8, 210, 14);
      setMouseTracking(true);
    }

   protected:
    void mousePressEvent(QMouseEvent* event) override {
      ui::OvladaniOken::StartWindowMove(window_, *event);
    }
    void mouseMoveEvent(QMouseEvent*) override { ++window_.movesSeen; }

   private:
    Movable& window_;
  };

  Movable() : QWidget(nullptr, Qt::FramelessWindowHint), strip(new Strip(*this)) {
    resize(545, 473);
    setMouseTracking(true);
  }

  Strip* strip;
  int movesSeen = 0;

 protected:
  void mousePressEvent(QMouseEvent* event) override {
    ui::OvladaniOken::StartWindowMove(*this, *event);
  }
  void mouseMoveEvent(QMouseEvent*) override { ++movesSeen; }
};

// Sends the pointer to a point of the screen, whatever the window's position.
void MoveTo(QWidget& target, QPoint global) {
  QTest::mouseMove(&target, target.mapFromGlobal(global));
}

}  // namespace

class OvladaniOkenTest : public QObject {
  Q_OBJECT

 private slots:
  void followsPointerUntilRelease_data();
  void followsPointerUntilRelease();
  void moveWithoutTheButtonEndsIt();
};

void OvladaniOkenTest::followsPointerUntilRelease_data() {
  QTest::addColumn<bool>("onStrip");
  QTest::addColumn<Qt::MouseButton>("button");
  QTest::addColumn<Qt::KeyboardModifiers>("modifiers");

  // Offscreen the window manager's move is never available, so the left
  // button takes our own move as well.
  QTest::newRow("title strip, left") << true << Qt::LeftButton << Qt::KeyboardModifiers{};
  QTest::newRow("title strip, right") << true << Qt::RightButton << Qt::KeyboardModifiers{};
  QTest::newRow("background, middle") << false << Qt::MiddleButton << Qt::KeyboardModifiers{};
  QTest::newRow("background, right with Shift")
      << false << Qt::RightButton << Qt::KeyboardModifiers{Qt::ShiftModifier};
}

void OvladaniOkenTest::followsPointerUntilRelease() {
  QFETCH(bool, onStrip);
  QFETCH(Qt::MouseButton, button);
  QFETCH(Qt::KeyboardModifiers, modifiers);
  Movable window;
  window.move(100, 80);
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  QWidget& target = onStrip ? *static_cast<QWidget*>(window.strip) : window;
  const QPoint pressLocal = onStrip ? QPoint(50, 7) : QPoint(300, 250);
  const QPoint start = target.mapToGlobal(pressLocal);
  MoveTo(target, start);
  window.movesSeen = 0;

  QTest::mousePress(&target, button, modifiers, pressLocal);
  MoveTo(target, start + QPoint(30, 20));
  QCOMPARE(window.pos(), QPoint(130, 100));
  MoveTo(target, start + QPoint(-150, -120));
  QCOMPARE(window.pos(), QPoint(-50, -40));
  // The drag belongs to the move: the window's own handlers see none of it.
  QCOMPARE(window.movesSeen, 0);

  QTest::mouseRelease(&target, button, modifiers, target.mapFromGlobal(start + QPoint(-150, -120)));
  MoveTo(target, start + QPoint(10, 10));
  QCOMPARE(window.pos(), QPoint(-50, -40));
  QVERIFY(window.movesSeen > 0);
}

void OvladaniOkenTest::moveWithoutTheButtonEndsIt() {
  Movable window;
  window.move(100, 80);
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  const QPoint start = window.mapToGlobal(QPoint(300, 250));
  MoveTo(window, start);

  QTest::mousePress(&window, Qt::RightButton, {}, QPoint(300, 250));
  MoveTo(window, start + QPoint(5, 5));
  QCOMPARE(window.pos(), QPoint(105, 85));
  // The release went to someone else: a move arrives with no button held.
  QMouseEvent stray(QEvent::MouseMove, QPointF(window.mapFromGlobal(start + QPoint(40, 40))),
                    QPointF(start + QPoint(40, 40)), Qt::NoButton, Qt::NoButton, {});
  QApplication::sendEvent(&window, &stray);
  MoveTo(window, start + QPoint(60, 60));
  QCOMPARE(window.pos(), QPoint(105, 85));
}

QTEST_MAIN(OvladaniOkenTest)
#include "ovladani_oken_test.moc"
