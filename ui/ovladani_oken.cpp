#include "ui/ovladani_oken.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include "ui/x11_window_system.h"

namespace ui::OvladaniOken {

namespace {

// Our own move loop: the window follows the pointer until the button that
// started it goes up. It watches the application's mouse events, because the
// press gave the implicit grab to whichever child was pressed.
//
// On X a left press is handed to the window manager at the first move, and
// only if the server says the button is still down then and has not yet
// reported this press's release. A press handled late, behind a busy spell
// or an instant tap, may have its release already queued behind it; the
// window manager's move would then start with the button up, and nothing
// would end it. So a press and release with no move between are a click
// that moves nothing, and moves already queued before the release are
// followed here. Only the moves the server reported with the button held
// count (docs/design.md, "The window-move layer").
class PointerFollower : public QObject {
 public:
  PointerFollower(QWidget& window, const QMouseEvent& press, bool handOver)
      : QObject(&window),
        window_(&window),
        button_(press.button()),
        pressTime_(press.timestamp()),
        pressGlobal_(press.globalPosition()),
        pressWindowPos_(window.pos()),
        handOver_(handOver) {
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
      // The toolkit's own step to the point of a release: the button was
      // not held on the way there, and the release itself tells how far the
      // held moves went.
      if (!x11::ReportedHeldMotion(move.timestamp(), button_).value_or(true)) {
        FollowToRelease(move.timestamp());
        return true;
      }
      if (handOver_) {
        handOver_ = false;
        if (HandToWindowManager()) {
          Finish();
          return true;
        }
      }
      FollowTo(move.globalPosition());
      return true;
    }
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<const QMouseEvent&>(*event).button() == button_) {
      FollowToRelease(static_cast<const QMouseEvent&>(*event).timestamp());
      Finish();
      return true;
    }
    return false;
  }

 private:
  // Returns how far the window has moved, in whole pixels of the toolkit.
  QPoint FollowTo(QPointF global) {
    const QPoint moved = (global - pressGlobal_).toPoint();
    window_->move(pressWindowPos_ + moved);
    return moved;
  }

  // Where the button truly went up, if the server's copy for the device
  // says: the toolkit may have kept none of the held moves before it (it
  // keeps only the last of the moves waiting in its queue), or moves stamped
  // with where the pointer was when a window manager let them through.
  void FollowToRelease(quint64 time) {
    const QWindow* handle = window_->windowHandle();
    if (handle == nullptr) {
      return;
    }
    if (const auto point = x11::ReportedReleasePoint(*handle, time, button_)) {
      FollowTo(*point);
    }
  }

  // The server's button state is asked right before the request, so a
  // release that is already on its way keeps the move ours.
  bool HandToWindowManager() {
    QWindow* handle = window_->windowHandle();
    // A button the server has down after this press's release belongs to
    // another press, perhaps one the window manager is holding back.
    if (handle == nullptr || x11::ReportedRelease(pressTime_, button_).value_or(false)) {
      return false;
    }
    const auto pointer = x11::QueryPointer(*handle);
    if (!pointer || !pointer->buttons.testFlag(Qt::LeftButton)) {
      return false;
    }
    // The travel since the press is ours to make. The window manager counts
    // the rest from the press point moved along with the window, so the
    // pointer keeps its place in the window to the server's pixel, under a
    // scale factor too.
    const QPoint moved = FollowTo(pointer->global);
    if (!x11::StartSystemMove(*handle, pressGlobal_ + moved)) {
      return false;
    }
    // The toolkit's own request follows. The window manager, already moving
    // the window, ignores it (the toolkit would count from the last event it
    // read, not from here), and the toolkit now knows that the release of
    // this press will go to the window manager and ends the press itself.
    handle->startSystemMove();
    return true;
  }

  // At once: events that arrive before the deferred delete must pass.
  void Finish() {
    qApp->removeEventFilter(this);
    deleteLater();
  }

  QWidget* window_;  // our parent, so it outlives us
  Qt::MouseButton button_;
  quint64 pressTime_;
  QPointF pressGlobal_;
  QPoint pressWindowPos_;
  bool handOver_;
};

QPointer<PointerFollower> currentFollower;

}  // namespace

void StartWindowMove(QWidget& window, const QMouseEvent& press) {
  if (press.button() == Qt::NoButton) {
    return;
  }
  delete currentFollower;
  // Openbox keeps a move started with another button going after its release,
  // so only the left button is handed to the window manager.
  const bool left = press.button() == Qt::LeftButton;
  if (left && !x11::Available()) {
    // Elsewhere the window system itself knows whether the button is down.
    QWindow* handle = window.windowHandle();
    if (handle != nullptr && handle->startSystemMove()) {
      return;
    }
  }
  currentFollower = new PointerFollower(window, press, left && x11::Available());
}

void WatchPointer() { x11::WatchPointer(); }

}  // namespace ui::OvladaniOken
