#include "textview/face_lines.h"

#include <QFontMetricsF>
#include <QString>
#include <algorithm>
#include <cmath>

namespace dorvexa {

namespace {

LineLayout::Wrap WrapOf(QTextOption::WrapMode mode) {
  return mode == QTextOption::WrapAnywhere ? LineLayout::Wrap::kAnywhere
                                           : LineLayout::Wrap::kAtWordBoundaryOrAnywhere;
}

LineLayout::Advance Fixed(qreal pixels) {
  return static_cast<LineLayout::Advance>(std::lround(pixels * 64));
}

}  // namespace

FaceLines::Face FaceLines::Make(const QFont& font, QTextOption::WrapMode wrap) const {
  const QFontMetricsF metrics(font);
  // Qt's advances are 26.6 fixed point; a character beyond the Basic
  // Multilingual Plane is measured as the pair of units it is.
  auto advanceOf = [metrics](char32_t character) -> LineLayout::Advance {
    if (QChar::requiresSurrogates(character)) {
      return Fixed(metrics.horizontalAdvance(QString::fromUcs4(&character, 1)));
    }
    return Fixed(metrics.horizontalAdvance(QChar(character)));
  };
  // Ink past the advance (a negative right bearing), which Qt counts for
  // a line's last unit.
  auto overhangOf = [metrics](char16_t unit) -> LineLayout::Advance {
    return QChar::isSurrogate(unit) ? 0 : Fixed(-metrics.rightBearing(QChar(unit)));
  };
  // What a pair shaped together lacks of its two advances.
  auto kerningOf = [metrics, advanceOf](char16_t first, char16_t second) {
    const QChar units[] = {QChar(first), QChar(second)};
    return Fixed(metrics.horizontalAdvance(QString(units, 2))) - advanceOf(first) -
           advanceOf(second);
  };
  Face face;
  face.font = font;
  face.wrap = wrap;
  // A line of a plain document is as high as its ascent, descent and
  // leading together, rounded up to whole pixels.
  const auto height = Fixed(metrics.ascent()) + Fixed(metrics.descent()) +
                      std::max<LineLayout::Advance>(0, Fixed(metrics.leading()));
  face.height = std::max(1, (height + 63) / 64);
  face.exactHeight = height / 64.0;
  const LineLayout::Advance lineWidth = std::max(0, width_ - 2 * margin_) * 64;
  face.layout = std::make_unique<LineLayout>(store_, advanceOf, lineWidth, Fixed(kTabStop),
                                             WrapOf(wrap), overhangOf, kerningOf);
  return face;
}

}  // namespace dorvexa
