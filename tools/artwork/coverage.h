#pragma once

#include <cstddef>
#include <vector>

namespace artwork {

// How much of each pixel a drawing covers, 0 (none) to 1 (all), rows top to
// bottom. The lettering is drawn into these maps first and coloured last, so
// edges and glows stay smooth until the final rounding.
struct CoverageMap {
  int width = 0, height = 0;
  std::vector<double> values;

  CoverageMap() = default;
  CoverageMap(int w, int h) : width(w), height(h), values(static_cast<std::size_t>(w) * h, 0.0) {}
  double& At(int x, int y) { return values[static_cast<std::size_t>(y) * width + x]; }
  double At(int x, int y) const { return values[static_cast<std::size_t>(y) * width + x]; }
  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }

  // Unites a pixel's existing cover with another shape's: overlapping shapes
  // never add up to more than full.
  void Cover(int x, int y, double amount) {
    double& v = At(x, y);
    if (amount > v) {
      v = amount;
    }
  }
};

// A Gaussian blur with the given radius (standard deviation in pixels); the
// edges are treated as empty, so a glow fades out before the picture ends.
CoverageMap Blurred(const CoverageMap& map, double sigma);

}  // namespace artwork
