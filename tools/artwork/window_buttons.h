#pragma once

#include "tools/artwork/image.h"

namespace artwork {

inline constexpr int kWindowButtonSize = 15;
inline constexpr Rgb kRestStroke{0x00, 0xFF, 0x00};
inline constexpr Rgb kHoverStroke{0xFF, 0x00, 0x00};

// The close button's diagonal cross and the minimize button's bar, on
// black, with their strokes in the given colour. Off and On pictures come
// from the same grid, so they differ only in that colour.
RgbImage DrawCloseButton(Rgb stroke);
RgbImage DrawMinimizeButton(Rgb stroke);

}  // namespace artwork
