#pragma once

#include <QPointF>
#include <Qt>
#include <optional>

class QWindow;

namespace dorvexa::x11 {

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
// does not run on X or no window manager offers the move.
bool StartSystemMove(const QWindow& window, QPointF from);

}  // namespace dorvexa::x11
