#pragma once

#include <QMouseEvent>
#include <QRect>

namespace ui {

// A click, as on a button: a left press and a left release inside the same control.
class ClickTracker {
 public:
  void Press(const QMouseEvent& event) {
    if (event.button() == Qt::LeftButton) {
      pressed_ = true;
    }
  }

  // Whether this release completes a click inside `area`.
  bool Release(const QMouseEvent& event, const QRect& area) {
    if (event.button() != Qt::LeftButton) {
      return false;
    }
    const bool click = pressed_ && area.contains(event.position().toPoint());
    pressed_ = false;
    return click;
  }

 private:
  bool pressed_ = false;
};

}  // namespace ui
