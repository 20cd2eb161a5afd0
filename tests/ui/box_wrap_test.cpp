// The boxes' wrap: at the Unicode line breaking's opportunities, as Qt's
// "word boundary or anywhere" lays a paragraph out, and anywhere only inside
// a run wider than a line, whatever the box holds and whatever its face.

#include <QClipboard>
#include <QGuiApplication>
#include <QTest>
#include <QTextCursor>
#include <QTextLayout>
#include <memory>

#include "tests/ui/window_controls.h"
#include "textview/text_view.h"
#include "ui/frm_morse.h"

namespace {

const QString kCzech =
    QStringLiteral("Příliš žluťoučký kůň úpěl ďábelské ódy, když šel večer domů. ");
const QString kMorseLine = QStringLiteral(".--./.-./../.-../../.../").repeated(8);
// A run with no break opportunity, wider than a line: a pasted token.
const QString kToken = QStringLiteral("QWhvaiBzdsSbdGUsIHRvdG8gamUgZGxvdWjDvSDFmWV0xJt6ZWM");

// Where the box's lines differ from those Qt's own layout gives each of its
// paragraphs at the box's width, in its face; empty when they do not.
QString DifferenceFromQt(const textview::TextView& box) {
  const QString text = box.toRawText();
  const qreal width = box.viewport()->width() - 2 * textview::TextView::kMargin;
  textview::TextView::Position line = 0;
  qsizetype start = 0;
  for (const QString& paragraph : text.split(QChar::ParagraphSeparator)) {
    QTextLayout layout(paragraph, box.font());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine qt = layout.createLine(); qt.isValid(); qt = layout.createLine(), ++line) {
      qt.setLineWidth(width);
      if (box.lineRange(line).first != start + qt.textStart()) {
        return QStringLiteral("line %1 starts at %2, in Qt's layout at %3")
            .arg(line)
            .arg(box.lineRange(line).first)
            .arg(start + qt.textStart());
      }
    }
    layout.endLayout();
    start += paragraph.size() + 1;
  }
  return line == box.lineCount()
             ? QString()
             : QStringLiteral("%1 lines, Qt's layout %2").arg(box.lineCount()).arg(line);
}

}  // namespace

class BoxWrapTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    window_ = std::make_unique<ui::FrmMorse>();
    input_ = ControlNamed<textview::TextView>(*window_, "txtVstup");
    window_->show();
  }
  void cleanup() { window_.reset(); }

  void eachBox_wrapsAsQtsLayout_whateverItHolds_data() {
    QTest::addColumn<bool>("switched");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("text");
    QTest::newRow("Czech") << false << "txtVstup" << kCzech.repeated(3);
    QTest::newRow("Czech in the Morse face") << true << "txtVstup" << kCzech.repeated(3);
    QTest::newRow("Morse in the plain face") << false << "txtVstup" << kMorseLine;
    QTest::newRow("Morse in the Morse face") << true << "txtVstup" << kMorseLine;
    QTest::newRow("Morse in the output box") << false << "txtVystup" << kMorseLine;
    QTest::newRow("a long run among prose")
        << false << "txtVstup" << kCzech.repeated(2) + kToken + QLatin1Char(' ') + kCzech;
    QTest::newRow("a long run among prose in the Morse face")
        << true << "txtVstup" << kCzech + kToken + kToken + QLatin1Char(' ') + kCzech;
    QTest::newRow("an address among prose")
        << false << "txtVstup"
        << kCzech +
               QStringLiteral("https://www.example.cz/cesta/k/souboru/s-dlouhym-jmenem.html ") +
               kCzech;
    QTest::newRow("hyphenated names")
        << false << "txtVystup" << QStringLiteral("Kostelec-nad-Černými-lesy ").repeated(6);
    QTest::newRow("no-break spaces join the words")
        << false << "txtVstup" << QStringLiteral("slovo\u00A0").repeated(20);
  }
  void eachBox_wrapsAsQtsLayout_whateverItHolds() {
    QFETCH(bool, switched);
    QFETCH(QString, box);
    QFETCH(QString, text);
    if (switched) {
      QTest::mouseClick(ControlNamed(*window_, "lblSmerDekodovani"), Qt::LeftButton);
    }
    auto* target = ControlNamed<textview::TextView>(*window_, box);
    target->setPlainText(text);
    QCoreApplication::processEvents();
    QVERIFY(target->lineCount() > 1);
    const QString difference = DifferenceFromQt(*target);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
  }

  void theWrap_followsEveryChange() {
    // Morse pasted into the input box after Czech, undone, and a long run typed
    // and split by spaces: the lines stay Qt's in both faces, and so do the
    // other face's, kept ready for the switch.
    for (const bool switched : {false, true}) {
      if (switched) {
        QTest::mouseClick(ControlNamed(*window_, "lblSmerDekodovani"), Qt::LeftButton);
      }
      input_->clear();
      input_->insertPlainText(kCzech.repeated(3));
      input_->moveCursor(QTextCursor::End);
      QGuiApplication::clipboard()->setText(kMorseLine);
      input_->paste();
      QVERIFY2(DifferenceFromQt(*input_).isEmpty(), qPrintable(DifferenceFromQt(*input_)));
      input_->undo();
      QCOMPARE(input_->toPlainText(), kCzech.repeated(3));
      QVERIFY2(DifferenceFromQt(*input_).isEmpty(), qPrintable(DifferenceFromQt(*input_)));
      const qsizetype runStart = input_->characterCount();
      input_->insertPlainText(QString(60, u'-'));
      QVERIFY2(DifferenceFromQt(*input_).isEmpty(), qPrintable(DifferenceFromQt(*input_)));
      for (int at = 50; at > 0; at -= 10) {
        input_->setCaretPosition(runStart + at);
        input_->insertPlainText(QStringLiteral(" "));
      }
      QVERIFY2(DifferenceFromQt(*input_).isEmpty(), qPrintable(DifferenceFromQt(*input_)));
      QTest::mouseClick(ControlNamed(*window_, "lblSmerDekodovani"), Qt::LeftButton);
      QVERIFY2(DifferenceFromQt(*input_).isEmpty(), qPrintable(DifferenceFromQt(*input_)));
      QTest::mouseClick(ControlNamed(*window_, "lblSmerDekodovani"), Qt::LeftButton);
    }
  }

  void aSwitchBeforeTheFirstFrame_laysOutWhatWasTyped() {
    // The other faces are prepared after the window's first frame; keys typed
    // and a switch made before it find them missing, and build them then.
    auto* output = ControlNamed<textview::TextView>(*window_, "txtVystup");
    const QString typed = QStringLiteral("Prilis zlutoucky kun upel dabelske ody. ").repeated(3);
    QTest::keyClicks(input_, typed);
    QTest::mouseClick(ControlNamed(*window_, "lblSmerDekodovani"), Qt::LeftButton);
    QCOMPARE(input_->font().family(), QStringLiteral("Courier New"));
    QCOMPARE(output->font().family(), QStringLiteral("Times New Roman"));
    QVERIFY2(DifferenceFromQt(*input_).isEmpty(), qPrintable(DifferenceFromQt(*input_)));
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    QCoreApplication::processEvents();
    QTest::keyClicks(input_, kMorseLine);
    QTest::mouseClick(ControlNamed(*window_, "lblSmerDekodovani"), Qt::LeftButton);
    QCOMPARE(input_->font().family(), QStringLiteral("Times New Roman"));
    QCOMPARE(input_->toPlainText(), typed + kMorseLine);
    QVERIFY2(DifferenceFromQt(*input_).isEmpty(), qPrintable(DifferenceFromQt(*input_)));
  }

 private:
  std::unique_ptr<ui::FrmMorse> window_;
  textview::TextView* input_ = nullptr;
};

QTEST_MAIN(BoxWrapTest)
#include "box_wrap_test.moc"
