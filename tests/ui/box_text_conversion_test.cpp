/*
 * Checks the conversions between a text box's characters and the engine's text, where a line break
 * is the pair CR LF, and the test for whether a text is Morse. Fixed rows cover each conversion's
 * rules. The appending variant and the break counter are then checked against the plain conversion
 * on many generated texts, so a mistake in the plain one has to be caught by the rows.
 */
#include "ui/box_text_conversion.h"

#include <QTest>
#include <QTextDocument>
#include <random>

class BoxTextConversionTest : public QObject {
  Q_OBJECT

 private slots:
  void engineText_hasEveryBoxLineBreakAsCrLf_data() {
    QTest::addColumn<QString>("raw");
    QTest::addColumn<QString>("engine");
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("paragraph break") << QStringLiteral("a\u2029b") << QStringLiteral("a\r\nb");
    QTest::newRow("line break in a paragraph")
        << QStringLiteral("a\u2028b") << QStringLiteral("a\r\nb");
    // Each break is converted by itself and none are merged or trimmed: five units with four
    // breaks become nine.
    QTest::newRow("breaks at both ends and in a row")
        << QStringLiteral("\u2029\u2028x\u2029\u2029") << QStringLiteral("\r\n\r\nx\r\n\r\n");
    QTest::newRow("every other character kept")
        << QStringLiteral("a\u00A0b\tč\u0001\u200B#") << QStringLiteral("a\u00A0b\tč\u0001\u200B#");
  }
  void engineText_hasEveryBoxLineBreakAsCrLf() {
    QFETCH(QString, raw);
    QFETCH(QString, engine);
    QCOMPARE(QString::fromStdU16String(ui::EngineTextFromBox(raw)), engine);
  }

  void engineText_fastLoopAsThePlainOne() {
    // Each break at every place within the fast loop's four-unit words, and
    // the units that differ from a break in one bit.
    QStringList texts = {QStringLiteral("\u2029"), QStringLiteral("a\u2028\u2029bcdefgh\u2028"),
                         QStringLiteral("\u2027\u202a\u2128\u3029\u0029.-/")};
    // The fixed seed gives the same texts on every run, so a failure can be repeated.
    std::mt19937 random(11);
    const QString alphabet = QStringLiteral(".-/\u2028\u2029\u202a\u2027\u00a0");
    // And at every place of the sixteen units that the SSE2 loop tests at once.
    for (int at = 0; at < 40; ++at) {
      // U+2027 and U+202A are the neighbours of the two breaks. U+A029 and U+2128 share a break's
      // low byte, so a comparison of low bytes alone would wrongly convert them.
      for (const QChar unit : {QChar(0x2029), QChar(0x2028), QChar(0x2027), QChar(0x202a),
                               QChar(0xA029), QChar(0x2128)}) {
        // The tail varies from 0 to 18 units, so the text also ends at different distances from a
        // block's edge: `at` 16 gives 16 + 1 + 16 = 33 units, `at` 20 gives 20 + 1 + 1 = 22.
        texts << QString(at, u'.') + unit + QString(at % 19, u'-');
      }
    }
    // Each length leaves a remainder: 5 is one word of four and 1, 33 is two blocks of sixteen and
    // 1, 4101 is 256 blocks and 5.
    for (int length : {5, 33, 4101}) {
      QString text;
      for (int i = 0; i < length; ++i) {
        text += alphabet[static_cast<qsizetype>(random() % alphabet.size())];
      }
      texts << text;
    }
    for (const QString& text : texts) {
      const std::u16string plain = ui::EngineTextFromBox(text);
      // Text already in the target has to survive, as the function appends.
      std::u16string fast = u"kept";
      ui::AppendEngineText(text, fast);
      QCOMPARE(QStringView(fast), QStringView(u"kept" + plain));
      // A break is one unit in the box and two in the engine's text, so the growth in length is
      // the number of breaks: 11 units with three breaks become 14.
      QCOMPARE(ui::BoxLineBreaks(text), plain.size() - static_cast<std::size_t>(text.size()));
    }
  }

  void boxText_showsEveryCrLfAsOneLineBreak_data() {
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("shown");
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("pairs") << QStringLiteral("\r\na\r\n\r\nb\r\n")
                           << QStringLiteral("\u2029a\u2029\u2029b\u2029");
    QTest::newRow("Morse") << QStringLiteral(".-/-.../") << QStringLiteral(".-/-.../");
    QTest::newRow("no-break space") << QStringLiteral("a\u00A0b") << QStringLiteral("a\u00A0b");
  }
  void boxText_showsEveryCrLfAsOneLineBreak() {
    QFETCH(QString, engine);
    QFETCH(QString, shown);
    const std::u16string text = engine.toStdU16String();
    QTextDocument box;
    box.setPlainText(ui::BoxTextFromEngine(text));
    // The raw text keeps U+2029 and the no-break space, which `toPlainText` would turn into a
    // newline and an ordinary space.
    QCOMPARE(box.toRawText(), shown);
  }

  void isMorseText_acceptsOnlySignsSlashesAndLineBreaks_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("morse");
    // An empty text does not count as Morse, though it holds no wrong character.
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("codes and breaks") << QStringLiteral(".-/\r\n-.../\u2029//\u2028") << true;
    QTest::newRow("a space") << QStringLiteral(".- /") << false;
    // The wrong character stands last, so a scan that stopped early would miss it.
    QTest::newRow("a letter at the end") << QStringLiteral(".-/a") << false;
    QTest::newRow("a no-break space") << QStringLiteral(".-/\u00A0") << false;
  }
  void isMorseText_acceptsOnlySignsSlashesAndLineBreaks() {
    QFETCH(QString, text);
    QFETCH(bool, morse);
    QCOMPARE(ui::IsMorseText(text), morse);
  }
};

QTEST_MAIN(BoxTextConversionTest)
#include "box_text_conversion_test.moc"
