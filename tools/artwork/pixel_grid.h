#pragma once

#include <string_view>
#include <vector>

#include "tools/artwork/image.h"

namespace artwork {

// Splits a picture drawn as text, one character per pixel and one line per
// row, into its rows. A single leading line break is ignored, so grids can
// be written as raw string literals starting on their own line. Throws if
// the grid is not exactly width x height.
std::vector<std::string_view> GridRows(std::string_view text, int width, int height);

// A square picture drawn as such a grid in two colours: each '#' in `ink`,
// every other character black.
RgbImage DrawInkGrid(std::string_view grid, int size, Rgb ink);

}  // namespace artwork
