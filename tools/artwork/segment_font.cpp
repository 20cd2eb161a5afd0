/*
 * Draws text as thick, round-ended bars and records how much of each pixel they cover.
 * SegmentGlyphs holds the bars in grid units; drawing looks a character up there, maps its bars to
 * pixels by the SegmentStyle, shortens them, leans them and then samples the pixels around them.
 * Measuring and drawing step from glyph to glyph by the same Advance, so a measured width fits the
 * drawn text.
 */
#include "tools/artwork/segment_font.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace artwork {

namespace {

// The seven bars of a display digit, on the usual grid 4 units wide.
constexpr SegmentBar kTop{0, 0, 4, 0};
// The sides are split at row 4, so each half is shortened by itself and a gap shows at the middle
// too.
constexpr SegmentBar kUpperLeft{0, 0, 0, 4};
constexpr SegmentBar kUpperRight{4, 0, 4, 4};
constexpr SegmentBar kMiddle{0, 4, 4, 4};
constexpr SegmentBar kLowerLeft{0, 4, 0, 8};
constexpr SegmentBar kLowerRight{4, 4, 4, 8};
constexpr SegmentBar kBottom{0, 8, 4, 8};
// The short middle bar of E and F.
constexpr SegmentBar kMiddleShort{0, 4, 3, 4};

}  // namespace

// The table is built on the first call and lives until the program ends, so pointers and
// references into it stay valid. Bars may leave rows 0 to 8, as those of '@' do: the mapping to
// pixels simply continues past both ends.
const std::vector<SegmentGlyph>& SegmentGlyphs() {
  static const std::vector<SegmentGlyph> glyphs = {
      {' ', 3, {}},
      {'.', 0, {{0, 8, 0, 8}}},
      {'1', 4, {kUpperRight, kLowerRight}},
      {'5', 4, {kTop, kUpperLeft, kMiddle, kLowerRight, kBottom}},
      // Larger than the capitals: a box round a small "a" whose tail joins
      // the box's right side.
      {'@',
       5,
       {{0, -1.5, 5, -1.5},
        {0, -1.5, 0, 4},
        {0, 4, 0, 9.5},
        {0, 9.5, 5, 9.5},
        {5, -1.5, 5, 6},
        {1.6, 1.5, 3.4, 1.5},
        {1.6, 1.5, 1.6, 6},
        {3.4, 1.5, 3.4, 6},
        {1.6, 6, 5, 6}}},
      {'A', 4, {kTop, kUpperLeft, kUpperRight, kMiddle, kLowerLeft, kLowerRight}},
      // D is an O with its right corners cut off.
      {'D',
       4,
       {{0, 0, 2.5, 0},
        {2.5, 0, 4, 2},
        {4, 2, 4, 4},
        {4, 4, 4, 6},
        {4, 6, 2.5, 8},
        {0, 8, 2.5, 8},
        kUpperLeft,
        kLowerLeft}},
      {'E', 4, {kTop, kUpperLeft, kMiddleShort, kLowerLeft, kBottom}},
      {'F', 4, {kTop, kUpperLeft, kMiddleShort, kLowerLeft}},
      {'I', 4, {{1, 0, 3, 0}, {2, 0, 2, 4}, {2, 4, 2, 8}, {1, 8, 3, 8}}},
      {'L', 4, {kUpperLeft, kLowerLeft, kBottom}},
      {'M',
       5,
       {{0, 0, 0, 4}, {0, 4, 0, 8}, {5, 0, 5, 4}, {5, 4, 5, 8}, {0, 0, 2.5, 4}, {2.5, 4, 5, 0}}},
      {'N', 4, {kUpperLeft, kLowerLeft, kUpperRight, kLowerRight, {0, 0, 2, 4}, {2, 4, 4, 8}}},
      {'O', 4, {kTop, kUpperLeft, kUpperRight, kLowerLeft, kLowerRight, kBottom}},
      {'P', 4, {kTop, kUpperLeft, kUpperRight, kMiddle, kLowerLeft}},
      {'R', 4, {kTop, kUpperLeft, kUpperRight, kMiddle, kLowerLeft, {2, 4, 4, 8}}},
      {'V', 4, {kUpperLeft, kUpperRight, {0, 4, 2, 8}, {4, 4, 2, 8}}},
      {'W',
       5,
       {{0, 0, 0, 4}, {0, 4, 0, 8}, {5, 0, 5, 4}, {5, 4, 5, 8}, {0, 8, 2.5, 4}, {2.5, 4, 5, 8}}},
      {'X', 4, {{0, 0, 2, 4}, {4, 0, 2, 4}, {0, 8, 2, 4}, {4, 8, 2, 4}}},
  };
  return glyphs;
}

// The match is exact, so a lower-case letter finds nothing.
const SegmentGlyph* FindSegmentGlyph(char character) {
  const auto& glyphs = SegmentGlyphs();
  const auto it = std::find_if(glyphs.begin(), glyphs.end(),
                               [&](const SegmentGlyph& g) { return g.character == character; });
  return it == glyphs.end() ? nullptr : &*it;
}

