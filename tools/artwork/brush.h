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

// A broad brush held at an angle: strokes along `angle` (radians, clockwise
// from the right, as y runs down) come out `thinnest` times their knot width,
// strokes across it at the full width.
struct BrushNib {
  double angle;
  double thinnest;
};

// Paints the stroke into `cover` with anti-aliased edges. `core` receives how
// deep inside the stroke each pixel lies, 1 on its centre line falling to 0 at
// its edge, for shading the body of the stroke.
void DrawBrushStroke(CoverageMap& cover, CoverageMap& core, const BrushStroke& stroke,
                     const BrushNib& nib);

}  // namespace artwork
