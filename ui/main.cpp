#include <QApplication>

#include "ui/accessibility.h"
#include "ui/frm_morse.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Dorvexa"));
  QApplication::setApplicationVersion(QStringLiteral(DORVEXA_VERSION));
  dorvexa::InstallAccessibility();
  dorvexa::FrmMorse window;
  window.show();
  return application.exec();
}
