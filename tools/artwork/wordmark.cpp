#include "tools/artwork/wordmark.h"

#include <numbers>

namespace artwork {

const std::vector<BrushStroke>& WordmarkStrokes() {
  static const std::vector<BrushStroke> strokes = {
      // D: the stem, then the bowl from a flourish at the left over the top,
      // round the right and back under the foot of the stem.
      {{{36, 12, 4}, {35, 30, 10}, {32, 60, 12}, {28, 88, 10}, {25, 100, 5}}},
      {{{10, 34, 2},
        {14, 18, 4},
        {28, 10, 6},
        {46, 10, 8},
        {58, 20, 10},
        {62, 44, 11},
        {59, 70, 11},
        {50, 91, 10},
        {36, 102, 7},
        {20, 102, 5},
        {11, 96, 3},
        {10, 89, 1.5}}},
      // o: the lozenge, its left half and its right half, both from the top.
      {{{116, 22, 9}, {95, 43, 10}, {76, 64, 10}, {76, 64, 10}, {90, 83, 10}, {104, 102, 8}}},
      {{{116, 22, 9}, {128, 40, 10}, {141, 58, 10}, {141, 58, 10}, {123, 80, 10}, {104, 102, 8}}},
      // r: stem and shoulder.
      {{{152, 42, 4}, {151, 52, 8}, {150, 80, 8}, {148, 101, 5}}},
      {{{151, 62, 2}, {154, 50, 4}, {159, 44, 5.5}, {164, 45, 6}}},
      // v: down and up again.
      {{{171, 42, 3},
        {173, 58, 8},
        {177, 100, 7},
        {177, 100, 7},
        {183, 70, 7},
        {189, 46, 7},
        {192, 41, 4}}},
      // e: the eye, then round the belly into the join.
      {{{193, 74, 2},
        {201, 70, 5},
        {206, 60, 6},
        {203, 46, 7},
        {196, 46, 7},
        {191, 60, 8},
        {191, 82, 8},
        {197, 99, 7},
        {205, 99, 5},
        {210, 93, 2}}},
      // x: the falling stroke, then the crossing one.
      {{{210, 44, 3}, {216, 70, 8}, {227, 101, 5}}},
      {{{229, 44, 3}, {221, 70, 5}, {211, 101, 3}}},
      // a: the bowl, then the stem with its tail.
      {{{245, 52, 3},
        {240, 45, 6},
        {233, 54, 7},
        {230, 76, 7},
        {234, 98, 6},
        {242, 92, 4},
        {246, 76, 3}}},
      {{{248, 42, 3}, {247, 56, 8}, {246, 86, 8}, {246, 97, 5}, {250, 102, 3}}},
  };
  return strokes;
}

Brush WordmarkBrush() {
  return {.angle = -std::numbers::pi / 5.0,
          .thinnest = 0.35,
          .flank = 0.8,
          .bristleSpacing = 2.5,
          .dryEnd = 0.3,
          .streak = 0.45,
          .tremor = 0.08};
}

void DrawWordmark(CoverageMap& cover, CoverageMap& paint) {
  const Brush brush = WordmarkBrush();
  for (const BrushStroke& stroke : WordmarkStrokes()) {
    DrawBrushStroke(cover, paint, stroke, brush);
  }
}

}  // namespace artwork
