#pragma once

#include <array>
#include <string_view>

#include "ui/skin.h"

namespace ui {

enum class ControlKind { kTextBox, kPicture, kLabel };

// One control of the main window: its kind, place and size, and how it starts.
// Pictures have no font or caption, text boxes no caption and no picture.
struct ControlRow {
  std::string_view name;
  ControlKind kind;
  int x, y, width, height;  // pixels from the window's top-left corner
  ControlFont font;
  std::u16string_view caption;
  std::string_view picture;  // resource path
  bool visibleAtStart;
  bool alignRight;  // "ENTER" and "EXIT" stand against their picture or the margin
  std::u16string_view accessibleName;
};

inline constexpr int kWindowWidth = 545;
inline constexpr int kWindowHeight = 473;
inline constexpr int kControlCount = 64;

// The 64 controls, from the top of the stacking order to the bottom; the 46
// chart labels stand in it as rows 9 to 54.
const std::array<ControlRow, kControlCount>& WindowControls();

}  // namespace ui
