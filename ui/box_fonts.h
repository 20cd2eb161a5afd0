#pragma once

#include <string_view>

#include "engine/translation_run.h"

namespace dorvexa {

// A text box's font face and size, in whole pixels (9 pt is 12 px, 10 pt 13 px).
struct BoxFont {
  std::u16string_view face;
  int pixelSize;
};

// The box that holds Morse after a direction switch is in this face.
inline constexpr std::u16string_view kMorseFace = u"Courier New";

inline constexpr BoxFont kMorseBoxFont{kMorseFace, 12};
inline constexpr BoxFont kPlainBoxFont{u"Times New Roman", 13};

// What the direction switch sets: the new caption and the fonts of the two
// boxes, so that the box holding Morse text is in the Morse face.
struct DirectionFonts {
  std::u16string_view caption;
  BoxFont input;
  BoxFont output;
};

inline constexpr DirectionFonts kDecodingFonts{morse::kMorseToNormal, kMorseBoxFont, kPlainBoxFont};
inline constexpr DirectionFonts kEncodingFonts{morse::kNormalToMorse, kPlainBoxFont, kMorseBoxFont};

}  // namespace dorvexa
