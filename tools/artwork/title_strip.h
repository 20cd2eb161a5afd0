#pragma once

#include <string_view>

#include "tools/artwork/image.h"

namespace artwork {

// The words the title strip shows: the main window's caption in capitals. A
// test holds the version in them to the project's.
inline constexpr std::string_view kTitleStripCaption = "DORVEXA 1.5";

// The main window's title strip, 210 x 14: kTitleStripCaption in the slanted
// segmented face, each pixel a level 0..15 of TitleGreen.
IndexedImage RenderTitleStrip();

}  // namespace artwork
