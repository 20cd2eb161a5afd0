#include <QApplication>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "dorvexa_version.h"
#include "ui/accessibility.h"
#include "ui/application.h"
#include "ui/frm_morse.h"
#include "ui/qt_translations.h"

int main(int argc, char* argv[]) {
#ifdef __GLIBC__
  // One heap for every thread: each further one would reserve 64 MB of
  // address space, most of the program's under a limit of it (ulimit -v),
  // for threads that hardly allocate.
  mallopt(M_ARENA_MAX, 1);
#endif
  ui::Application application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Dorvexa"));
  QApplication::setApplicationVersion(QStringLiteral(DORVEXA_RELEASE));
  // Lets the desktop match the window to its menu entry and icon.
  QGuiApplication::setDesktopFileName(QStringLiteral(DORVEXA_APP_ID));
  ui::InstallAccessibility();
  ui::InstallCzechQtTranslations();
  ui::FrmMorse window;
  window.show();
  return application.exec();
}
