#pragma once

#include "tools/artwork/image.h"
#include "tools/artwork/palette_icon.h"

namespace artwork {

// The four action buttons of the main window, as pixel grids.
const PaletteIconArt& EnterIconArt();
const PaletteIconArt& DeleteIconArt();
const PaletteIconArt& ExitIconArt();
const PaletteIconArt& AboutIconArt();

// The window icon: a blackletter capital D in pure green on black, 32 x 32.
RgbImage DrawAppIcon();

}  // namespace artwork
