#include "ui/skin.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QPalette>
#include <QScrollBar>

#include "ui/box_text_conversion.h"

namespace ui {

namespace {

// The application's palette with every role set, so that nothing of the
// window's or the box's colours reaches a widget that gets it.
QPalette OrdinaryPalette() {
  const QPalette application = QApplication::palette();
  QPalette ordinary;
  for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    for (int role = 0; role < QPalette::NColorRoles; ++role) {
      const auto colourRole = static_cast<QPalette::ColorRole>(role);
      ordinary.setBrush(group, colourRole, application.brush(group, colourRole));
    }
  }
  return ordinary;
}

}  // namespace

QFont SkinFont(QFont base, const ControlFont& font) {
  base.setFamily(ToQString(font.face));
  base.setStyleHint(font.face == kMorseFace ? QFont::TypeWriter : QFont::Serif);
  base.setPixelSize(font.pixelSize);
  base.setItalic(font.italic);
  base.setWeight(QFont::Normal);
  return base;
}

void PaintWhiteOnBlack(QWidget& widget) {
  QPalette colours = widget.palette();
  colours.setColor(QPalette::Window, Qt::black);
  colours.setColor(QPalette::WindowText, Qt::white);
  widget.setPalette(colours);
  widget.setAutoFillBackground(true);
}

void PaintTextBox(QAbstractScrollArea& box) {
  QPalette colours = box.palette();
  colours.setColor(QPalette::Base, QColor(0x00, 0x00, 0xFF));
  colours.setColor(QPalette::Text, Qt::white);
  box.setPalette(colours);
  // The box's white would draw the scroll bar's arrows white on its light
  // groove; the scroll bar keeps the platform's colours.
  box.verticalScrollBar()->setPalette(OrdinaryPalette());
}

}  // namespace ui
