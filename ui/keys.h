#pragma once

#include <QKeyEvent>

namespace ui {

// The modifier state as the window's handlers count it: 1 Shift, 2 Ctrl,
// 4 Alt; other modifiers do not count.
inline int ModifierState(Qt::KeyboardModifiers modifiers) {
  return (modifiers.testFlag(Qt::ShiftModifier) ? 1 : 0) +
         (modifiers.testFlag(Qt::ControlModifier) ? 2 : 0) +
         (modifiers.testFlag(Qt::AltModifier) ? 4 : 0);
}

// The modifier state while a key goes down, that key included when it is a
// modifier key itself. X reports the state from before the press, and
// QKeyEvent::modifiers() makes up for it by flipping the key's own bit, which
// drops Ctrl from an auto-repeated Ctrl press while Shift is held.
inline int KeyDownModifierState(const QKeyEvent& event) {
  Qt::KeyboardModifiers held = event.QInputEvent::modifiers();
  switch (event.key()) {
    case Qt::Key_Shift:
      held |= Qt::ShiftModifier;
      break;
    case Qt::Key_Control:
      held |= Qt::ControlModifier;
      break;
    case Qt::Key_Alt:
      held |= Qt::AltModifier;
      break;
    default:
      break;
  }
  return ModifierState(held);
}

inline constexpr int kShiftCtrl = 3;

// Key code 13: the Return key and the keypad's Enter alike.
inline bool IsEnterKey(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

}  // namespace ui
