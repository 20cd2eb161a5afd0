/*
 * Checks the conversion of line breaks between a box's raw text and the engine's text, each way on
 * plain strings. Towards the engine both U+2029 and U+2028 become CR LF; towards the box each CR
 * LF pair becomes one LF. Everything else has to come through unchanged.
 */
#include "ui/box_text.h"

#include <QTest>

class BoxTextTest : public QObject {
  Q_OBJECT

 private slots:
  void engineText_hasEveryBoxLineBreakAsCrLf_data() {
    QTest::addColumn<QString>("raw");
    QTest::addColumn<QString>("engine");
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("paragraph break") << QStringLiteral("a\u2029b") << QStringLiteral("a\r\nb");
    QTest::newRow("line break in a paragraph")
        << QStringLiteral("a\u2028b") << QStringLiteral("a\r\nb");
    QTest::newRow("breaks at both ends and in a row")
        << QStringLiteral("\u2029\u2028x\u2029\u2029") << QStringLiteral("\r\n\r\nx\r\n\r\n");
    QTest::newRow("every other character kept")
        << QStringLiteral("a\u00A0b\tč\u0001\u200B#") << QStringLiteral("a\u00A0b\tč\u0001\u200B#");
  }
  void engineText_hasEveryBoxLineBreakAsCrLf() {
    QFETCH(QString, raw);
    QFETCH(QString, engine);
    QCOMPARE(QString::fromStdU16String(dorvexa::EngineTextFromBox(raw)), engine);
  }

  void boxText_hasEveryCrLfAsALineBreak_data() {
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("box");
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("pairs") << QStringLiteral("\r\na\r\n\r\nb\r\n") << QStringLiteral("\na\n\nb\n");
    // Only a CR directly followed by an LF is a pair, so none of these four characters is touched.
    QTest::newRow("a lone CR or LF is left alone")
        << QStringLiteral("\ra\n\n\r") << QStringLiteral("\ra\n\n\r");
    // The first CR stays and the pair after it becomes LF. The result looks like a pair again but
    // must not be converted a second time.
    QTest::newRow("CR CR LF") << QStringLiteral("\r\r\n") << QStringLiteral("\r\n");
    QTest::newRow("Morse") << QStringLiteral(".-/-.../") << QStringLiteral(".-/-.../");
  }
  void boxText_hasEveryCrLfAsALineBreak() {
    QFETCH(QString, engine);
    QFETCH(QString, box);
    QCOMPARE(dorvexa::BoxTextFromEngine(engine.toStdU16String()), box);
  }
};

QTEST_MAIN(BoxTextTest)
#include "box_text_test.moc"
