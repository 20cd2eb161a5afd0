#include <QFile>
#include <QFontInfo>
#include <QScrollBar>
#include <QTest>

#include "tests/ui/window_controls.h"
#include "textview/text_view.h"
#include "ui/frm_morse.h"

namespace {

// The font files the process has opened: FreeType maps each face's file.
QByteArrayList MappedFontFiles() {
  QFile maps(QStringLiteral("/proc/self/maps"));
  QByteArrayList files;
  if (!maps.open(QIODevice::ReadOnly)) {
    return files;
  }
  for (const QByteArray& line : maps.readAll().split('\n')) {
    const auto path = line.indexOf('/');
    if (path >= 0 && line.indexOf("/fonts/") >= 0 && !files.contains(line.mid(path))) {
      files.append(line.mid(path));
    }
  }
  return files;
}

}  // namespace

class FirstFrameFacesTest : public QObject {
  Q_OBJECT

 private slots:
  // The output box is empty and the input box has the focus: its face is
  // loaded only after the first frame. Here a face no other control shows,
  // so that its file, mapped when the face is loaded, tells.
  void firstFrame_leavesTheOutputBoxFaceUnloaded() {
    ui::FrmMorse window;
    auto* output = ControlNamed<textview::TextView>(window, QStringLiteral("txtVystup"));
    QFont face(QStringLiteral("DejaVu Sans Mono"));
    face.setPixelSize(12);
    output->setFont(face);
    window.show();
    window.grab();  // every control painted, as in the first frame
    const QByteArrayList painted = MappedFontFiles();
    QVERIFY(!painted.isEmpty());
    const bool loadedAfter =
        QTest::qWaitFor([&] { return MappedFontFiles().size() > painted.size(); }, 2000);
    if (!loadedAfter && QFontInfo(face).family() != face.family()) {
      QSKIP("no DejaVu Sans Mono on this machine");
    }
    QVERIFY(loadedAfter);
    // Its bar as the measured face sets it: one line, nothing to scroll.
    QCOMPARE(output->verticalScrollBar()->maximum(), 0);
    QCOMPARE(output->verticalScrollBar()->pageStep(), 1);
  }
};

QTEST_MAIN(FirstFrameFacesTest)
#include "first_frame_faces_test.moc"
