#pragma once

#include <cstdint>
#include <vector>

namespace artwork {

struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

// One value per pixel (a palette index or a level), rows top to bottom.
struct IndexedImage {
  int width = 0, height = 0;
  std::vector<std::uint8_t> pixels;

  IndexedImage() = default;
  IndexedImage(int w, int h, std::uint8_t fill = 0)
      : width(w), height(h), pixels(static_cast<std::size_t>(w) * h, fill) {}
  std::uint8_t& At(int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; }
  std::uint8_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// 24-bit colour, rows top to bottom.
struct RgbImage {
  int width = 0, height = 0;
  std::vector<Rgb> pixels;

  RgbImage() = default;
  RgbImage(int w, int h, Rgb fill = {})
      : width(w), height(h), pixels(static_cast<std::size_t>(w) * h, fill) {}
  Rgb& At(int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; }
  const Rgb& At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// The title strip's 16 greens: level 0 is the background #040204, level 15 the
// bars' #04FE04; red and blue stay at 4.
inline constexpr int kTitleLevels = 16;
constexpr Rgb TitleGreen(int level) {
  return {4, static_cast<std::uint8_t>(2 + (252 * level + 7) / 15), 4};
}

}  // namespace artwork
