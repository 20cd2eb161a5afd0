#include <QLabel>
#include <QProcess>
#include <QTest>
#include <memory>

#include "tests/ui/window_controls.h"
#include "textview/text_view.h"
#include "ui/frm_morse.h"

// dorvexa-cli must write byte for byte what the window's output box shows for
// the same text, line breaks as line feeds: the same texts go to the
// offscreen window and, as UTF-8, to the command.
class CliAgreementTest : public QObject {
  Q_OBJECT

 private:
  // The output box's text after a translation of `text` in the window.
  QByteArray InWindow(const QString& text, bool decode) {
    ui::FrmMorse window;
    if (decode) {
      QTest::mouseClick(ControlNamed<QLabel>(window, "lblSmerDekodovani"), Qt::LeftButton);
    }
    ControlNamed<textview::TextView>(window, "txtVstup")->setPlainText(text);
    QTest::mouseClick(ControlNamed(window, "imgEnter"), Qt::LeftButton);
    return ControlNamed<textview::TextView>(window, "txtVystup")->toPlainText().toUtf8();
  }

  QByteArray OnTheCommandLine(const QString& text, bool decode) {
    QProcess cli;
    cli.start(QStringLiteral(DORVEXA_CLI), {decode ? "decode" : "encode"});
    cli.write(text.toUtf8());
    cli.closeWriteChannel();
    if (!cli.waitForFinished(60000)) {
      qWarning("dorvexa-cli did not finish");
    }
    return cli.readAllStandardOutput();
  }

  // Enough lines of prose to fill several of the command's input blocks.
  static QString LongProse() {
    QString prose;
    for (int i = 0; i < 4000; ++i) {
      prose += QStringLiteral(
                   "P\u0159\u00EDli\u0161 \u017Elu\u0165ou\u010Dk\u00FD k\u016F\u0148 "
                   "\u00FAp\u011Bl \u010F\u00E1belsk\u00E9 \u00F3dy, chata %1.\r\n")
                   .arg(i);
    }
    return prose;
  }

 private slots:
  void sameTextSameOutput_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("decode");
    QTest::newRow("Czech prose")
        << QStringLiteral(
               "Ve\u010Der \u0161el dom\u016F, cht\u011Bl ticho.\nKo\u010Dka: 3 my\u0161i!")
        << false;
    QTest::newRow("digraphs") << QStringLiteral("chata Chata CHATA cch c") << false;
    QTest::newRow("both line breaks") << QStringLiteral("a\r\nb\nc\n\n") << false;
    QTest::newRow("stop at a character without code")
        << QStringLiteral("Ahoj\nsv\u011Bte \u0142 ch") << false;
    QTest::newRow("stop at a no-break space") << QStringLiteral("a\u00A0b") << false;
    QTest::newRow("long prose") << LongProse() << false;
    QTest::newRow("Morse") << QStringLiteral(".-/..../---/.---/\n----/.-/-/.-/") << true;
    QTest::newRow("line break inside a code") << QStringLiteral(".-\r\n/-\n.-/") << true;
    QTest::newRow("unknown and unclosed codes") << QStringLiteral("......./.-/-...") << true;
    QTest::newRow("stop in Morse") << QStringLiteral(".-/\n-.../ -.-./") << true;
  }
  void sameTextSameOutput() {
    QFETCH(QString, text);
    QFETCH(bool, decode);
    const QByteArray window = InWindow(text, decode);
    QVERIFY(!window.isEmpty());
    QCOMPARE(OnTheCommandLine(text, decode), window);
  }

  // The window's Morse of the long prose, decoded by both.
  void longMorseSameOutput() {
    const QString morseText = QString::fromUtf8(InWindow(LongProse(), false));
    QCOMPARE(OnTheCommandLine(morseText, true), InWindow(morseText, true));
  }
};

QTEST_MAIN(CliAgreementTest)
#include "cli_agreement_test.moc"
