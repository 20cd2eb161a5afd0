#include "tools/artwork/brush.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace artwork {

namespace {

// A piece of the flattened centre line and the stroke's half-width at its ends.
struct Piece {
  double x0, y0, r0, x1, y1, r1;
};

BrushKnot CatmullRom(const BrushKnot& p0, const BrushKnot& p1, const BrushKnot& p2,
                     const BrushKnot& p3, double t) {
  const auto blend = [t](double a, double b, double c, double d) {
    return 0.5 * ((2.0 * b) + (-a + c) * t + (2.0 * a - 5.0 * b + 4.0 * c - d) * t * t +
                  (-a + 3.0 * b - 3.0 * c + d) * t * t * t);
  };
  return {blend(p0.x, p1.x, p2.x, p3.x), blend(p0.y, p1.y, p2.y, p3.y),
          std::max(0.0, blend(p0.width, p1.width, p2.width, p3.width))};
}

// The centre line as short straight pieces, the nib applied to each.
std::vector<Piece> Flatten(const BrushStroke& stroke, const BrushNib& nib) {
  std::vector<BrushKnot> points;
  const std::vector<BrushKnot>& k = stroke.knots;
  const std::size_t n = k.size();
  if (n == 1) points.push_back(k[0]);
  for (std::size_t i = 0; i + 1 < n; ++i) {
    const BrushKnot& p0 = k[i == 0 ? 0 : i - 1];
    const BrushKnot& p3 = k[i + 2 < n ? i + 2 : n - 1];
    const double span = std::hypot(k[i + 1].x - k[i].x, k[i + 1].y - k[i].y);
    const int steps = std::max(1, static_cast<int>(std::ceil(span / 0.25)));
    for (int s = (i == 0 ? 0 : 1); s <= steps; ++s) {
      points.push_back(CatmullRom(p0, k[i], k[i + 1], p3, static_cast<double>(s) / steps));
    }
  }

  std::vector<Piece> pieces;
  const auto halfWidth = [&](std::size_t i) {
    // The nib's effect follows the direction of travel around the point.
    const BrushKnot& a = points[i == 0 ? 0 : i - 1];
    const BrushKnot& b = points[i + 1 < points.size() ? i + 1 : i];
    const double travel = std::atan2(b.y - a.y, b.x - a.x);
    const double across = std::abs(std::sin(travel - nib.angle));
    return 0.5 * points[i].width * (nib.thinnest + (1.0 - nib.thinnest) * across);
  };
  if (points.size() == 1) {
    const double r = 0.5 * points[0].width;
    pieces.push_back({points[0].x, points[0].y, r, points[0].x, points[0].y, r});
  }
  for (std::size_t i = 0; i + 1 < points.size(); ++i) {
    pieces.push_back({points[i].x, points[i].y, halfWidth(i), points[i + 1].x, points[i + 1].y,
                      halfWidth(i + 1)});
  }
  return pieces;
}

}  // namespace

void DrawBrushStroke(CoverageMap& cover, CoverageMap& core, const BrushStroke& stroke,
                     const BrushNib& nib) {
  if (stroke.knots.empty()) return;
  const std::vector<Piece> pieces = Flatten(stroke, nib);

  double minX = 1e9, minY = 1e9, maxX = -1e9, maxY = -1e9;
  for (const Piece& p : pieces) {
    const double r = std::max(p.r0, p.r1) + 1.0;
    minX = std::min({minX, p.x0 - r, p.x1 - r});
    maxX = std::max({maxX, p.x0 + r, p.x1 + r});
    minY = std::min({minY, p.y0 - r, p.y1 - r});
    maxY = std::max({maxY, p.y0 + r, p.y1 + r});
  }
  const int x0 = std::max(0, static_cast<int>(std::floor(minX)));
  const int x1 = std::min(cover.width - 1, static_cast<int>(std::ceil(maxX)));
  const int y0 = std::max(0, static_cast<int>(std::floor(minY)));
  const int y1 = std::min(cover.height - 1, static_cast<int>(std::ceil(maxY)));

  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      const double px = x + 0.5, py = y + 0.5;
      double amount = 0.0, depth = 0.0;
      for (const Piece& p : pieces) {
        const double dx = p.x1 - p.x0, dy = p.y1 - p.y0;
        const double length2 = dx * dx + dy * dy;
        double t = 0.0;
        if (length2 > 0.0)
          t = std::clamp(((px - p.x0) * dx + (py - p.y0) * dy) / length2, 0.0, 1.0);
        const double d = std::hypot(px - (p.x0 + t * dx), py - (p.y0 + t * dy));
        const double r = p.r0 + t * (p.r1 - p.r0);
        // A pixel straddling the edge is covered by the part of it inside.
        amount = std::max(amount, std::clamp(r - d + 0.5, 0.0, 1.0));
        if (r > 0.0) depth = std::max(depth, std::clamp(1.0 - d / r, 0.0, 1.0));
      }
      cover.cover(x, y, amount);
      core.cover(x, y, depth);
    }
  }
}

}  // namespace artwork
