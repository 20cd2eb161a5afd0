#pragma once

#include <Qt>

namespace dorvexa {

// The modifier state of a key event as the window's handlers count it:
// 1 Shift, 2 Ctrl, 4 Alt; other modifiers do not count.
inline int ModifierState(Qt::KeyboardModifiers modifiers) {
  return (modifiers.testFlag(Qt::ShiftModifier) ? 1 : 0) +
         (modifiers.testFlag(Qt::ControlModifier) ? 2 : 0) +
         (modifiers.testFlag(Qt::AltModifier) ? 4 : 0);
}

inline constexpr int kShiftCtrl = 3;

// Key code 13: the Return key and the keypad's Enter alike.
inline bool IsEnterKey(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

}  // namespace dorvexa
