#pragma once

#include <QFont>
#include <QString>

// The two faces the window's boxes show, served by the Liberation faces.
inline QFont Face(bool morse) {
  QFont font(morse ? QStringLiteral("Liberation Mono") : QStringLiteral("Liberation Serif"));
  font.setPixelSize(morse ? 12 : 13);
  return font;
}
