/*
 * Finds a picture by resource path with a linear search of the built-in table and wraps its bytes
 * as a Qt image; a null image sends the pixmap and icon builders to Qt's loading by path.
 */
#include "resources/decoded_pictures.h"

#include <QList>
#include <algorithm>

namespace resources {

QImage DecodedImage(QStringView resource) {
  const auto found =
      std::find_if(kDecodedPictures.begin(), kDecodedPictures.end(), [&](const auto& picture) {
        return QLatin1String(picture.resource.data(), picture.resource.size()) == resource;
      });
  if (found == kDecodedPictures.end()) {
    return {};
  }
  // This constructor borrows the pixels without copying, which holds because the table's arrays
  // last as long as the program.
  QImage image(found->bits, found->width, found->height, found->bytesPerLine, found->format);
  if (found->colours != nullptr) {
    image.setColorTable(QList<QRgb>(found->colours, found->colours + found->colourCount));
  }
  return image;
}

QPixmap SkinPixmap(const QString& resource) {
  const QImage image = DecodedImage(resource);
  return image.isNull() ? QPixmap(resource) : QPixmap::fromImage(image);
}

QIcon SkinIcon(const QString& resource) {
  const QImage image = DecodedImage(resource);
  if (image.isNull()) {
    return QIcon(resource);
  }
  QIcon icon;
  icon.addPixmap(QPixmap::fromImage(image));
  return icon;
}

}  // namespace resources
