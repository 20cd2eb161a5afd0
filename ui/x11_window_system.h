#pragma once

#include <QPointF>
#include <Qt>
#include <QtGlobal>
#include <optional>

class QWindow;

namespace ui::x11 {

// The pointer as the X server has it at this moment. The toolkit's own idea
// of the buttons comes from the events it has handled, which lag behind while
// the program is busy: a release may already be waiting in the queue.
struct Pointer {
  QPointF global;  // in the toolkit's screen coordinates
  Qt::MouseButtons buttons;
};

// Whether the program runs on an X server.
bool Available();

// Nothing when the program does not run on an X server.
std::optional<Pointer> QueryPointer(const QWindow& window);

// Whether the window manager has `window` iconified, by its WM_STATE; nothing
// when the program does not run on an X server.
std::optional<bool> Iconic(const QWindow& window);

// Hands `window` to the window manager's interactive move, as a press on a
// caption bar would: the window then follows the pointer until the left
// button is released, moved by the pointer's travel from `from` (the
// toolkit's screen coordinates). False, and nothing asked, when the program
// does not run on X or no window manager offers the move. With the pointer
// watched, a release that still reaches the program afterwards, which the
// window manager's move will therefore never see, cancels that move.
bool StartSystemMove(const QWindow& window, QPointF from);

// Starts keeping the server's own account of the pointer, as its events
// reach the program: the buttons held in each recent motion and the last
// release of each button. The toolkit's mouse events are not enough: it
// turns a release at a new point into a move with the button still held,
// and a window manager that passes clicks on late hands the program a
// release stamped with where the pointer is by then. Call once the
// application exists and before the first press; nothing happens off X.
void WatchPointer();

// Whether the server reported a pointer motion at `time` (a mouse event's
// timestamp) with `button` held. Nothing when the pointer is not watched.
std::optional<bool> ReportedHeldMotion(quint64 time, Qt::MouseButton button);

// Whether the server reported a release of `button` at `time` or later.
// Nothing when the pointer is not watched.
std::optional<bool> ReportedRelease(quint64 time, Qt::MouseButton button);

// Where the pointer was when `button` went up at `time` (a release's
// timestamp), in the toolkit's screen coordinates, as the device's own copy
// of the release says. The master's copy, and the toolkit's release made of
// it, may carry where the pointer was when a window manager let it through.
// Nothing when the pointer is not watched or no copy was seen.
std::optional<QPointF> ReportedReleasePoint(const QWindow& window, quint64 time,
                                            Qt::MouseButton button);

}  // namespace ui::x11
