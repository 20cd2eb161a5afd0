#include "ui/qt_translations.h"

#include <QCoreApplication>
#include <QTranslator>

namespace ui {

bool InstallCzechQtTranslations(const QString& folder) {
  // Owned by the application, so it lasts as long as the texts it gives.
  auto* translator = new QTranslator(QCoreApplication::instance());
  if (!translator->load(QStringLiteral("qtbase_cs"), folder)) {
    delete translator;
    return false;
  }
  return QCoreApplication::installTranslator(translator);
}

}  // namespace ui
