#include "ui/caption_label.h"

#include <QMouseEvent>
#include <QPalette>

namespace dorvexa {

CaptionLabel::CaptionLabel(const QString& caption, Qt::Alignment horizontal, QWidget* parent)
    : QLabel(parent) {
  setTextFormat(Qt::PlainText);
  setText(caption);
  setAlignment(horizontal | Qt::AlignTop);
  setWordWrap(false);
  setMargin(0);
  setIndent(0);
  QPalette colours = palette();
  colours.setColor(QPalette::Window, Qt::black);
  colours.setColor(QPalette::WindowText, Qt::white);
  setPalette(colours);
  setAutoFillBackground(true);
  setAttribute(Qt::WA_NoMousePropagation);
}

void CaptionLabel::Click() { emit clicked(); }

void CaptionLabel::mousePressEvent(QMouseEvent* event) { click_.Press(*event); }

void CaptionLabel::mouseReleaseEvent(QMouseEvent* event) {
  if (click_.Release(*event, rect())) {
    Click();
  }
}

}  // namespace dorvexa
