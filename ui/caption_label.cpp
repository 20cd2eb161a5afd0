/*
 * Shows a plain-text caption and feeds presses and releases to the click tracker; a completed
 * click goes through Click(), which emits clicked().
 */
#include "ui/caption_label.h"

#include <QMouseEvent>

#include "ui/skin.h"

namespace ui {

CaptionLabel::CaptionLabel(const QString& caption, Qt::Alignment horizontal, QWidget* parent)
    : QLabel(parent) {
  // Keeps a caption that resembles markup literal instead of letting QLabel detect rich text.
  setTextFormat(Qt::PlainText);
  setText(caption);
  setAlignment(horizontal | Qt::AlignTop);
  setWordWrap(false);
  setMargin(0);
  setIndent(0);
  PaintWhiteOnBlack(*this);
  setAttribute(Qt::WA_NoMousePropagation);
}

void CaptionLabel::Click() { emit clicked(); }

void CaptionLabel::mousePressEvent(QMouseEvent* event) { click_.Press(*event); }

void CaptionLabel::mouseReleaseEvent(QMouseEvent* event) {
  if (click_.Release(*event, rect())) {
    Click();
  }
}

}  // namespace ui
