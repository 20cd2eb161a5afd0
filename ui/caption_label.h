#pragma once

#include <QLabel>

#include "ui/click_tracker.h"

namespace ui {

// A label: its caption in one line along the top edge, white on an opaque
// black box, no border, no focus. It swallows every mouse event, so a press on
// it neither clicks anything behind it nor reaches the window; it reports a
// click (a left press and release on it), which only the direction label uses.
class CaptionLabel : public QLabel {
  Q_OBJECT

 public:
  CaptionLabel(const QString& caption, Qt::Alignment horizontal, QWidget* parent);

  // The same click as the mouse gives; assistive technology presses with it.
  void Click();

 signals:
  void clicked();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  ClickTracker click_;
};

}  // namespace ui
