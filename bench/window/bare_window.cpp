// The floor of the launch benchmark: a Qt Widgets window and nothing else, of
// the main window's size, frameless and centred on the screen as it is. With
// --text it also shows one line in the boxes' face, the least that loads the
// fonts.

#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QWidget>
#include <cstring>

#include "ui/window_layout.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  QWidget window(nullptr, Qt::Window | Qt::FramelessWindowHint);
  if (argc > 1 && std::strcmp(argv[1], "--text") == 0) {
    auto* line = new QLabel(QStringLiteral("Přeložit"), &window);
    QFont face(QStringLiteral("Times New Roman"));
    face.setPixelSize(13);
    line->setFont(face);
    line->move(10, 10);
  }
  window.setFixedSize(ui::kWindowWidth, ui::kWindowHeight);
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  window.move(screen.topLeft() + QPointF((screen.width() - window.width()) / 2.0,
                                         (screen.height() - window.height()) / 2.0)
                                     .toPoint());
  window.show();
  return application.exec();
}
