#pragma once

#include <QPixmap>
#include <QWidget>

#include "ui/click_tracker.h"

class QPaintEvent;

namespace ui {

// A picture control: shows its picture at natural size from the top-left
// corner, with no border, and never takes the focus. It reports a click (a
// left press and release on it), every press and every pointer move, and keeps
// them from reaching the window behind it.
class PictureBox : public QWidget {
  Q_OBJECT

 public:
  PictureBox(const QString& resource, QWidget* parent);

  const QPixmap& Picture() const { return picture_; }

  // The same click as the mouse gives; assistive technology presses with it.
  void Click();

 signals:
  void clicked();
  void mouseDown(const QMouseEvent& event);
  void mouseMove(const QMouseEvent& event);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  QPixmap picture_;
  ClickTracker click_;
};

}  // namespace ui