namespace {

struct Point {
  double x, y;
};

// Turns a missing glyph into an exception, so the callers below need no null check.
const SegmentGlyph& GlyphFor(char character) {
  const SegmentGlyph* glyph = FindSegmentGlyph(character);
  if (!glyph) {
    throw std::invalid_argument(std::string("the segmented face has no glyph for '") + character +
                                "'");
  }
  return *glyph;
}

// Grid widths run between bar centres, so half a bar sticks out on each side and barWidth adds the
// two halves. In the title face a '.' of width 0 still takes 0 + 1.2 + 3.3 = 4.5 px, and a space
// 5.25 + 4.5 = 9.75 px.
double Advance(const SegmentGlyph& glyph, const SegmentStyle& style) {
  return glyph.width * style.unit + style.barWidth + style.spacing;
}

double DistanceToSegment(Point p, Point a, Point b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double length2 = dx * dx + dy * dy;
  // A bar of no length keeps t at 0, which avoids a division by zero and makes the full stop a
  // round dot.
  double t = 0.0;
  if (length2 > 0.0) {
    // The clamp gives bars their round ends: for a bar from (0, 0) to (4, 0), the point (6, 0)
    // gets t = 1.5, cut to 1, and so the distance 2.
    t = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / length2, 0.0, 1.0);
  }
  return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

// Samples per pixel along each axis: 16 x 16 gives every one of the 16 levels
// of the title strip a chance to appear on an edge.
constexpr int kSamples = 16;

void DrawGlyph(CoverageMap& map, const SegmentGlyph& glyph, double left, double top,
               const SegmentStyle& style) {
  const double half = style.barWidth / 2.0;
  // Bar centres lie half a bar inside the top and bottom edges, so capitals fill exactly `height`.
  const double span = style.height - style.barWidth;
  const double bottom = top + style.height;
  // Rows above the middle and below it are spaced separately, so the middle
  // bars can sit on a pixel row of their own.
  const double upper = span * style.middle / 4.0, lower = span * (1.0 - style.middle) / 4.0;
  // The two formulas meet at row 4. In the title face, `upper` is about 1.225 and `lower` 1.475,
  // so row 4 lands at 1 + 0.6 + 4.9 = 6.5 and row 8 at 6.5 + 5.9 = 12.4.
  const auto place = [&](double gx, double gy) {
    const double y = gy <= 4.0 ? gy * upper : 4.0 * upper + (gy - 4.0) * lower;
    return Point{left + half + gx * style.unit, top + half + y};
  };
  // The bottom edge stays put and higher points move right; the title face's top edge moves 0.12 *
  // 12 = 1.44 px.
  const auto lean = [&](Point p) { return Point{p.x + style.slant * (bottom - p.y), p.y}; };

  std::vector<std::pair<Point, Point>> bars;
  double minX = 1e9, minY = 1e9, maxX = -1e9, maxY = -1e9;
  for (const SegmentBar& bar : glyph.bars) {
    Point a = place(bar.x0, bar.y0), b = place(bar.x1, bar.y1);
    const double length = std::hypot(b.x - a.x, b.y - a.y);
    if (length > 0.0) {
      // Each end loses `gap` but at most half the bar, so a short bar shrinks to a dot at its
      // midpoint instead of turning round. A title top bar of 7 px gets cut = 0.1 and keeps 5.6
      // px.
      const double cut = std::min(style.gap, length / 2.0) / length;
      const Point d{b.x - a.x, b.y - a.y};
      a = {a.x + cut * d.x, a.y + cut * d.y};
      b = {b.x - cut * d.x, b.y - cut * d.y};
    }
    // Leaning comes after shortening, so `gap` is measured on the upright glyph.
    a = lean(a);
    b = lean(b);
    bars.emplace_back(a, b);
    minX = std::min({minX, a.x, b.x});
    maxX = std::max({maxX, a.x, b.x});
    minY = std::min({minY, a.y, b.y});
    maxY = std::max({maxY, a.y, b.y});
  }
  if (bars.empty()) {
    return;
  }

  // Pixels further than half a bar from the bars' bounding box cannot be touched. Clamping to the
  // map drops what sticks out of it.
  const int x0 = std::max(0, static_cast<int>(std::floor(minX - half)));
  const int x1 = std::min(map.width - 1, static_cast<int>(std::ceil(maxX + half)));
  const int y0 = std::max(0, static_cast<int>(std::floor(minY - half)));
  const int y1 = std::min(map.height - 1, static_cast<int>(std::ceil(maxY + half)));
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      int inside = 0;
      for (int sy = 0; sy < kSamples; ++sy) {
        for (int sx = 0; sx < kSamples; ++sx) {
          const Point p{x + (sx + 0.5) / kSamples, y + (sy + 0.5) / kSamples};
          for (const auto& [a, b] : bars) {
            // One hit is enough: a sample under two overlapping bars counts once, so the share
            // stays at most 1.
            if (DistanceToSegment(p, a, b) <= half) {
              ++inside;
              break;
            }
          }
        }
      }
      map.Cover(x, y, inside / double(kSamples * kSamples));
    }
  }
}

}  // namespace

// In the title face a lone 'D' measures 11.5 - 3.3 + 1.44 = 9.64 px; empty text measures 0.
double SegmentTextWidth(std::string_view text, const SegmentStyle& style) {
  double width = 0.0;
  for (char c : text) {
    width += Advance(GlyphFor(c), style);
  }
  // The last glyph needs no spacing after it, but its top leans out by the slant.
  return width > 0.0 ? width - style.spacing + style.slant * style.height : 0.0;
}

void DrawSegmentText(CoverageMap& map, std::string_view text, double left, double top,
                     const SegmentStyle& style) {
  for (char c : text) {
    // Glyphs are looked up while drawing, so when this throws, the ones before it are already on
    // the map.
    const SegmentGlyph& glyph = GlyphFor(c);
    DrawGlyph(map, glyph, left, top, style);
    left += Advance(glyph, style);
  }
}

}  // namespace artwork
