#pragma once

#include <vector>

#include "tools/artwork/brush.h"
#include "tools/artwork/coverage.h"

namespace artwork {

// The hand-lettered "Dorvexa" of the About picture, stroke by stroke, in the
// picture's pixels. Its "o" is a lozenge left open inside for the tag.
const std::vector<BrushStroke>& WordmarkStrokes();
// The brush the wordmark is lettered with.
Brush WordmarkBrush();

// Paints the wordmark's strokes; see DrawBrushStroke for the two maps.
void DrawWordmark(CoverageMap& cover, CoverageMap& paint);

}  // namespace artwork
