// Writes the program's window icon as the PNG that desktop menus show, so the
// picture has one source: the icon file the window itself uses.
//
//   hicolor_icon <icon.ico> <size> <out.png>
//
// Fails unless the icon holds an image of exactly <size> x <size> pixels: the
// theme folder the PNG goes to is named for its size, and a menu would scale a
// wrong one without telling anyone.

#include <QCoreApplication>
#include <QImage>
#include <QImageReader>
#include <QTextStream>

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  QTextStream err(stderr);
  const QStringList args = app.arguments();
  bool sizeOk = false;
  const int size = args.size() == 4 ? args[2].toInt(&sizeOk) : 0;
  if (!sizeOk || size <= 0) {
    err << "usage: hicolor_icon <icon.ico> <size> <out.png>\n";
    return 2;
  }
  QImageReader reader(args[1]);
  const QImage image = reader.read();
  if (image.isNull()) {
    err << "hicolor_icon: cannot read " << args[1] << ": " << reader.errorString() << "\n";
    return 1;
  }
  if (image.width() != size || image.height() != size) {
    err << "hicolor_icon: " << args[1] << " is " << image.width() << " x " << image.height()
        << ", not " << size << " x " << size << "\n";
    return 1;
  }
  if (!image.save(args[3], "PNG")) {
    err << "hicolor_icon: cannot write " << args[3] << "\n";
    return 1;
  }
  return 0;
}
