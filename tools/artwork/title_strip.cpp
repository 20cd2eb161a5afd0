#include "tools/artwork/title_strip.h"

#include <cmath>

#include "tools/artwork/coverage.h"
#include "tools/artwork/segment_font.h"

namespace artwork {

namespace {

constexpr int kWidth = 210;
constexpr int kHeight = 14;

constexpr double kLeft = 3.0;
constexpr double kTop = 1.0;
constexpr double kCapHeight = 12.0;
constexpr double kBarWidth = 1.2;
// The middle bars' centre on row 6 (y = 6.5): halfway would put them astride
// rows 6 and 7 and blur them into two dim rows.
constexpr double kMiddle = (6.5 - (kTop + kBarWidth / 2)) / (kCapHeight - kBarWidth);

// Capitals on rows 1 to 12, one dark row above and below; 4 units of 1.75 px,
// the bar and 3.3 px of spacing make the 11.5 px pitch.
constexpr SegmentStyle kTitleFace{.height = kCapHeight,
                                  .unit = 1.75,
                                  .barWidth = kBarWidth,
                                  .gap = 0.7,
                                  .middle = kMiddle,
                                  .slant = 0.12,
                                  .spacing = 3.3};

}  // namespace

IndexedImage RenderTitleStrip() {
  CoverageMap coverage(kWidth, kHeight);
  DrawSegmentText(coverage, kTitleStripCaption, kLeft, kTop, kTitleFace);

  IndexedImage strip(kWidth, kHeight);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      strip.At(x, y) =
          static_cast<std::uint8_t>(std::lround(coverage.At(x, y) * (kTitleLevels - 1)));
    }
  }
  return strip;
}

}  // namespace artwork
