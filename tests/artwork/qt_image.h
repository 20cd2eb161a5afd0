#pragma once

#include <QImage>
#include <QString>
#include <string_view>

#include "tests/artwork/picture_names.h"

namespace artwork_test {

// A shipped picture as the windows' toolkit decodes it, in 32-bit ARGB.
inline QImage QtImage(std::string_view name) {
  return QImage(QString::fromStdString(ResourcePath(name))).convertToFormat(QImage::Format_ARGB32);
}

}  // namespace artwork_test
