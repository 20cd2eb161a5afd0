/*
 * Turns pictures typed as text into rows and pixels. The rows are views into the caller's text,
 * which must outlive them, and the size checks let callers index by pixel without testing again.
 */
#include "tools/artwork/pixel_grid.h"

#include <stdexcept>
#include <string>

namespace artwork {

std::vector<std::string_view> GridRows(std::string_view text, int width, int height) {
  if (!text.empty() && text.front() == '\n') {
    text.remove_prefix(1);
  }
  std::vector<std::string_view> rows;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    rows.push_back(text.substr(0, end));
    // A line break at the very end starts no further row, as the loop stops on empty text: both
    // "ab\ncd" and "ab\ncd\n" give two rows. A blank line in between counts as a row of no pixels.
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
  }
  if (static_cast<int>(rows.size()) != height) {
    throw std::invalid_argument("grid has " + std::to_string(rows.size()) + " rows, expected " +
                                std::to_string(height));
  }
  for (std::size_t y = 0; y < rows.size(); ++y) {
    if (static_cast<int>(rows[y].size()) != width) {
      throw std::invalid_argument("grid row " + std::to_string(y) + " has " +
                                  std::to_string(rows[y].size()) + " pixels, expected " +
                                  std::to_string(width));
    }
  }
  return rows;
}

RgbImage DrawInkGrid(std::string_view grid, int size, Rgb ink) {
  const auto rows = GridRows(grid, size, size);
  RgbImage image(size, size);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      if (rows[y][x] == '#') {
        image.At(x, y) = ink;
      }
    }
  }
  return image;
}

}  // namespace artwork
