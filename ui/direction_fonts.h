#pragma once

#include <string_view>

#include "engine/direction.h"
#include "ui/skin.h"

namespace ui {

// The fonts of the text boxes (9 pt is 12 px, 10 pt 13 px).
inline constexpr ControlFont kMorseBoxFont{kMorseFace, 12};
inline constexpr ControlFont kPlainBoxFont{kPlainFace, 13};

// What the direction switch sets: the new caption and the fonts of the two
// boxes, so that the box holding Morse text is in the Morse face.
struct DirectionFonts {
  std::u16string_view caption;
  ControlFont input;
  ControlFont output;
};

inline constexpr DirectionFonts kDecodingFonts{engine::kMorseToNormal, kMorseBoxFont,
                                               kPlainBoxFont};
inline constexpr DirectionFonts kEncodingFonts{engine::kNormalToMorse, kPlainBoxFont,
                                               kMorseBoxFont};

}  // namespace ui
