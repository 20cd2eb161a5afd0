// Decodes the window's pictures when the program is built and writes their
// pixels as a C++ source, so that the program shows them without an image
// plugin: `decode_pictures <output.cpp> <folder> <resource>...`. Each picture
// is decoded by the same Qt image reader that loaded the file before, and its
// image is written as that reader gives it (format, colours, rows), so it
// becomes the same pixmap.

#include <QColorSpace>
#include <QCoreApplication>
#include <QImage>
#include <QImageReader>
#include <QString>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace {

bool Fail(const std::string& message) {
  std::fprintf(stderr, "decode_pictures: %s\n", message.c_str());
  return false;
}

// One picture's arrays, and its entry in the table.
bool WritePicture(const QString& folder, const std::string& resource, int index,
                  std::ostringstream& arrays, std::ostringstream& entries) {
  QImageReader reader(folder + QLatin1Char('/') + QString::fromStdString(resource));
  QImage image = reader.read();
  if (image.isNull()) {
    return Fail(resource + ": " + reader.errorString().toStdString());
  }
  if (reader.jumpToNextImage() && !reader.read().isNull()) {
    return Fail(resource + ": holds more than one image");
  }
  if (image.colorSpace().isValid() || image.devicePixelRatio() != 1.0) {
    return Fail(resource + ": has a colour space or a pixel ratio, which the table does not keep");
  }
  const auto bytes = static_cast<std::size_t>(image.sizeInBytes());
  arrays << "alignas(16) const unsigned char kBits" << index << "[] = {";
  const uchar* bits = image.constBits();
  for (std::size_t i = 0; i < bytes; ++i) {
    arrays << (i % 24 == 0 ? "\n    " : " ") << static_cast<unsigned>(bits[i]) << ',';
  }
  arrays << "};\n";
  const QList<QRgb> colours = image.colorTable();
  if (!colours.isEmpty()) {
    arrays << "const QRgb kColours" << index << "[] = {";
    for (qsizetype i = 0; i < colours.size(); ++i) {
      arrays << (i % 6 == 0 ? "\n    " : " ") << "0x" << std::hex << colours[i] << std::dec << "u,";
    }
    arrays << "};\n";
  }
  entries << "    {\":/" << resource << "\", " << image.width() << ", " << image.height() << ", "
          << image.bytesPerLine() << ", static_cast<QImage::Format>(" << image.format() << "), "
          << (colours.isEmpty() ? std::string("nullptr") : "kColours" + std::to_string(index))
          << ", " << colours.size() << ", kBits" << index << "},\n";
  return true;
}

}  // namespace

int main(int argc, char* argv[]) {
  QCoreApplication application(argc, argv);
  if (argc < 4) {
    std::fputs("usage: decode_pictures <output.cpp> <folder> <resource>...\n", stderr);
    return 2;
  }
  const QString folder = QString::fromLocal8Bit(argv[2]);
  std::ostringstream arrays;
  std::ostringstream entries;
  for (int i = 3; i < argc; ++i) {
    if (!WritePicture(folder, argv[i], i - 3, arrays, entries)) {
      return 1;
    }
  }
  std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
  out << "// Written by resources/decode_pictures.cpp when the program was built.\n"
         "#include \"resources/decoded_pictures.h\"\n\n"
         "namespace resources {\n\nnamespace {\n\n"
      << arrays.str() << "\nconst DecodedPicture kTable[] = {\n"
      << entries.str()
      << "};\n\n}  // namespace\n\n"
         "const std::span<const DecodedPicture> kDecodedPictures(kTable);\n\n"
         "}  // namespace resources\n";
  out.close();
  if (!out) {
    std::fprintf(stderr, "decode_pictures: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
