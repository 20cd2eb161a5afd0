#pragma once

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QString>
#include <span>
#include <string_view>

namespace resources {

// A picture decoded when the program was built: its image's rows and colours
// as Qt's image reader gave them, under the resource path that holds its file.
struct DecodedPicture {
  std::string_view resource;  // ":/imgEnter.ico"
  int width;
  int height;
  qsizetype bytesPerLine;
  QImage::Format format;
  const QRgb* colours;  // for an indexed format, else null
  int colourCount;
  const uchar* bits;
};

// The window's pictures, in the order resources/CMakeLists.txt lists them.
extern const std::span<const DecodedPicture> kDecodedPictures;

// The image of a decoded picture, read-only over the program's own data; a
// null image when `resource` was not decoded at build time.
QImage DecodedImage(QStringView resource);

// The resource's picture: decoded at build time when it was, else read from
// its file, which needs the image plugin of its format.
QPixmap SkinPixmap(const QString& resource);
QIcon SkinIcon(const QString& resource);

}  // namespace resources
