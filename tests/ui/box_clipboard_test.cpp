// Paste, copy and cut between the boxes and the clipboard.

#include <QClipboard>
#include <QImage>
#include <QKeySequence>
#include <QMimeData>
#include <QTest>
#include <memory>

#include "tests/ui/window_controls.h"
#include "textview/text_view.h"
#include "ui/frm_morse.h"

namespace {

// Sends the first key combination of the platform's first binding for the command, Ctrl+V for
// Paste on many desktops, so the box's own key handling is tested.
void SendShortcut(QWidget* box, QKeySequence::StandardKey command) {
  const QKeyCombination keys = QKeySequence(command)[0];
  QTest::keyClick(box, keys.key(), keys.keyboardModifiers());
}

}  // namespace

class BoxClipboardTest : public QObject {
  Q_OBJECT

  std::unique_ptr<ui::FrmMorse> window_;
  // Both boxes belong to the window; the pointers are valid only from init until cleanup destroys
  // it.
  textview::TextView* input_ = nullptr;
  textview::TextView* output_ = nullptr;

 private slots:
  void init() {
    window_ = std::make_unique<ui::FrmMorse>();
    input_ = ControlNamed<textview::TextView>(*window_, "txtVstup");
    output_ = ControlNamed<textview::TextView>(*window_, "txtVystup");
    // The clipboard outlives the window, so without this a test could paste what an earlier one
    // left.
    QGuiApplication::clipboard()->clear();
  }
  void cleanup() { window_.reset(); }

  // A clipboard that nothing owns under X gives data without a single format.
  void pasteOfNothing_keepsTheBoxAsItIs_data() {
    QTest::addColumn<QString>("held");
    // This value matches neither branch of the test, so the clipboard stays as init cleared it.
    QTest::newRow("no data") << QString();
    QTest::newRow("data without a format") << QStringLiteral("none");
    QTest::newRow("a picture only") << QStringLiteral("picture");
  }
  void pasteOfNothing_keepsTheBoxAsItIs() {
    QFETCH(QString, held);
    if (held == u"none") {
      QGuiApplication::clipboard()->setMimeData(new QMimeData);
    } else if (held == u"picture") {
      QGuiApplication::clipboard()->setImage(QImage(2, 2, QImage::Format_RGB32));
    }
    for (textview::TextView* box : {input_, output_}) {
      box->setPlainText(QStringLiteral("ab"));
      // With everything selected, a paste that put in an empty text would wipe out "ab". The
      // shortcut and the direct call must both leave text and selection alone.
      box->selectAll();
      SendShortcut(box, QKeySequence::Paste);
      box->paste();
      QCOMPARE(box->toPlainText(), QStringLiteral("ab"));
      QVERIFY(box->hasSelection());
    }
  }

  // Another program may offer its text as Markdown first, as well as plain.
  void paste_takesThePlainText() {
    // Read as Markdown, the leading "- " would be a list mark and the asterisks emphasis, so a box
    // that took that format would lose characters.
    const QString morse = QStringLiteral("- .-/\n**--**/\n");
    auto* offered = new QMimeData;
    offered->setData(QStringLiteral("text/markdown"), morse.toUtf8());
    offered->setText(morse);
    QGuiApplication::clipboard()->setMimeData(offered);
    for (textview::TextView* box : {input_, output_}) {
      box->paste();
      QCOMPARE(box->toPlainText(), morse);
    }
  }

  void copy_takesTheTextAsItStands_data() {
    QTest::addColumn<QString>("raw");
    QTest::addColumn<QString>("copied");
    QTest::newRow("no-break spaces")
        << QStringLiteral("a\u00A0b\u00A0\u00A0c") << QStringLiteral("a\u00A0b\u00A0\u00A0c");
    QTest::newRow("paragraph and line breaks")
        << QStringLiteral("a\u2029b\u2028c\u2029") << QStringLiteral("a\nb\nc\n");
    QTest::newRow("tab, Czech and a zero-width space")
        << QStringLiteral("\tč\u200B.-/") << QStringLiteral("\tč\u200B.-/");
  }
  void copy_takesTheTextAsItStands() {
    QFETCH(QString, raw);
    QFETCH(QString, copied);
    input_->setPlainText(raw);
    // Makes sure the box holds the separators unchanged before the copy is judged.
    QCOMPARE(input_->toRawText(), raw);

    input_->selectAll();
    SendShortcut(input_, QKeySequence::Copy);
    QCOMPARE(QGuiApplication::clipboard()->text(), copied);
    // Pasted back, the text is the one the box held.
    output_->paste();
    // Both kinds of break are copied as "\n", and a pasted "\n" starts a paragraph, so a line
    // break comes back as U+2029. The replacement works on a copy because raw is const in spirit
    // for the rows' data.
    QCOMPARE(output_->toRawText(), QString(raw).replace(u'\u2028', u'\u2029'));

    // Relies on the selection made before the copy, which pasting into the other box leaves in
    // place.
    SendShortcut(input_, QKeySequence::Cut);
    QCOMPARE(input_->toPlainText(), QString());
    QCOMPARE(QGuiApplication::clipboard()->text(), copied);
  }

  void copy_ofPartOfALine_takesOnlyTheSelection() {
    input_->setPlainText(QStringLiteral("x\u00A0y\nz"));
    // The arguments are two positions, not a start and a length: 1 to 4 covers the no-break space,
    // "y" and the line end, and stops before "z".
    input_->setSelection(1, 4);
    input_->copy();
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("\u00A0y\n"));
  }
};

QTEST_MAIN(BoxClipboardTest)
#include "box_clipboard_test.moc"
