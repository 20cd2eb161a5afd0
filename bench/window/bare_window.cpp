// The floor of the launch benchmark: a Qt Widgets window and nothing else, of
// the main window's size, frameless and centred on the screen as it is.

#include <QApplication>
#include <QScreen>
#include <QWidget>

#include "ui/window_layout.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  QWidget window(nullptr, Qt::Window | Qt::FramelessWindowHint);
  window.setFixedSize(dorvexa::kWindowWidth, dorvexa::kWindowHeight);
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  window.move(screen.topLeft() + QPointF((screen.width() - window.width()) / 2.0,
                                         (screen.height() - window.height()) / 2.0)
                                     .toPoint());
  window.show();
  return application.exec();
}
