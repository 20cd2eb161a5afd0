#pragma once

#include <array>

#include "tools/artwork/encoded_file.h"
#include "tools/artwork/image.h"

namespace artwork {

using GifPalette = std::array<Rgb, 256>;

// A GIF89a with one frame: the 256-entry global palette, a graphic control
// extension that sets no transparent colour, then the image, not interlaced.
Bytes EncodeGif(const IndexedImage& image, const GifPalette& palette);

}  // namespace artwork
