#pragma once

class QMouseEvent;
class QWidget;

namespace dorvexa {

// The window-move layer: what a caption bar press would give a framed window.
namespace OvladaniOken {

// Starts moving the top-level `window` after the button press `press` (on the
// window or on one of its children). The left button hands the move to the
// window manager; any other button, or a window manager that declines (none
// running, offscreen), gets our own move: the window follows the pointer until
// the pressed button is released. Returns at once in both cases.
void StartWindowMove(QWidget& window, const QMouseEvent& press);

}  // namespace OvladaniOken

}  // namespace dorvexa
