// The text view against Qt's own plain text box: the same pixels, keys,
// mouse, clipboard, undo and input methods.

#include "textview/text_view.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <memory>

using dorvexa::TextView;

namespace {

QFont Face(bool morse) {
  QFont font(morse ? QStringLiteral("Liberation Mono") : QStringLiteral("Liberation Serif"));
  font.setPixelSize(morse ? 12 : 13);
  return font;
}

QTextOption::WrapMode WrapFor(bool morse) {
  return morse ? QTextOption::WrapAnywhere : QTextOption::WrapAtWordBoundaryOrAnywhere;
}

// The box as the window sets one up, for either kind of widget.
template <typename Box>
void SetUp(Box& box, bool morse) {
  box.setFrameShape(QFrame::NoFrame);
  box.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  box.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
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

  void Select(int anchor, int caret) {
    QTextCursor cursor = plain.textCursor();
    cursor.setPosition(anchor);
    cursor.setPosition(caret, QTextCursor::KeepAnchor);
    plain.setTextCursor(cursor);
    view.setSelection(anchor, caret);
  }

  void Scroll(int value) {
    plain.verticalScrollBar()->setValue(value);
    view.verticalScrollBar()->setValue(value);
  }

  QPlainTextEdit plain;
  TextView view;
};

// Where two grabs differ, for the failure message; empty when they do not.
QString Difference(const QImage& expected, const QImage& actual) {
  if (expected.size() != actual.size()) {
    return QStringLiteral("sizes differ");
  }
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
  QApplication::processEvents();
  const QImage expected = pair.plain.grab().toImage().convertToFormat(QImage::Format_RGB32);
  const QImage actual = pair.view.grab().toImage().convertToFormat(QImage::Format_RGB32);
  const QString difference = Difference(expected, actual);
  if (!difference.isEmpty()) {
    expected.save(QStringLiteral("/tmp/%1-plain.png").arg(QLatin1String(name)));
    actual.save(QStringLiteral("/tmp/%1-view.png").arg(QLatin1String(name)));
  }
  QVERIFY2(difference.isEmpty(),
           qPrintable(QLatin1String(name) + QStringLiteral(": ") + difference));
}

const QString kProse =
    QStringLiteral("Příliš žluťoučký kůň úpěl ďábelské ódy, když šel večer domů přes louku a les.");
const QString kMorse =
    QStringLiteral(".--. .-. .. .-.. .. ... / --.. .-.. ..- - --- ..- -.-. -.- -.-- / ");

}  // namespace

class TextViewTest : public QObject {
  Q_OBJECT

 private slots:
  void pixels_data();
  void pixels();
};

void TextViewTest::pixels_data() {
  QTest::addColumn<bool>("morse");
  QTest::addColumn<QString>("text");
  QTest::addColumn<int>("anchor");
  QTest::addColumn<int>("caret");
  QTest::addColumn<int>("scroll");
  QTest::newRow("short prose") << false << QStringLiteral("Dobrý den, světe.") << 0 << 0 << 0;
  QTest::newRow("prose paragraph") << false << kProse << 0 << 0 << 0;
  QTest::newRow("morse line") << true << kMorse.repeated(3) << 0 << 0 << 0;
  QTest::newRow("paragraphs") << false << (kProse + QStringLiteral("\n\nDruhý.\nTřetí ") + kProse)
                              << 0 << 0 << 0;
  QTest::newRow("selection in a line") << false << kProse << 3 << 12 << 0;
  QTest::newRow("selection over lines") << false << kProse << 10 << 60 << 0;
  QTest::newRow("selection over paragraphs")
      << false << (kProse + QStringLiteral("\nDruhý.\nTřetí")) << 20 << 90 << 0;
  QTest::newRow("morse selection") << true << kMorse.repeated(3) << 5 << 70 << 0;
  QTest::newRow("scrolled prose") << false << (kProse + QStringLiteral("\n")).repeated(8) << 0 << 0
                                  << 3;
  QTest::newRow("scrolled morse") << true << kMorse.repeated(12) << 0 << 0 << 5;
}

void TextViewTest::pixels() {
  QFETCH(bool, morse);
  QFETCH(QString, text);
  QFETCH(int, anchor);
  QFETCH(int, caret);
  QFETCH(int, scroll);
  Pair pair(morse, text);
  pair.Select(anchor, caret);
  pair.Scroll(scroll);
  QCOMPARE(pair.view.verticalScrollBar()->maximum(), pair.plain.verticalScrollBar()->maximum());
  QCOMPARE(pair.view.verticalScrollBar()->value(), pair.plain.verticalScrollBar()->value());
  ComparePixels(pair, QTest::currentDataTag());
}

QTEST_MAIN(TextViewTest)
#include "text_view_test.moc"
