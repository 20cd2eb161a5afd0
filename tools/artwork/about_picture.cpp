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
// The colour the segmented text is to show.
constexpr Colour kTextGreen{0x40 / 255.0, 0xD8 / 255.0, 0x40 / 255.0};
constexpr Colour kStrokeGlow{0.0, 0.62, 0.0};

// The JPEG keeps colour at half resolution: each 2 x 2 block of pixels shares
// the average of their four colours, laid over each pixel's own brightness.
// The segmented bars are about a pixel wide and share their blocks with the
// dark beside them, so painted in kTextGreen they would come out with about
// half its colour, a greyish #67CC6C. Painted in the fullest green of the same
// brightness (JFIF luma), with a glow of pure green beneath, they come out at
// about kTextGreen.
constexpr Colour FullestGreenOfSameLuma(Colour c) {
  constexpr double kRed = 0.299, kGreen = 0.587, kBlue = 0.114;
  const double luma = kRed * c.r + kGreen * c.g + kBlue * c.b;
  if (luma <= kGreen) {
    return {0.0, luma / kGreen, 0.0};
  }
  const double grey = (luma - kGreen) / (kRed + kBlue);
  return {grey, 1.0, grey};
}
constexpr Colour kTextPaint = FullestGreenOfSameLuma(kTextGreen);
constexpr Colour kTextGlow = kStrokeGlow;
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

std::uint8_t Channel(double value) {
  return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0, 1.0) * 255.0));
}

}  // namespace

CoverageMap AboutSegmentedText() {
  CoverageMap text(kWidth, kHeight);
  DrawSegmentText(text, kAboutTag, kTagCentreX - SegmentTextWidth(kAboutTag, kTagFace) / 2.0,
                  kTagCentreY - kTagFace.height / 2.0, kTagFace);
  DrawSegmentText(text, kFreeware, kFreewareLeft, kFreewareTop, kTextFace);
  DrawCentred(text, kWebAddress, kWebAddressTop, kTextFace);
  DrawCentred(text, kMailAddress, kMailAddressTop, kTextFace);
  return text;
}

RgbImage RenderAboutPicture() {
  CoverageMap strokes(kWidth, kHeight), paint(kWidth, kHeight);
  DrawWordmark(strokes, paint);
  const CoverageMap text = AboutSegmentedText();
  const CoverageMap strokeGlow = Blurred(strokes, kStrokeGlowRadius);
  const CoverageMap textGlow = Blurred(text, kTextGlowRadius);

  RgbImage picture(kWidth, kHeight);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const double stroke = strokes.At(x, y) * paint.At(x, y);
      const double letter = text.At(x, y);
      // The glow lies beneath: it shows only where the lettering leaves room.
      const double room = 1.0 - std::max(strokes.At(x, y), letter);
      const double sg = strokeGlow.At(x, y), tg = textGlow.At(x, y);
      const auto mix = [&](double Colour::*c) {
        return stroke * kStrokeGreen.*c + letter * kTextPaint.*c +
               room * (sg * kStrokeGlow.*c + tg * kTextGlow.*c);
      };
      picture.At(x, y) = {Channel(mix(&Colour::r)), Channel(mix(&Colour::g)),
                          Channel(mix(&Colour::b))};
    }
  }
  return picture;
}

}  // namespace artwork
