#include <QApplication>
#include <thread>

#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <fontconfig/fontconfig.h>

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
  // Fontconfig reads its configuration and its cache of the fonts (3 ms)
  // while the application connects to the X server, which leaves this thread
  // waiting; Qt's font database then finds it loaded. Its start is safe on
  // any thread: had Qt asked at the same time, both would load and one of the
  // two configurations would be dropped.
  std::thread fontconfig([] { FcInit(); });
  ui::Application application(argc, argv);
  fontconfig.join();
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
