#include "textview/face_lines.h"

#include <QFontMetricsF>
#include <QString>
#include <algorithm>
#include <cmath>

namespace textview {

namespace {

LineLayout::Wrap WrapOf(QTextOption::WrapMode mode) {
  return mode == QTextOption::WrapAnywhere ? LineLayout::Wrap::kAnywhere
                                           : LineLayout::Wrap::kAtWordBoundaryOrAnywhere;
}

LineLayout::Advance Fixed(qreal pixels) {
  return static_cast<LineLayout::Advance>(std::lround(pixels * 64));
}

}  // namespace

FaceLines::FaceLines(const TextStore& store, const QFont& font, QTextOption::WrapMode wrap,
                     int width, int margin)
    : store_(store), width_(width), margin_(margin) {
  // Built when first asked for: a new view is usually given its width (and
  // often its face) before it shows, and each build measures the face.
  shown_.wanted = Look{font, wrap};
  shown_.stale = true;
}

void FaceLines::Show(QFont font, QTextOption::WrapMode wrap) {
  Look look{std::move(font), wrap};
  if (!shown_.Built()) {
    shown_.wanted = std::move(look);
    return;
  }
  shown_.wanted = shown_.lines->look;
  shown_.stale = false;
  if (shown_.lines->look.Is(look)) {
    return;
  }
  if (other_ && other_->Built() && other_->lines->look.Is(look)) {
    // The face shown so far stays ready for a switch back.
    std::swap(*shown_.lines, *other_->lines);
    shown_.wanted = shown_.lines->look;
    other_->wanted = other_->lines->look;
    return;
  }
  if (other_ && !other_->Built() && other_->wanted.Is(look)) {
    Face made = Make(look);
    other_->wanted = shown_.lines->look;
    other_->lines = std::move(shown_.lines);
    shown_.wanted = made.look;
    shown_.lines = std::move(made);
    return;
  }
  shown_.wanted = look;
  shown_.stale = true;
}

void FaceLines::Prepare(QFont font, QTextOption::WrapMode wrap) {
  Look look{std::move(font), wrap};
  if (!shown_.Built()) {
    Resolve();
  }
  if (shown_.lines->look.Is(look) || (other_ && other_->wanted.Is(look))) {
    return;
  }
  if (store_.Size() <= kPreparedAtOnce) {
    if (other_ && !other_->Built()) {
      other_.reset();
    }
    Face made = Make(look);
    other_ = Slot{std::move(look), std::move(made)};
  } else {
    other_ = Slot{std::move(look), std::nullopt};
  }
}

void FaceLines::BuildPrepared() {
  if (other_ && !other_->Built()) {
    other_->lines = Make(other_->wanted);
  }
}

void FaceLines::SetWidth(int width) {
  if (width == width_) {
    return;
  }
  width_ = width;
  if (!shown_.Built()) {
    return;
  }
  // Lines that wait for their face are built once, at the new width.
  shown_.lines = Make(shown_.wanted);
  shown_.stale = false;
  if (other_ && other_->Built()) {
    other_->lines = Make(other_->lines->look);
  }
}

void FaceLines::Apply(const TextStore::Edit& edit) {
  // Lines not built yet are built from the text as it then stands.
  if (shown_.Built()) {
    shown_.lines->layout->Apply(edit);
  }
  if (!other_ || !other_->Built()) {
    return;
  }
  // An edit that adds as much as a long text set leaves the other face, as
  // that text does, to the switch that asks for it: following it would break
  // the added text a second time and keep a second set of its lines.
  if (edit.added > kPreparedAtOnce) {
    other_->lines.reset();
    return;
  }
  other_->lines->layout->Apply(edit);
}

bool FaceLines::Settled() const {
  return (!shown_.Built() || shown_.lines->layout->Settled()) &&
         (!other_ || !other_->Built() || other_->lines->layout->Settled());
}

bool FaceLines::Settle(LineLayout::Position lines) {
  Resolve();
  bool settled = shown_.lines->layout->Settle(lines);
  if (other_ && other_->Built()) {
    settled = other_->lines->layout->Settle(lines) && settled;
  }
  return settled;
}

void FaceLines::Rebuild() {
  Face shown = Make(shown_.wanted);
  // A long new text shows in one face first; the other is built when a
  // switch asks for it, so the text shows in half the time.
  std::optional<Slot> other;
  if (other_) {
    other = Slot{other_->wanted, std::nullopt};
    if (store_.Size() <= kPreparedAtOnce) {
      other->lines = Make(other_->wanted);
    }
  }
  shown_.wanted = shown.look;
  shown_.lines = std::move(shown);
  shown_.stale = false;
  other_ = std::move(other);
}

void FaceLines::Resolve() {
  if (shown_.stale) {
    shown_.lines = Make(shown_.wanted);
    shown_.stale = false;
  }
}

FaceLines::Face FaceLines::Make(const Look& look) const {
  const QFontMetricsF metrics(look.font);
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
  face.look = look;
  // A line of a plain document is as high as its ascent, descent and
  // leading together, rounded up to whole pixels.
  const auto height = Fixed(metrics.ascent()) + Fixed(metrics.descent()) +
                      std::max<LineLayout::Advance>(0, Fixed(metrics.leading()));
  face.height = std::max(1, (height + 63) / 64);
  face.exactHeight = height / 64.0;
  const LineLayout::Advance lineWidth = std::max(0, width_ - 2 * margin_) * 64;
  face.layout = std::make_unique<LineLayout>(store_, advanceOf, lineWidth, Fixed(kTabStop),
                                             WrapOf(look.wrap), overhangOf, kerningOf);
  return face;
}

}  // namespace textview
