#pragma once

class QWidget;

namespace ui {

// What the window says when an action is refused because memory ran out.
// The boxes' edits are all or nothing, so it can say the texts are as they
// were.
inline constexpr char16_t kOutOfMemoryMessage[] =
    u"Pro tuto akci není dost paměti. Texty zůstaly beze změny.";

// The object name of the message box, by which the tests find it.
inline constexpr char kOutOfMemoryBoxName[] = "outOfMemory";

// Tells the user in a message box over the window that holds `widget`,
// without waiting for it to be closed; while one is open, another is not
// added.
void TellOutOfMemory(const QWidget* widget);

}  // namespace ui
