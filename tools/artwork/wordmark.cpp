#include "tools/artwork/wordmark.h"

#include <numbers>

namespace artwork {

const std::vector<BrushStroke>& WordmarkStrokes() {
  static const std::vector<BrushStroke> strokes = {
      // D: the stem, then the bowl from a flourish at the left over the top,
      // round the right and back under the foot of the stem.
      {{{34, 14, 3}, {33, 40, 8}, {29, 70, 8}, {25, 96, 5}, {22, 102, 2}}},
      {{{10, 30, 1.5},
        {16, 14, 3},
        {34, 7, 4},
        {54, 12, 6},
        {64, 34, 8},
        {62, 64, 8},
        {50, 90, 7},
        {32, 102, 5},
        {14, 100, 3},
        {9, 92, 1.5}}},
      // o: the lozenge, corner by corner, closing where it began.
      {{{114, 22, 3},
        {114, 22, 3},
        {93, 42, 6},
        {73, 66, 7},
        {73, 66, 7},
        {88, 86, 7},
        {104, 103, 6},
        {104, 103, 6},
        {125, 80, 4},
        {145, 58, 5},
        {145, 58, 5},
        {130, 40, 6},
        {112, 21, 4},
        {106, 28, 2}}},
      // r: stem and shoulder.
      {{{152, 46, 3}, {151, 70, 7}, {149, 100, 5}}},
      {{{151, 64, 2}, {156, 49, 4}, {165, 44, 5}, {170, 50, 3}}},
      // v: down and up again.
      {{{170, 46, 3}, {174, 70, 7}, {180, 100, 6}, {180, 100, 6}, {186, 72, 3}, {194, 45, 3}}},
      // e: the eye, then round the belly into the join.
      {{{198, 76, 2},
        {211, 70, 4},
        {213, 54, 5},
        {206, 44, 5},
        {198, 54, 6},
        {196, 80, 7},
        {202, 98, 6},
        {213, 98, 4},
        {217, 92, 2}}},
      // x: the falling stroke, then the crossing one.
      {{{214, 46, 2}, {222, 72, 7}, {232, 101, 5}}},
      {{{234, 46, 3}, {224, 72, 4}, {214, 101, 3}}},
      // a: the bowl, then the stem with its tail.
      {{{247, 52, 3}, {238, 47, 5}, {232, 70, 6}, {236, 98, 5}, {248, 80, 3}}},
      {{{249, 46, 3}, {248, 72, 7}, {246, 96, 5}, {250, 102, 2}}},
  };
  return strokes;
}

BrushNib WordmarkNib() { return {.angle = -std::numbers::pi / 5.0, .thinnest = 0.45}; }

void DrawWordmark(CoverageMap& cover, CoverageMap& core) {
  const BrushNib nib = WordmarkNib();
  for (const BrushStroke& stroke : WordmarkStrokes()) DrawBrushStroke(cover, core, stroke, nib);
}

}  // namespace artwork
