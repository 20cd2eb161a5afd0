/*
 * Compares the reference chart shown in the main window with the engine's code table. ChartEntries
 * turns the labels into entries sorted by position, and the tests match these to table rows or
 * check their spacing. The table is filled once, before the first test, and each test builds its
 * own window.
 */
#include <QLabel>
#include <QRegularExpression>
#include <QTest>
#include <algorithm>

#include "engine/code_table.h"
#include "ui/frm_morse.h"

namespace {

struct Entry {
  QString name;
  QRect box;
  QString caption;
  QString text;  // the character, or "ch"
  QString code;
};

// The chart labels of a window: every label in the chart's columns.
QList<Entry> ChartEntries(const QWidget& window) {
  QList<Entry> entries;
  for (const QLabel* label : window.findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly)) {
    if (!label->objectName().startsWith(QLatin1String("lblP")) ||
        label->objectName().startsWith(QLatin1String("lblP00"))) {
      continue;
    }
    const QString caption = label->text();
    // "ch ----  " splits into "ch", its first three characters trimmed, and "----", the rest up to
    // the next space.
    entries.append({label->objectName(), label->geometry(), caption, caption.left(3).trimmed(),
                    caption.mid(3).section(u' ', 0, 0)});
  }
  // Reading order: the letters' column, then the right column top to bottom.
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    // findChildren does not order by position, so x decides first and y within a column; the row
    // comparison relies on this.
    return std::pair(a.box.x(), a.box.y()) < std::pair(b.box.x(), b.box.y());
  });
  return entries;
}

}  // namespace

class ReferenceChartTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { table_.Fill(); }

  void chart_holdsEveryRowOfTheCodeTableButTheSpace_inRowOrder() {
    ui::FrmMorse window;
    const QList<Entry> entries = ChartEntries(window);
    // Checked first because a mismatch ends the test before at() could run past the list.
    QCOMPARE(entries.size(), engine::CodeTable::kRows - 1);
    for (int row = 2; row <= engine::CodeTable::kRows; ++row) {
      // Table rows count from 1 and row 1 is left out, so row 2 pairs with entry 0 and row kRows
      // with the last.
      const Entry& entry = entries.at(row - 2);
      QCOMPARE(entry.text, QString::fromStdU16String(table_.At(1, row)));
      QCOMPARE(entry.code, QString::fromStdU16String(table_.At(2, row)));
      // Decoding the code shown gives back the entry's text.
      const auto decoded = table_.TextForCode(entry.code.toStdU16String());
      // A failed QVERIFY returns from the test, so the dereference below needs a value to be
      // present.
      QVERIFY(decoded.has_value());
      QCOMPARE(QStringView(*decoded), QStringView(entry.text));
    }
  }

  void chart_showsTheUnusualCodesAsTheTableDoes() {
    ui::FrmMorse window;
    const auto caption = [&window](const char* name) {
      return window.findChild<QLabel*>(QLatin1String(name))->text();
    };
    QVERIFY(caption("lblPtecka").endsWith(QLatin1String("  ......")));
    QVERIFY(caption("lblPvykricnik").endsWith(QLatin1String("  --..-")));
    QCOMPARE(caption("lblPch").left(9), QStringLiteral("ch ----  "));
  }

  void captions_keepTheirColumns() {
    // Codes start in column 4 and, for the letters, the words in column 10.
    ui::FrmMorse window;
    // The pattern fixes where the code starts but only asks for two or more spaces after it, so a
    // short code could still leave its word too far left.
    const QRegularExpression letterRow(QStringLiteral("^[a-z][ h] [.-]{1,4} *  \\S"));
    const QRegularExpression signRow(QStringLiteral("^\\S  [.-]{5,6}$"));
    for (const Entry& entry : ChartEntries(window)) {
      const bool letter = entry.box.x() == 224;
      QVERIFY2((letter ? letterRow : signRow).match(entry.caption).hasMatch(),
               qPrintable(entry.caption));
      if (letter) {
        // Indexes count from 0: a four-sign code fills 3 to 6, 7 and 8 stay blank, and the word
        // starts at 9.
        QCOMPARE(entry.caption.at(9).isSpace(), false);
        QCOMPARE(entry.caption.mid(7, 2), QStringLiteral("  "));
      }
    }
  }

 private:
  engine::CodeTable table_;
};

QTEST_MAIN(ReferenceChartTest)
#include "reference_chart_test.moc"
