#include "ui/picture_box.h"

#include <QMouseEvent>
#include <QPainter>

#include "resources/decoded_pictures.h"

namespace ui {

PictureBox::PictureBox(const QString& resource, QWidget* parent)
    : QWidget(parent), picture_(resources::SkinPixmap(resource)) {
  setAttribute(Qt::WA_NoMousePropagation);
  // Hover moves must arrive without a button held.
  setMouseTracking(true);
}

void PictureBox::Click() { emit clicked(); }

void PictureBox::paintEvent(QPaintEvent*) {
  // Transparent pixels let the black window show through.
  QPainter painter(this);
  painter.drawPixmap(0, 0, picture_);
}

void PictureBox::mousePressEvent(QMouseEvent* event) {
  click_.Press(*event);
  emit mouseDown(*event);
}

void PictureBox::mouseReleaseEvent(QMouseEvent* event) {
  if (click_.Release(*event, rect())) {
    Click();
  }
}

void PictureBox::mouseMoveEvent(QMouseEvent* event) { emit mouseMove(*event); }

}  // namespace ui
