#include "tools/artwork/about_picture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "tools/artwork/coverage.h"
#include "tools/artwork/segment_font.h"
#include "tools/artwork/wordmark.h"

namespace artwork {

namespace {

constexpr int kWidth = 258;
constexpr int kHeight = 154;

// Colours as fractions of full intensity per channel.
struct Colour {
  double r, g, b;
};
constexpr Colour kStrokeGreen{3 / 255.0, 245 / 255.0, 3 / 255.0};
constexpr Colour kTextGreen{0x40 / 255.0, 0xD8 / 255.0, 0x40 / 255.0};
constexpr Colour kStrokeGlow{0.0, 0.62, 0.0};
constexpr Colour kTextGlow{0.05, 0.55, 0.05};
constexpr double kStrokeGlowRadius = 4.0;
constexpr double kTextGlowRadius = 1.6;

constexpr SegmentStyle kTagFace{.height = 18.0,
                                .unit = 2.4,
                                .barWidth = 1.6,
                                .gap = 0.6,
                                .middle = 0.5,
                                .slant = 0.12,
                                .spacing = 3.4};
constexpr SegmentStyle kTextFace{.height = 11.0,
                                 .unit = 1.78,
                                 .barWidth = 1.1,
                                 .gap = 0.45,
                                 .middle = 0.5,
                                 .slant = 0.12,
                                 .spacing = 2.6};

// The tag sits in the middle of the lozenge, whose centre is x = 109: its
// cells are centred 4 px further left, as the "1" fills only the right of its
// cell. FREEWARE stands above "exa".
constexpr char kTag[] = "1.5";
constexpr double kTagCentreX = 105.0;
constexpr double kTagCentreY = 62.0;
constexpr char kFreeware[] = "FREEWARE";
constexpr double kFreewareLeft = 149.0;
constexpr double kFreewareTop = 14.0;
// The addresses in the face's capitals, which stay legible at this size where
// lower case would not. The "@" reaches two pixels above and below the line.
constexpr char kWebAddress[] = "WWW.DORVEXA.EXAMPLE";
constexpr double kWebAddressTop = 116.0;
constexpr char kMailAddress[] = "INFO@DORVEXA.EXAMPLE";
constexpr double kMailAddressTop = 136.0;

void DrawCentred(CoverageMap& map, std::string_view text, double top, const SegmentStyle& style) {
  DrawSegmentText(map, text, (kWidth - SegmentTextWidth(text, style)) / 2.0, top, style);
}

void DrawSegmentedText(CoverageMap& text) {
  DrawSegmentText(text, kTag, kTagCentreX - SegmentTextWidth(kTag, kTagFace) / 2.0,
                  kTagCentreY - kTagFace.height / 2.0, kTagFace);
  DrawSegmentText(text, kFreeware, kFreewareLeft, kFreewareTop, kTextFace);
  DrawCentred(text, kWebAddress, kWebAddressTop, kTextFace);
  DrawCentred(text, kMailAddress, kMailAddressTop, kTextFace);
}

std::uint8_t Channel(double value) {
  return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0, 1.0) * 255.0));
}

}  // namespace

RgbImage RenderAboutPicture() {
  CoverageMap strokes(kWidth, kHeight), paint(kWidth, kHeight), text(kWidth, kHeight);
  DrawWordmark(strokes, paint);
  DrawSegmentedText(text);
  const CoverageMap strokeGlow = Blurred(strokes, kStrokeGlowRadius);
  const CoverageMap textGlow = Blurred(text, kTextGlowRadius);

  RgbImage picture(kWidth, kHeight);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const double stroke = strokes.at(x, y) * paint.at(x, y);
      const double letter = text.at(x, y);
      // The glow lies beneath: it shows only where the lettering leaves room.
      const double room = 1.0 - std::max(strokes.at(x, y), letter);
      const double sg = strokeGlow.at(x, y), tg = textGlow.at(x, y);
      const auto mix = [&](double Colour::*c) {
        return stroke * kStrokeGreen.*c + letter * kTextGreen.*c +
               room * (sg * kStrokeGlow.*c + tg * kTextGlow.*c);
      };
      picture.at(x, y) = {Channel(mix(&Colour::r)), Channel(mix(&Colour::g)),
                          Channel(mix(&Colour::b))};
    }
  }
  return picture;
}

}  // namespace artwork
