/*
 * Checks the position that centres a window on a screen, first as plain arithmetic with fractions
 * kept, then on a real widget, whose position is in whole pixels. The second part depends on
 * `main`, which gives the offscreen platform a 1024 x 768 screen before the application object
 * exists.
 */
#include "ui/centring.h"

#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

class CentringTest : public QObject {
  Q_OBJECT

 private slots:
  void arithmetic_data();
  void arithmetic();
  void placesWindowOnPrimaryScreen_data();
  void placesWindowOnPrimaryScreen();
};

void CentringTest::arithmetic_data() {
  QTest::addColumn<QSizeF>("window");
  QTest::addColumn<QSizeF>("screen");
  QTest::addColumn<QPointF>("expected");

  const QSizeF mainWindow{545, 473};
  const QSizeF aboutWindow{274, 170};
  // Half the space left over on each axis: (1024 - 545) / 2 = 239.5 and (768 - 473) / 2 = 147.5.
  QTest::newRow("main window, 1024 x 768")
      << mainWindow << QSizeF(1024, 768) << QPointF(239.5, 147.5);
  QTest::newRow("About window, 1024 x 768")
      << aboutWindow << QSizeF(1024, 768) << QPointF(375, 299);
  QTest::newRow("About window, 800 x 600") << aboutWindow << QSizeF(800, 600) << QPointF(263, 215);
  QTest::newRow("main window, 1920 x 1080")
      << mainWindow << QSizeF(1920, 1080) << QPointF(687.5, 303.5);
  // The result is not clamped to the screen: (480 - 545) / 2 = -32.5 puts the left edge outside
  // it.
  QTest::newRow("screen smaller than the main window")
      << mainWindow << QSizeF(480, 360) << QPointF(-32.5, -56.5);
  QTest::newRow("screen exactly the window") << aboutWindow << aboutWindow << QPointF(0, 0);
}

void CentringTest::arithmetic() {
  QFETCH(QSizeF, window);
  QFETCH(QSizeF, screen);
  QFETCH(QPointF, expected);
  const QPointF got = ui::CentredPosition(window, screen);
  // Exact: every figure here is representable in single precision.
  QCOMPARE(got.x(), expected.x());
  QCOMPARE(got.y(), expected.y());
}

void CentringTest::placesWindowOnPrimaryScreen_data() {
  QTest::addColumn<QSize>("window");
  QTest::addColumn<QPoint>("expected");

  // On the 1024 x 768 screen that main() sets up; halves round away from zero.
  QTest::newRow("About window") << QSize(274, 170) << QPoint(375, 299);
  QTest::newRow("main window, 239.5 and 147.5") << QSize(545, 473) << QPoint(240, 148);
  // Negative halves tell the rounding rules apart: (1024 - 2001) / 2 = -488.5 becomes -489, where
  // rounding half up would give -488.
  QTest::newRow("larger than the screen, -488.5 and -416.5")
      << QSize(2001, 1601) << QPoint(-489, -417);
}

void CentringTest::placesWindowOnPrimaryScreen() {
  QFETCH(QSize, window);
  QFETCH(QPoint, expected);
  // Fails here, with a clear cause, if the screen set up in `main` did not take effect.
  QCOMPARE(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, 1024, 768));
  QWidget widget(nullptr, Qt::FramelessWindowHint);
  // The size must be set first, because the position is worked out from it.
  widget.resize(window);

  ui::CentreOnScreen(widget);

  QCOMPARE(widget.pos(), expected);
}

int main(int argc, char** argv) {
  // The offscreen platform's own screen is 800 x 800; give it a common size.
  QTemporaryDir dir;
  QFile config(dir.filePath(QStringLiteral("screens.json")));
  if (!config.open(QIODevice::WriteOnly) ||
      config.write(R"({"screens": [{"name": "primary", "x": 0, "y": 0, "width": 1024,)"
                   R"( "height": 768, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})") < 0) {
    return 1;
  }
  // Closing writes out the buffered data, so the platform plugin finds the complete file.
  config.close();
  // Must come before the application object, whose constructor picks the platform and reads this
  // variable.
  qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.fileName().toLocal8Bit());
  QApplication app(argc, argv);
  CentringTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "centring_test.moc"
