#pragma once

#include <vector>

#include "tools/artwork/coverage.h"

namespace artwork {

// A point the brush passes through, with the stroke's full width there.
struct BrushKnot {
  double x, y, width;
};

// One stroke of the brush: a smooth curve through its knots. A knot given
// twice in a row makes a sharp corner there instead of a bend.
struct BrushStroke {
  std::vector<BrushKnot> knots;
};

// A broad, flat brush held at an angle, and how it lays its paint down.
struct Brush {
  // Strokes along `angle` (radians, clockwise from the right, as y runs down)
  // come out `thinnest` times their knot width, strokes across it at the full
  // width.
  double angle;
  double thinnest;
  // Paint at the stroke's edges, as a share of the paint on its centre line.
  double flank;
  // Towards the end of a stroke the brush runs dry: over the last `dryEnd`
  // share of its length the paint breaks into streaks `bristleSpacing` pixels
  // apart, up to `streak` darker between them at the very end.
  double bristleSpacing;
  double dryEnd;
  double streak;
  // How much the width wavers along a stroke, as a share of it.
  double tremor;
};

// Paints the stroke: `cover` receives the share of each pixel inside the
// stroke, with anti-aliased edges; `paint` how much paint lies there, 0 to 1.
void DrawBrushStroke(CoverageMap& cover, CoverageMap& paint, const BrushStroke& stroke,
                     const Brush& brush);

}  // namespace artwork
