#include <QApplication>

#include "dorvexa_version.h"
#include "ui/accessibility.h"
#include "ui/application.h"
#include "ui/frm_morse.h"
#include "ui/qt_translations.h"

int main(int argc, char* argv[]) {
  dorvexa::Application application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Dorvexa"));
  QApplication::setApplicationVersion(QStringLiteral(DORVEXA_RELEASE));
  // Lets the desktop match the window to its menu entry and icon.
  QGuiApplication::setDesktopFileName(QStringLiteral(DORVEXA_APP_ID));
  dorvexa::InstallAccessibility();
  dorvexa::InstallCzechQtTranslations();
  dorvexa::FrmMorse window;
  window.show();
  return application.exec();
}
