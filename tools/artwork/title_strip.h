#pragma once

#include "tools/artwork/image.h"

namespace artwork {

// The main window's title strip, 210 x 14: "DORVEXA 1.5" in the slanted
// segmented face, each pixel a level 0..15 of TitleGreen.
IndexedImage RenderTitleStrip();

}  // namespace artwork
