/*
 * Checks that the pictures listed in resources::kDecodedPictures equal what Qt reads from the
 * resources of the same names, and that a window can be shown without an image plugin being
 * loaded. The plugin check looks at the memory map of the process, where a library loaded earlier
 * still shows. It therefore has to stay the first slot: Qt Test runs slots in the order of their
 * declaration, and the later ones read the resource files through Qt.
 */
#include "resources/decoded_pictures.h"

#include <QFile>
#include <QImageReader>
#include <QPixmap>
#include <QTest>
#include <cstring>

#include "ui/frm_morse.h"
#include "ui/window_layout.h"

namespace {

QString ToQString(std::string_view text) {
  return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// A plugin is a shared library, so once loaded it appears in the map under its imageformats
// directory. A map that can't be opened gives false as well.
bool ImagePluginLoaded() {
  QFile maps(QStringLiteral("/proc/self/maps"));
  return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("/imageformats/");
}

// The same image, byte for byte: format, size, colours and every row.
void CompareImages(const QImage& actual, const QImage& expected) {
  QCOMPARE(actual.format(), expected.format());
  QCOMPARE(actual.size(), expected.size());
  QCOMPARE(actual.colorTable(), expected.colorTable());
  // Taken once format and size are known to be equal, because memcmp reads this many bytes from
  // both rows. It includes the padding at a row's end.
  const auto rowBytes = static_cast<std::size_t>(expected.bytesPerLine());
  for (int y = 0; y < expected.height(); ++y) {
    QVERIFY2(std::memcmp(actual.constScanLine(y), expected.constScanLine(y), rowBytes) == 0,
             qPrintable(QStringLiteral("row %1 differs").arg(y)));
  }
}

}  // namespace

class DecodedPicturesTest : public QObject {
  Q_OBJECT

 private slots:
  // First: the comparisons after it load the plugins themselves.
  void shownWindowLoadsNoImagePlugin() {
    QVERIFY(!ImagePluginLoaded());
    ui::FrmMorse window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.grab();
    QVERIFY(!window.windowIcon().isNull());
    QVERIFY(!ImagePluginLoaded());
  }

  void everyPictureOfTheWindowIsDecoded() {
    for (const auto& row : ui::WindowControls()) {
      if (row.kind == ui::ControlKind::kPicture) {
        QVERIFY2(!resources::DecodedImage(ToQString(row.picture)).isNull(), row.name.data());
      }
    }
    QVERIFY(!resources::DecodedImage(u":/AppIcon.ico").isNull());
    // A null image is the answer for a name without a decoded picture.
    QVERIFY(resources::DecodedImage(u":/imgInfo.jpg").isNull());
  }

  void decodedPictures_areTheirFilesPixels_data() {
    QTest::addColumn<QString>("resource");
    for (const auto& picture : resources::kDecodedPictures) {
      QTest::newRow(picture.resource.data()) << ToQString(picture.resource);
    }
  }
  void decodedPictures_areTheirFilesPixels() {
    QFETCH(QString, resource);
    QImageReader reader(resource);
    const QImage source = reader.read();
    QVERIFY2(!source.isNull(), qPrintable(reader.errorString()));
    const QImage decoded = resources::DecodedImage(resource);
    CompareImages(decoded, source);
    CompareImages(resources::SkinPixmap(resource).toImage(), QPixmap(resource).toImage());
    const QIcon icon = resources::SkinIcon(resource);
    // Built from the path, this icon goes through Qt's own file loading and serves as the
    // reference.
    const QIcon fromFile(resource);
    QCOMPARE(icon.availableSizes(), fromFile.availableSizes());
    CompareImages(icon.pixmap(source.size()).toImage(), fromFile.pixmap(source.size()).toImage());
  }
};

QTEST_MAIN(DecodedPicturesTest)
#include "decoded_pictures_test.moc"
