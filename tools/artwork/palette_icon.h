#pragma once

#include <string_view>

#include "tools/artwork/ico_writer.h"
#include "tools/artwork/image.h"

namespace artwork {

// A 32 x 32 icon drawn in the standard 16 colours, as text: each character
// is a pixel, mapped by kPaletteLegend.
struct PaletteIconArt {
  std::string_view fileName;
  std::string_view grid;
};

// The characters of the palette icons' grids.
struct PaletteLegendEntry {
  char symbol;
  int index;  // into kStandardPalette, or kTransparentPixel
};
inline constexpr int kTransparentPixel = -1;
inline constexpr PaletteLegendEntry kPaletteLegend[] = {
    {'.', kTransparentPixel},
    {'K', 0},   // black
    {'r', 1},   // dark red
    {'g', 2},   // dark green
    {'o', 3},   // olive
    {'n', 4},   // navy
    {'p', 5},   // purple
    {'t', 6},   // teal
    {'G', 7},   // grey
    {'s', 8},   // silver
    {'R', 9},   // red
    {'L', 10},  // lime
    {'Y', 11},  // yellow
    {'B', 12},  // blue
    {'M', 13},  // magenta
    {'C', 14},  // cyan
    {'W', 15},  // white
};

inline constexpr int kPaletteIconSize = 32;

struct PaletteIcon {
  IndexedImage colours;  // transparent pixels are black here
  IconMask mask;
};

// Throws on a character that the legend does not hold.
PaletteIcon DrawPaletteIcon(const PaletteIconArt& art);

}  // namespace artwork
