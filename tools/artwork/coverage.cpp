/*
 * Blurs a coverage map with one normalised Gaussian kernel, first along the rows and then along
 * the columns, which gives the result of a square kernel for far fewer multiplications.
 */
#include "tools/artwork/coverage.h"

#include <cmath>

namespace artwork {

namespace {

std::vector<double> GaussianKernel(double sigma) {
  // Three standard deviations hold nearly all of the curve's weight: sigma 1.5 gives radius 5 and
  // 11 weights. Sigma must be above zero, as it divides below.
  const int radius = static_cast<int>(std::ceil(3.0 * sigma));
  std::vector<double> kernel(static_cast<std::size_t>(2 * radius + 1));
  double sum = 0.0;
  for (int i = -radius; i <= radius; ++i) {
    const double w = std::exp(-(i * i) / (2.0 * sigma * sigma));
    kernel[static_cast<std::size_t>(i + radius)] = w;
    sum += w;
  }
  // With weights that add up to 1, a fully covered area stays at 1 away from the map's edges.
  for (double& w : kernel) {
    w /= sum;
  }
  return kernel;
}

// One pass along rows (dx = 1) or columns (dy = 1).
CoverageMap BlurPass(const CoverageMap& in, const std::vector<double>& kernel, int dx, int dy) {
  const int radius = static_cast<int>(kernel.size() / 2);
  CoverageMap out(in.width, in.height);
  for (int y = 0; y < in.height; ++y) {
    for (int x = 0; x < in.width; ++x) {
      double sum = 0.0;
      for (int i = -radius; i <= radius; ++i) {
        const int sx = x + i * dx, sy = y + i * dy;
        if (in.Contains(sx, sy)) {
          sum += kernel[static_cast<std::size_t>(i + radius)] * in.At(sx, sy);
        }
      }
      out.At(x, y) = sum;
    }
  }
  return out;
}

}  // namespace

CoverageMap Blurred(const CoverageMap& map, double sigma) {
  const std::vector<double> kernel = GaussianKernel(sigma);
  return BlurPass(BlurPass(map, kernel, 1, 0), kernel, 0, 1);
}

}  // namespace artwork
