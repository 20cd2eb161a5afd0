// The lines on screen, their face and wrap, and where they stand in the
// viewport: the scroll bar, the line at a height, a line shaped as it shows,
// the caret's rectangle and the position at a point.
#include <QFontMetrics>
#include <QScrollBar>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

#include "textview/face_lines.h"
#include "textview/scroll_geometry.h"
#include "textview/text_view.h"
#include "textview/text_view_units.h"

namespace textview {

TextView::Position TextView::lineCount() const { return lines_->Layout().LineCount(); }

std::pair<TextView::Position, TextView::Position> TextView::lineRange(Position line) const {
  const auto found = lines_->Layout().LineAt(line);
  return {found.start, found.end};
}

QTextOption::WrapMode TextView::wordWrapMode() const { return lines_->Wrap(); }

void TextView::setWordWrapMode(QTextOption::WrapMode mode) {
  if (mode != QTextOption::WrapAnywhere) {
    mode = QTextOption::WrapAtWordBoundaryOrAnywhere;
  }
  if (mode == lines_->Wrap()) {
    return;
  }
  lines_->Show(lines_->Font(), mode);
  Relaid();
}

void TextView::prepareFont(const QFont& font, QTextOption::WrapMode mode) {
  if (mode != QTextOption::WrapAnywhere) {
    mode = QTextOption::WrapAtWordBoundaryOrAnywhere;
  }
  lines_->Prepare(font.resolve(this->font()), mode);
}

void TextView::buildPreparedFont() { lines_->BuildPrepared(); }

void TextView::Relaid() {
  x_ = -1;
  pageY_.reset();
  viewport()->update();
  if (!lines_->Pending()) {
    AdjustScrollBars();
    updateMicroFocus();
  } else if (!relayoutPosted_) {
    // The lines are built when first needed, after whatever else changes now.
    relayoutPosted_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
          relayoutPosted_ = false;
          AdjustScrollBars();
          updateMicroFocus();
        },
        Qt::QueuedConnection);
  }
}

int TextView::TopMargin() const {
  const Position top = TopLine();
  const auto& layout = lines_->Layout();
  return static_cast<int>(
      (top - layout.FirstLineOf(layout.LineAt(top).paragraph)) * lines_->Height() - TopOffset(top));
}

TextView::Position TextView::TopLine() const {
  // The bar may not know yet of fewer lines.
  return std::min<Position>(verticalScrollBar()->value(), lineCount() - 1);
}

int TextView::LineY(Position line) const {
  const Position rows = line - TopLine();
  return static_cast<int>(
      std::clamp<Position>(rows * lines_->Height() + TopMargin(), -(1 << 24), 1 << 24));
}

TextView::Position TextView::LineAtY(int y) const {
  const Position rows = scroll::RowsTo(y - TopMargin(), lines_->Height());
  return std::clamp<Position>(TopLine() + rows, 0, lineCount() - 1);
}

int TextView::FullyVisibleLines() const {
  return scroll::FullyVisibleLines(viewport()->height(), kMargin, lines_->Height());
}

bool TextView::FaceWaits() const {
  return !lines_->Measured() && store_.Empty() && preedit_.isEmpty() && !dropCaret_ &&
         window()->focusWidget() != this;
}

void TextView::MeasureWaitingFace() {
  if (measurePosted_) {
    return;
  }
  measurePosted_ = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        measurePosted_ = false;
        if (!barWaits_) {
          return;
        }
        // Still empty: every edit sets the bar. What the show left undone.
        lines_->Layout();
        AdjustScrollBars();
        if (isVisible()) {
          ensureCursorVisible();
        }
      },
      Qt::QueuedConnection);
}

void TextView::AdjustScrollBars() {
  // The bar stays as the view made it, 0 to 0.
  if (FaceWaits()) {
    barWaits_ = true;
    return;
  }
  barWaits_ = false;
  const Position count = lineCount();
  auto* bar = verticalScrollBar();
  int maximum = 0;
  int page = 0;
  if (isVisible()) {
    const Position fromBottom = std::min<Position>(count, FullyVisibleLines());
    maximum = text_units::SaturatedInt(std::max<Position>(count - fromBottom, 0));
    page = static_cast<int>(fromBottom);
  } else {
    maximum = text_units::SaturatedInt(std::max<Position>(count - 1, 0));
    const int spacing = QFontMetrics(font()).lineSpacing();
    page = spacing != 0 ? viewport()->height() / spacing : 0;
  }
  // An edit that leaves fewer lines than the top pushes the top up; Qt's box
  // may round that scroll as one towards the end.
  const auto& layout = lines_->Layout();
  bool roundsDown = false;
  if (bar->value() > maximum && topParagraph_ < store_.ParagraphCount()) {
    const Position first = layout.FirstLineOf(topParagraph_);
    const Position end = topParagraph_ + 1 < store_.ParagraphCount()
                             ? layout.FirstLineOf(topParagraph_ + 1)
                             : layout.LineCount();
    const Position newTop = std::min<Position>(maximum, count - 1);
    const Position newParagraph = layout.LineAt(newTop).paragraph;
    roundsDown = scroll::PushedUpRoundsDown(topInParagraph_, first, end - first, newTop,
                                            layout.FirstLineOf(newParagraph) == newTop);
  }
  bar->setRange(0, maximum);
  bar->setPageStep(page);
  if (roundsDown) {
    scrolledUp_ = false;
  }
}

