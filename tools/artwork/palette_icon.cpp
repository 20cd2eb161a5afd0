#include "tools/artwork/palette_icon.h"

#include <stdexcept>
#include <string>

#include "tools/artwork/pixel_grid.h"

namespace artwork {
namespace {

int LegendIndex(char symbol) {
  for (const PaletteLegendEntry& entry : kPaletteLegend) {
    if (entry.symbol == symbol) {
      return entry.index;
    }
  }
  throw std::invalid_argument(std::string("no colour for grid character '") + symbol + "'");
}

}  // namespace

PaletteIcon DrawPaletteIcon(const PaletteIconArt& art) {
  const auto rows = GridRows(art.grid, kPaletteIconSize, kPaletteIconSize);
  PaletteIcon icon{IndexedImage(kPaletteIconSize, kPaletteIconSize),
                   IconMask(kPaletteIconSize, kPaletteIconSize)};
  for (int y = 0; y < kPaletteIconSize; ++y) {
    for (int x = 0; x < kPaletteIconSize; ++x) {
      const int index = LegendIndex(rows[y][x]);
      // A transparent pixel is black in the colour bitmap, so that readers
      // that ignore the mask still show the black window.
      icon.colours.At(x, y) = static_cast<std::uint8_t>(index == kTransparentPixel ? 0 : index);
      icon.mask.Set(x, y, index == kTransparentPixel);
    }
  }
  return icon;
}

}  // namespace artwork
