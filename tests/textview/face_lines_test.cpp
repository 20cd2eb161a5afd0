// The two faces' lines of a box: which are held, and that each is what a box
// set up in that face from the start shows.

#include "textview/face_lines.h"

#include <QTest>

#include "tests/textview/box_faces.h"

using textview::FaceLines;
using textview::LineLayout;
using textview::TextStore;

namespace {

constexpr QTextOption::WrapMode kWrap = QTextOption::WrapAtWordBoundaryOrAnywhere;
constexpr int kWidth = 201;
constexpr int kMargin = 4;
// The longest text whose prepared face is built with it.
constexpr qint64 kAtOnce = qint64{1} << 18;

// Prose and Morse lines, `length` units of them.
std::u16string Text(TextStore::Position length) {
  const std::u16string line =
      u"Příliš žluťoučký kůň úpěl ďábelské ódy, když šel večer domů.\u2029"
      u".--. .-. .. .-.. .. ... / --.. .-.. ..- - --- ..- -.-. -.- -.-- /\u2029";
  std::u16string text;
  while (static_cast<TextStore::Position>(text.size()) < length) {
    text += line;
  }
  text.resize(static_cast<std::size_t>(length));
  return text;
}

// The lines a box set up in the face from the start has for the text.
void CompareWithFresh(FaceLines& lines, const TextStore& store, bool morse) {
  FaceLines fresh(store, Face(morse), kWrap, kWidth, kMargin);
  const LineLayout& have = lines.Layout();
  const LineLayout& want = fresh.Layout();
  QCOMPARE(have.LineCount(), want.LineCount());
  for (LineLayout::Position line = 0; line < want.LineCount(); ++line) {
    const LineLayout::Line a = have.LineAt(line);
    const LineLayout::Line b = want.LineAt(line);
    QVERIFY2(a.start == b.start && a.end == b.end, qPrintable(QString::number(line)));
  }
}

}  // namespace

class FaceLinesTest : public QObject {
  Q_OBJECT

 private slots:
  void edit_keepsThePreparedFaceUnlessItAddsALongText_data();
  void edit_keepsThePreparedFaceUnlessItAddsALongText();
};

void FaceLinesTest::edit_keepsThePreparedFaceUnlessItAddsALongText_data() {
  QTest::addColumn<qint64>("before");
  QTest::addColumn<qint64>("added");
  QTest::addColumn<bool>("kept");
  QTest::newRow("typed") << qint64{1000} << qint64{1} << true;
  QTest::newRow("as long as a text built with both") << qint64{0} << kAtOnce << true;
  QTest::newRow("pasted, longer") << qint64{0} << kAtOnce + 1 << false;
  QTest::newRow("pasted into a text") << qint64{1000} << 2 * kAtOnce << false;
}

// An edit that adds more than a text set with both faces may hold leaves
// the prepared face, as setting a text that long does, to the switch that
// asks for it: a second set of lines for a face not shown would cost a
// quarter of the text again. Either way the switch shows the edited text's
// lines.
void FaceLinesTest::edit_keepsThePreparedFaceUnlessItAddsALongText() {
  QFETCH(qint64, before);
  QFETCH(qint64, added);
  QFETCH(bool, kept);
  TextStore store;
  store.Replace(0, 0, Text(before));
  FaceLines lines(store, Face(false), kWrap, kWidth, kMargin);
  lines.Prepare(Face(true), kWrap);
  QVERIFY(lines.PreparedBuilt());

  lines.Apply(store.Replace(before / 2, 0, Text(added)));
  QCOMPARE(lines.PreparedBuilt(), kept);
  CompareWithFresh(lines, store, false);
  lines.Show(Face(true), kWrap);
  CompareWithFresh(lines, store, true);
  // The face switched from is the one held ready now.
  QVERIFY(lines.PreparedBuilt());
}

QTEST_MAIN(FaceLinesTest)
#include "face_lines_test.moc"
