// The boxes' wrap policy: at words while every run without a break fits a
// line, anywhere once a longer one is there, whatever the box's face.

#include <QClipboard>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QLabel>
#include <QTest>
#include <QTextCursor>
#include <algorithm>
#include <array>
#include <memory>
#include <random>

#include "textview/text_view.h"
#include "tests/ui/window_controls.h"
#include "ui/frm_morse.h"
#include "ui/long_runs.h"

using dorvexa::LongRuns;

namespace {

// Ends in a space, so repeated copies, or text put after it, start a new word.
const QString kCzech =
    QStringLiteral("Příliš žluťoučký kůň úpěl ďábelské ódy, když šel večer domů. ");
// 192 characters without a space or a line break, which makes one single run.
const QString kMorseLine = QStringLiteral(".--./.-./../.-../../.../").repeated(8);

// The runs a whole scan of the text finds, measured as the tracker measures.
std::vector<LongRuns::Run> LongRunsOf(const QString& text, const std::array<QFont, 2>& faces,
                                      qreal lineWidth) {
  std::vector<LongRuns::Run> runs;
  int start = 0;
  std::array<qreal, 2> width{};
  for (int position = 0; position <= text.size(); ++position) {
    // The end of the text closes the last run like a break does. It is tested first, so
    // text[position] isn't read past the end.
    if (position == text.size() || LongRuns::IsBreak(text[position])) {
      // Bit 0 stands for the first face and bit 1 for the second, so a run too wide in both gives
      // 3. A run exactly as wide as the line still fits.
      const auto wideIn = static_cast<std::uint8_t>((width[0] > lineWidth ? 1 : 0) |
                                                    (width[1] > lineWidth ? 2 : 0));
      if (wideIn != 0) {
        runs.push_back({start, position, wideIn});
      }
      // The break belongs to no run. Two breaks in a row leave an empty run of width 0, which
      // isn't recorded.
      start = position + 1;
      width = {};
    } else {
      for (std::size_t face = 0; face < 2; ++face) {
        const QFontMetricsF metrics(faces[face]);
        // Characters are measured one by one and added up, without kerning. Half of a surrogate
        // pair is no character to measure, so each half counts as an average width.
        width[face] += text[position].isSurrogate() ? metrics.averageCharWidth()
                                                    : metrics.horizontalAdvance(text[position]);
      }
    }
  }
  return runs;
}

QString Describe(const std::vector<LongRuns::Run>& runs) {
  QString text;
  for (const auto& run : runs) {
    text += QStringLiteral("[%1, %2) in %3 ").arg(run.start).arg(run.end).arg(run.wideIn);
  }
  return text;
}

// Whether the box broke a line of its first paragraph inside a word.
bool BreaksInsideAWord(const dorvexa::TextView& box) {
  const QString text = box.toRawText();
  // The last line is left out, since no wrap follows it.
  for (qsizetype line = 0; line + 1 < box.lineCount(); ++line) {
    const auto [start, end] = box.lineRange(line);
    // The line ends with the paragraph and not by wrapping, so the search stops here.
    if (end == text.size() || text[end] == QChar::ParagraphSeparator) {
      break;
    }
    // A line wrapped between words keeps the space at its end. Any other last character means a
    // break inside a word, and a no-break space counts as part of the word.
    if (text[end - 1] != u' ') {
      return true;
    }
  }
  return false;
}

}  // namespace

class BoxWrapTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    window_ = std::make_unique<dorvexa::FrmMorse>();
    input_ = ControlNamed<dorvexa::TextView>(*window_, "txtVstup");
    output_ = ControlNamed<dorvexa::TextView>(*window_, "txtVystup");
    // The wrap depends on the width of the boxes, so the window is shown to have them laid out.
    window_->show();
  }
  void cleanup() { window_.reset(); }

  void eachBox_wrapsByWhatItHolds_notByItsFace_data() {
    QTest::addColumn<bool>("switched");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("anywhere");
    QTest::newRow("Czech in the Morse face") << true << "txtVstup" << kCzech.repeated(3) << false;
    QTest::newRow("Czech in the output box's Morse face")
        << false << "txtVystup" << kCzech.repeated(3) << false;
    QTest::newRow("Morse in the plain face") << false << "txtVstup" << kMorseLine << true;
    QTest::newRow("Morse in the Morse face") << true << "txtVstup" << kMorseLine << true;
    // Eight characters fit on a line, so even pure Morse leaves the wrap at words.
    QTest::newRow("Morse shorter than a line") << true << "txtVstup"
                                               << ".-/-.../" << false;
    // One run too long, here the 60 letters, is enough to switch the whole box, the prose around
    // it included.
    QTest::newRow("one word longer than a line in prose")
        << false << "txtVstup" << kCzech + QString(60, u'x') + kCzech << true;
    QTest::newRow("no-break spaces join the words")
        << false << "txtVstup" << QStringLiteral("slovo\u00A0").repeated(20) << true;
  }
  void eachBox_wrapsByWhatItHolds_notByItsFace() {
    QFETCH(bool, switched);
    QFETCH(QString, box);
    QFETCH(QString, text);
    QFETCH(bool, anywhere);
    if (switched) {
      // A click on the direction label switches the conversion, and the input box gets the Morse
      // face with it.
      QTest::mouseClick(ControlNamed(*window_, "lblSmerDekodovani"), Qt::LeftButton);
    }
    auto* target = ControlNamed<dorvexa::TextView>(*window_, box);
    target->setPlainText(text);
    QCoreApplication::processEvents();
    QCOMPARE(target->wordWrapMode(),
             anywhere ? QTextOption::WrapAnywhere : QTextOption::WrapAtWordBoundaryOrAnywhere);
    // Text on a single line would say nothing about where lines break. Only the row with the eight
    // characters of Morse is let through.
    QVERIFY(target->lineCount() > 1 || text.size() < 20);
    QCOMPARE(BreaksInsideAWord(*target), anywhere);
  }

  void theWrap_followsEveryChange() {
    // Morse pasted into the input box and deleted again, then Czech typed:
    // the Czech wraps at words. And in the Morse face after a switch alike.
    for (const bool switched : {false, true}) {
      // The second round goes on in the same window, so it also covers a box that has been edited
      // and then switched.
      if (switched) {
        QTest::mouseClick(ControlNamed(*window_, "lblSmerDekodovani"), Qt::LeftButton);
      }
      input_->clear();
      input_->insertPlainText(kMorseLine);
      QCOMPARE(input_->wordWrapMode(), QTextOption::WrapAnywhere);
      input_->selectAll();
      input_->removeSelectedText();
      input_->insertPlainText(kCzech.repeated(3));
      QCOMPARE(input_->wordWrapMode(), QTextOption::WrapAtWordBoundaryOrAnywhere);
      QVERIFY(!BreaksInsideAWord(*input_));
      // A Morse line pasted after the Czech, and taken back with undo.
      input_->moveCursor(QTextCursor::End);
      QGuiApplication::clipboard()->setText(kMorseLine);
      input_->paste();
      QCOMPARE(input_->wordWrapMode(), QTextOption::WrapAnywhere);
      input_->undo();
      // One undo has to take back the whole paste; otherwise a rest of the Morse could keep the
      // wrap at anywhere.
      QCOMPARE(input_->toPlainText(), kCzech.repeated(3));
      QCOMPARE(input_->wordWrapMode(), QTextOption::WrapAtWordBoundaryOrAnywhere);
      // Spaces typed into a long run split it into short ones.
      const qsizetype runStart = input_->characterCount();
      input_->moveCursor(QTextCursor::End);
      input_->insertPlainText(QString(60, u'-'));
      QCOMPARE(input_->wordWrapMode(), QTextOption::WrapAnywhere);
      // From the back to the front, so a space put in doesn't move the places still to come.
      // Spaces at 50, 40, 30, 20 and 10 leave six runs of ten dashes.
      for (int at = 50; at > 0; at -= 10) {
        input_->setCaretPosition(runStart + at);
        input_->insertPlainText(QStringLiteral(" "));
      }
      QCOMPARE(input_->wordWrapMode(), QTextOption::WrapAtWordBoundaryOrAnywhere);
    }
  }

  void longRuns_matchAWholeScan_afterRandomEdits() {
    // Small edits, pastes, deletions across line breaks, undo and whole
    // replacements, each checked against a scan of the whole text.
    dorvexa::TextView box;
    LongRuns runs(box);
    QFont morse(QStringLiteral("Courier New"));
    morse.setPixelSize(12);
    QFont plain(QStringLiteral("Times New Roman"));
    plain.setPixelSize(13);
    const std::array<QFont, 2> faces{morse, plain};
    // A narrow line, so a few characters make a long run and small edits often cross the limit.
    constexpr qreal kLineWidth = 40;
    runs.Measure(faces, kLineWidth);
    // The tracker learns of an edit only through this signal, so its runs stay right only if every
    // change of the text is passed on.
    connect(&box, &dorvexa::TextView::contentsChange, this,
            [&runs](qsizetype position, qsizetype removed, qsizetype added) {
              runs.Change(position, removed, added);
            });
    // Morse signs and letters outnumber the breaks, so that runs have a chance to grow. The first
    // six characters are signs and slashes only; the typing step below relies on that.
    const QString alphabet = QStringLiteral("..--//aaž..--//aaž..-- \u00A0\n\u2028\t");
    // A fixed seed, so a failing step can be reached again with the same edits.
    std::mt19937 random(20261218);
    const auto between = [&random](int low, int high) {
      return std::uniform_int_distribution<int>(low, high)(random);
    };
    const auto randomText = [&](int length) {
      QString text;
      for (int index = 0; index < length; ++index) {
        text += alphabet[between(0, static_cast<int>(alphabet.size()) - 1)];
      }
      return text;
    };
    int withRuns = 0;
    for (int step = 0; step < 4000; ++step) {
      const int end = static_cast<int>(box.characterCount());
      const int kind = between(0, 99);
      // Out of 100 steps about 2 replace the whole text, 4 undo, 34 replace a selection and 60
      // insert at the caret.
      if (kind < 2) {
        box.setPlainText(randomText(between(0, 200)));
      } else if (kind < 6) {
        box.undo();
      } else if (kind < 40) {
        const int anchor = between(0, end);
        // The second end may lie before the anchor, so selections run in both directions, and an
        // empty one is possible too.
        box.setSelection(anchor, between(0, end));
        box.insertPlainText(randomText(between(0, 3)));
      } else {
        box.setCaretPosition(between(0, end));
        // Nine times out of ten a single sign or slash is typed, which lengthens runs; otherwise
        // up to 60 mixed characters go in, breaks among them.
        box.insertPlainText(between(0, 9) == 0 ? randomText(between(1, 60))
                                               : QString(alphabet[between(0, 5)]));
      }
      const auto expected = LongRunsOf(box.toRawText(), faces, kLineWidth);
      withRuns += expected.empty() ? 0 : 1;
      for (int face = 0; face < 2; ++face) {
        // Any() must agree with the bit of its face: a run with wideIn 2 counts for face 1 and not
        // for face 0.
        QCOMPARE(runs.Any(face), std::any_of(expected.begin(), expected.end(), [face](auto run) {
                   return (run.wideIn >> face) & 1;
                 }));
      }
      QVERIFY2(runs.Runs() == expected,
               qPrintable(QStringLiteral("step %1: %2instead of %3")
                              .arg(step)
                              .arg(Describe(runs.Runs()), Describe(expected))));
    }
    // Half the texts of the run or more hold a long run, so the edits go through them.
    QVERIFY(withRuns > 2000);
  }

 private:
  // Owns the window and with it both boxes, so the two pointers below are valid only between
  // init() and cleanup().
  std::unique_ptr<dorvexa::FrmMorse> window_;
  dorvexa::TextView* input_ = nullptr;
  dorvexa::TextView* output_ = nullptr;
};

QTEST_MAIN(BoxWrapTest)
#include "box_wrap_test.moc"