void TextView::KeepTop() {
  // A face that waits for its lines is not built for this.
  if (lines_->Pending()) {
    return;
  }
  const auto& layout = lines_->Layout();
  const Position top = TopLine();
  topParagraph_ = layout.LineAt(top).paragraph;
  topInParagraph_ = top - layout.FirstLineOf(topParagraph_);
}

void TextView::SetTopLine(Position line) {
  verticalScrollBar()->setValue(
      static_cast<int>(std::clamp<Position>(line, 0, verticalScrollBar()->maximum())));
}

void TextView::ensureCursorVisible() {
  const auto& layout = lines_->Layout();
  const Position line = layout.LineOf(caret_);
  const qreal height = lines_->Height();
  const int viewHeight = viewport()->height();
  const qreal exact = lines_->ExactHeight();
  if (LineY(line) + exact >= viewHeight) {
    // The top that shows the caret's line as the last whole one; a plain
    // text box counts the top margin for every line of the first paragraph.
    Position newTop = line - static_cast<Position>(std::floor((viewHeight - exact) / height));
    if (newTop <= 0 || layout.LineAt(newTop).paragraph == 0) {
      newTop = std::max<Position>(
          0, line - static_cast<Position>(std::floor((viewHeight - exact - kMargin) / height)));
      if (layout.LineAt(newTop).paragraph != 0) {
        newTop = layout.FirstLineOf(1);
      }
    }
    SetTopLine(newTop);
  } else if (line < TopLine()) {
    SetTopLine(line);
  }
}

std::unique_ptr<QTextLayout> TextView::LayoutOf(Position line, bool withPreedit) const {
  const auto& lines = lines_->Layout();
  const auto range = lines.LineAt(line);
  const bool preedit = withPreedit && !preedit_.isEmpty() && caret_ >= range.start &&
                       caret_ <= range.end && lines.LineOf(caret_) == line;
  // A line that wraps is laid out with the next line, and one that ends at a
  // line separator with it, so that Qt itself ends it where its paragraph's
  // layout does: its hanging spaces, its selection and its caret positions
  // are then those of a line in a document.
  Position next = 0;
  if (!preedit && range.end < store_.Size()) {
    if (store_.At(range.end) == text_units::kLineSeparator) {
      next = 1;
    } else if (line + 1 < lines.LineCount()) {
      const auto following = lines.LineAt(line + 1);
      next = following.start == range.end ? following.end - range.end : 0;
    }
  }
  const Position length = range.end - range.start;
  auto layout = std::make_unique<QTextLayout>(rawText(range.start, length + next), lines_->Font());
  QTextOption option(Qt::AlignLeft);
  // The paragraph's direction, not the line's: a right-to-left one shows
  // at the right edge.
  const bool rightToLeft = RightToLeft(range.paragraph);
  option.setTextDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
  option.setWrapMode(next != 0 ? lines_->Wrap() : QTextOption::NoWrap);
  layout->setTextOption(option);
  layout->setCacheEnabled(true);
  if (preedit) {
    layout->setPreeditArea(static_cast<int>(caret_ - range.start), preedit_);
    layout->setFormats(preeditFormats_);
  }
  const auto breakUp = [&](qreal width) {
    layout->beginLayout();
    QTextLine first = layout->createLine();
    first.setLeadingIncluded(true);
    first.setLineWidth(width);
    first.setPosition(QPointF(kMargin, 0));
    // The rest lies far below, where no paint reaches.
    for (QTextLine rest = layout->createLine(); rest.isValid(); rest = layout->createLine()) {
      rest.setLineWidth(width);
      rest.setPosition(QPointF(kMargin, 1e7));
    }
    layout->endLayout();
    return first.textLength();
  };
  const qreal width = std::max(0, viewport()->width() - 2 * kMargin);
  // Unwrapped, a line aligns within the text's width only from the right.
  const qreal unwrapped = rightToLeft ? width : 1e7;
  if (next == 0) {
    breakUp(unwrapped);
  } else if (breakUp(width) != length) {
    // Qt ends the line elsewhere (at a break the line breaking does not
    // take): the line as broken, alone.
    option.setWrapMode(QTextOption::NoWrap);
    layout->setText(rawText(range.start, length));
    layout->setTextOption(option);
    breakUp(unwrapped);
  }
  return layout;
}

QRect TextView::cursorRect() const { return CursorRectF(caret_).toRect(); }

QRect TextView::cursorRect(Position position) const {
  return CursorRectF(std::clamp<Position>(position, 0, store_.Size())).toRect();
}

TextView::Position TextView::positionAt(const QPoint& point) const { return PositionAt(point); }

QRectF TextView::CursorRectF(Position position) const {
  const Position line = lines_->Layout().LineOf(position);
  const auto range = lines_->Layout().LineAt(line);
  // The input method's text shows at the caret, which stands after it.
  const bool atCaret = position == caret_ && !preedit_.isEmpty();
  const auto layout = LayoutOf(line, atCaret);
  const int at = static_cast<int>(position - range.start) + (atCaret ? preeditCursor_ : 0);
  return QRectF(layout->lineAt(0).cursorToX(at), LineY(line), cursorWidth(), lines_->Height());
}

TextView::Position TextView::PositionAt(const QPoint& point) const {
  // Below the last line is the end of the text, as in Qt's box.
  const Position last = lineCount() - 1;
  if (point.y() >= LineY(last) + lines_->Height()) {
    return store_.Size();
  }
  const Position line = LineAtY(point.y());
  const auto range = lines_->Layout().LineAt(line);
  const auto layout = LayoutOf(line, false);
  return range.start + layout->lineAt(0).xToCursor(point.x());
}

}  // namespace textview
