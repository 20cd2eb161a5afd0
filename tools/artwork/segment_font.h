#pragma once

#include <string_view>
#include <vector>

#include "tools/artwork/coverage.h"

namespace artwork {

// The segmented face of the title strip and the About picture: every glyph is
// a few straight bars, as on a digital display, on a grid whose x runs from 0
// (left) to the glyph's width and whose y runs from 0 (top of the capitals)
// over 4 (middle) to 8 (baseline). Bars stop a little short of the points
// where they meet, which leaves the display's small gaps.
struct SegmentBar {
  double x0, y0, x1, y1;
};

struct SegmentGlyph {
  char character;
  double width;  // in grid units, usually 4
  std::vector<SegmentBar> bars;
};

// Every glyph of the face, held as data.
const std::vector<SegmentGlyph>& SegmentGlyphs();
// The glyph for a character, or nullptr if the face has none.
const SegmentGlyph* FindSegmentGlyph(char character);

// How large and how slanted the face is drawn, in pixels.
struct SegmentStyle {
  double height;    // a capital from its top edge to its bottom edge
  double unit;      // one horizontal grid unit
  double barWidth;  // the bars' thickness
  double gap;       // how far a bar stops short of a meeting point
  double middle;    // where grid row 4 lies between the top and bottom bars, 0.5 halfway
  double slant;     // rightward lean: pixels per pixel of height
  double spacing;   // from one glyph's right edge to the next one's left edge
};

// The distance from the text's left edge to its right edge, lean included.
// Both functions throw std::invalid_argument for a character the face lacks,
// so that no lettering silently loses a letter.
double SegmentTextWidth(std::string_view text, const SegmentStyle& style);

// Draws the text with the bottom left corner of its first glyph at `left` and
// the top of its capitals at `top`; every pixel gets the share of it that the
// bars cover.
void DrawSegmentText(CoverageMap& map, std::string_view text, double left, double top,
                     const SegmentStyle& style);

}  // namespace artwork
