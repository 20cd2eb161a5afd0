#include "ui/ovladani_oken.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace dorvexa::OvladaniOken {

namespace {

// Our own move loop: the window follows the pointer until the button that
// started it goes up. It watches the application's mouse events, because the
// press gave the implicit grab to whichever child was pressed.
class PointerFollower : public QObject {
 public:
  PointerFollower(QWidget& window, const QMouseEvent& press)
      : QObject(&window),
        window_(&window),
        button_(press.button()),
        pressGlobal_(press.globalPosition()),
        pressWindowPos_(window.pos()) {
    qApp->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // Only the deliveries to widgets: the toolkit's own bookkeeping of the
    // button state on the native window must still see every event.
    if (!watched->isWidgetType()) {
      return false;
    }
    if (event->type() == QEvent::MouseMove) {
      const auto& move = static_cast<const QMouseEvent&>(*event);
      if (!move.buttons().testFlag(button_)) {
        // The release went elsewhere (another application took the pointer).
        Finish();
        return false;
      }
      const QPointF travelled = move.globalPosition() - pressGlobal_;
      window_->move(pressWindowPos_ + travelled.toPoint());
      return true;
    }
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<const QMouseEvent&>(*event).button() == button_) {
      Finish();
      return true;
    }
    return false;
  }

 private:
  // At once: events that arrive before the deferred delete must pass.
  void Finish() {
    qApp->removeEventFilter(this);
    deleteLater();
  }

  QWidget* window_;  // our parent, so it outlives us
  Qt::MouseButton button_;
  QPointF pressGlobal_;
  QPoint pressWindowPos_;
};

QPointer<PointerFollower> current_follower;

}  // namespace

void StartWindowMove(QWidget& window, const QMouseEvent& press) {
  if (press.button() == Qt::NoButton) {
    return;
  }
  delete current_follower;
  // Openbox keeps a move started with another button going after its release,
  // so only the left button is handed to the window manager.
  if (press.button() == Qt::LeftButton) {
    QWindow* handle = window.windowHandle();
    if (handle != nullptr && handle->startSystemMove()) {
      return;
    }
  }
  current_follower = new PointerFollower(window, press);
}

}  // namespace dorvexa::OvladaniOken
