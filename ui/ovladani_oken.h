#pragma once

class QMouseEvent;
class QWidget;

namespace ui {

// The window-move layer: what a caption bar press would give a framed window.
namespace OvladaniOken {

// Starts moving the top-level `window` after the button press `press` (on the
// window or on one of its children): the window follows the pointer until the
// pressed button is released. A left press is handed to the window manager
// once the pointer moves with the button still down; any other button, or a
// window manager that declines (none running, offscreen), gets our own move.
// A press and release with no move between move nothing. Returns at once.
void StartWindowMove(QWidget& window, const QMouseEvent& press);

// Lets the moves check the toolkit's mouse events against what the window
// system itself reported. Call once, before the first press can arrive.
void WatchPointer();

}  // namespace OvladaniOken

}  // namespace ui
