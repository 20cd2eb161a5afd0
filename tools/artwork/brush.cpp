#include "tools/artwork/brush.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>

namespace artwork {

namespace {

// A piece of the flattened centre line: its ends, the stroke's half-width and
// the share of the stroke's length travelled at each end.
struct Piece {
  double x0, y0, r0, s0, x1, y1, r1, s1;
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

// A hand never holds the width quite steady: the stroke swells and narrows a
// little along its length, in two waves of unrelated lengths so that no
// regular pattern shows.
double Tremor(const Brush& brush, double travelled) {
  const double tau = 2.0 * std::numbers::pi;
  return 1.0 + brush.tremor * (0.6 * std::sin(tau * travelled / 9.7) +
                               0.4 * std::sin(tau * travelled / 4.3 + 1.0));
}

bool SamePlace(const BrushKnot& a, const BrushKnot& b) { return a.x == b.x && a.y == b.y; }

// Points along one smooth run of knots, from its first knot to its last.
void FlattenRun(const BrushKnot* k, std::size_t n, std::vector<BrushKnot>& points) {
  if (points.empty()) {
    points.push_back(k[0]);
  }
  for (std::size_t i = 0; i + 1 < n; ++i) {
    const BrushKnot& p0 = k[i == 0 ? 0 : i - 1];
    const BrushKnot& p3 = k[i + 2 < n ? i + 2 : n - 1];
    const double span = std::hypot(k[i + 1].x - k[i].x, k[i + 1].y - k[i].y);
    const int steps = std::max(1, static_cast<int>(std::ceil(span / 0.25)));
    for (int s = 1; s <= steps; ++s) {
      points.push_back(CatmullRom(p0, k[i], k[i + 1], p3, static_cast<double>(s) / steps));
    }
  }
}

// The centre line as short straight pieces, the nib applied to each. A knot
// given twice splits the curve there into two runs that meet at a corner.
std::vector<Piece> Flatten(const BrushStroke& stroke, const Brush& brush) {
  std::vector<BrushKnot> points;
  const std::vector<BrushKnot>& k = stroke.knots;
  std::size_t runStart = 0;
  for (std::size_t i = 1; i <= k.size(); ++i) {
    if (i == k.size() || SamePlace(k[i], k[i - 1])) {
      FlattenRun(&k[runStart], i - runStart, points);
      runStart = i;
    }
  }

  const auto halfWidth = [&](std::size_t i) {
    // The nib's effect follows the direction of travel around the point.
    const BrushKnot& a = points[i == 0 ? 0 : i - 1];
    const BrushKnot& b = points[i + 1 < points.size() ? i + 1 : i];
    if (SamePlace(a, b)) {
      return 0.5 * points[i].width;
    }
    const double travel = std::atan2(b.y - a.y, b.x - a.x);
    const double across = std::abs(std::sin(travel - brush.angle));
    return 0.5 * points[i].width * (brush.thinnest + (1.0 - brush.thinnest) * across);
  };
  std::vector<double> travelled(points.size(), 0.0);
  for (std::size_t i = 1; i < points.size(); ++i) {
    travelled[i] =
        travelled[i - 1] + std::hypot(points[i].x - points[i - 1].x, points[i].y - points[i - 1].y);
  }
  const double length = travelled.back() > 0.0 ? travelled.back() : 1.0;

  std::vector<Piece> pieces;
  if (points.size() == 1) {
    const double r = halfWidth(0);
    pieces.push_back({points[0].x, points[0].y, r, 0.0, points[0].x, points[0].y, r, 1.0});
  }
  for (std::size_t i = 0; i + 1 < points.size(); ++i) {
    pieces.push_back({points[i].x, points[i].y, halfWidth(i) * Tremor(brush, travelled[i]),
                      travelled[i] / length, points[i + 1].x, points[i + 1].y,
                      halfWidth(i + 1) * Tremor(brush, travelled[i + 1]),
                      travelled[i + 1] / length});
  }
  return pieces;
}

// The paint at a point `offset` pixels from the centre line, `across` the
// stroke (-1 one edge, 0 the centre line, 1 the other edge), `along` it (0 its
// start, 1 its end).
double Paint(const Brush& brush, double offset, double across, double along) {
  const double body = brush.flank + (1.0 - brush.flank) * (1.0 - across * across);
  const double dry = std::clamp((along - (1.0 - brush.dryEnd)) / brush.dryEnd, 0.0, 1.0);
  const double between =
      0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * offset / brush.bristleSpacing);
  return body * (1.0 - brush.streak * dry * dry * between);
}

}  // namespace

void DrawBrushStroke(CoverageMap& cover, CoverageMap& paint, const BrushStroke& stroke,
                     const Brush& brush) {
  if (stroke.knots.empty()) {
    return;
  }
  const std::vector<Piece> pieces = Flatten(stroke, brush);

  // For every pixel near the stroke, the piece whose edge lies furthest out
  // past it: that piece paints it. Each piece only visits the pixels within
  // reach of its edge, plus one for the anti-aliasing.
  struct Nearest {
    double best = -1e9, offset = 0.0, across = 0.0, along = 0.0;
  };
  std::vector<Nearest> nearest(cover.values.size());
  int minX = cover.width, minY = cover.height, maxX = -1, maxY = -1;
  for (const Piece& p : pieces) {
    const double reach = std::max(p.r0, p.r1) + 1.0;
    const int x0 = std::max(0, static_cast<int>(std::floor(std::min(p.x0, p.x1) - reach)));
    const int x1 =
        std::min(cover.width - 1, static_cast<int>(std::ceil(std::max(p.x0, p.x1) + reach)));
    const int y0 = std::max(0, static_cast<int>(std::floor(std::min(p.y0, p.y1) - reach)));
    const int y1 =
        std::min(cover.height - 1, static_cast<int>(std::ceil(std::max(p.y0, p.y1) + reach)));
    minX = std::min(minX, x0);
    maxX = std::max(maxX, x1);
    minY = std::min(minY, y0);
    maxY = std::max(maxY, y1);

    const double dx = p.x1 - p.x0, dy = p.y1 - p.y0;
    const double length2 = dx * dx + dy * dy;
    for (int y = y0; y <= y1; ++y) {
      for (int x = x0; x <= x1; ++x) {
        const double px = x + 0.5, py = y + 0.5;
        double t = 0.0;
        if (length2 > 0.0) {
          t = std::clamp(((px - p.x0) * dx + (py - p.y0) * dy) / length2, 0.0, 1.0);
        }
        const double ox = px - (p.x0 + t * dx), oy = py - (p.y0 + t * dy);
        const double d = std::hypot(ox, oy);
        const double r = p.r0 + t * (p.r1 - p.r0);
        Nearest& n = nearest[static_cast<std::size_t>(y) * cover.width + x];
        if (r - d > n.best) {
          n.best = r - d;
          // Which side of the centre line the pixel lies on.
          const double side = (dx * oy - dy * ox) < 0.0 ? -1.0 : 1.0;
          n.offset = side * d;
          n.across = r > 0.0 ? side * std::min(1.0, d / r) : 0.0;
          n.along = p.s0 + t * (p.s1 - p.s0);
        }
      }
    }
  }

  for (int y = minY; y <= maxY; ++y) {
    for (int x = minX; x <= maxX; ++x) {
      const Nearest& n = nearest[static_cast<std::size_t>(y) * cover.width + x];
      // A pixel straddling the edge is covered by the part of it inside.
      const double amount = std::clamp(n.best + 0.5, 0.0, 1.0);
      if (amount <= 0.0) {
        continue;
      }
      cover.Cover(x, y, amount);
      paint.Cover(x, y, Paint(brush, n.offset, n.across, n.along));
    }
  }
}

}  // namespace artwork
