#pragma once

#include <QFont>
#include <string_view>

class QAbstractScrollArea;
class QWidget;

namespace ui {

// The skin's two faces: Morse is in the typewriter face, everything else in the serif one.
inline constexpr std::u16string_view kPlainFace = u"Times New Roman";
inline constexpr std::u16string_view kMorseFace = u"Courier New";

// A control's font, in whole pixels so that the layout does not follow the
// screen's dpi (11.25 pt is 15 px, 9.75 pt 13 px, 9 pt 12 px at 96 dpi).
struct ControlFont {
  std::u16string_view face;
  int pixelSize = 0;
  bool italic = false;
};

// `base` in a font of the skin: the face, the kind of face a machine without
// it falls back to, the size, upright or italic and never bold; every other
// attribute of `base` stays.
QFont SkinFont(QFont base, const ControlFont& font);

// White on black, the background filled: the windows and their labels.
void PaintWhiteOnBlack(QWidget& widget);

// White text on blue for a text box; its scroll bars keep the platform's colours.
void PaintTextBox(QAbstractScrollArea& box);

}  // namespace ui
