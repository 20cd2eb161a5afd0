/*
 * Checks that the fonts of the Morse window can show its captions and texts, using QFontMetrics
 * alone and never showing the window. One test pins the fixed advance that the chart's columns are
 * built on. The others build a fresh window and measure each caption against its own label, or
 * look for Czech letters that a box's font lacks.
 */
#include <QFontMetrics>
#include <QLabel>
#include <QTest>

#include "tests/ui/window_controls.h"
#include "textview/text_view.h"
#include "ui/frm_morse.h"

namespace {

const QString kCzechLetters = QStringLiteral("áčďéěíňóřšťúůýžÁČĎÉĚÍŇÓŘŠŤÚŮÝŽ");

// Returns the characters of text that the font lacks, in order and with repeats, so an empty
// result means full coverage and a failed comparison prints the culprits.
QString MissingGlyphs(const QFont& font, const QString& text) {
  const QFontMetrics metrics(font);
  QString missing;
  for (const QChar c : text) {
    if (!metrics.inFont(c)) {
      missing += c;
    }
  }
  return missing;
}

}  // namespace

class FrmMorseFontsTest : public QObject {
  Q_OBJECT

 private slots:
  void courierNew_at15px_advancesNinePixels() {
    // The chart's columns and the fit of every caption rest on this.
    QFont courier(QStringLiteral("Courier New"));
    courier.setPixelSize(15);
    const QFontMetrics metrics(courier);
    for (const QChar c : QStringLiteral(" .-ačž")) {
      QCOMPARE(metrics.horizontalAdvance(c), 9);
    }
    // The longest chart caption has 23 characters: 23 * 9 = 207.
    QCOMPARE(metrics.horizontalAdvance(QStringLiteral("ch ----  chléb nám dává")), 207);
  }

  void everyCaption_fitsItsBoxOnOneLine() {
    ui::FrmMorse window;
    const auto labels = window.findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
    // 46 chart labels and 7 others. The count keeps the loop from passing over an empty list.
    QCOMPARE(labels.size(), 53);
    for (QLabel* label : labels) {
      QStringList captions{label->text()};
      // This label's text changes with the direction, so the other wording must fit the same box
      // too.
      if (label->objectName() == QLatin1String("lblSmerDekodovani")) {
        captions << QStringLiteral("morse -> normal");
      }
      const QFontMetrics metrics(label->font());
      for (const QString& caption : captions) {
        const QString what = label->objectName() + QLatin1String(": ") + caption;
        QVERIFY2(metrics.horizontalAdvance(caption) <= label->width(), qPrintable(what));
        QVERIFY2(metrics.height() <= label->height(), qPrintable(what));
        QVERIFY2(MissingGlyphs(label->font(), caption).isEmpty(), qPrintable(what));
      }
    }
  }

  void bothBoxes_showTheCzechLetters() {
    ui::FrmMorse window;
    for (const char* name : {"txtVstup", "txtVystup"}) {
      const QFont font = ControlNamed(window, name)->font();
      QCOMPARE(MissingGlyphs(font, kCzechLetters), QString());
    }
  }
};

QTEST_MAIN(FrmMorseFontsTest)
#include "frm_morse_fonts_test.moc"
