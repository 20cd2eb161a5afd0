// Painting the lines in view, the selection, the preedit and the caret.
#include <QPaintEvent>
#include <QPainter>
#include <QTextLayout>
#include <algorithm>

#include "textview/face_lines.h"
#include "textview/text_view.h"
#include "textview/text_view_units.h"

namespace textview {

void TextView::paintEvent(QPaintEvent* event) {
  if (barWaits_) {
    MeasureWaitingFace();
  }
  // An empty line without a caret draws nothing.
  if (FaceWaits()) {
    return;
  }
  QPainter painter(viewport());
  const QRect area = event->rect();
  // Nothing is drawn in the right margin but the caret.
  QRect clip = area;
  clip.setRight(std::min(clip.right(), viewport()->width() - kMargin + cursorWidth()));
  painter.setClipRect(clip);
  const QPalette& colours = palette();
  painter.setPen(colours.text().color());
  QTextLayout::FormatRange selection;
  const auto group = hasFocus() ? QPalette::Active : QPalette::Inactive;
  selection.format.setBackground(colours.brush(group, QPalette::Highlight));
  selection.format.setForeground(colours.brush(group, QPalette::HighlightedText));
  const Position selectionStart = std::min(anchor_, caret_);
  const Position selectionEnd = std::max(anchor_, caret_);
  // An input method may hide the caret in its text.
  const bool caretVisible =
      caretShown_ && !readOnly_ && (preedit_.isEmpty() || !preeditHidesCaret_);
  const auto& layout = lines_->Layout();
  const Position count = layout.LineCount();
  // While a drag is over the box, the caret shows where the drop goes, and
  // the selection stays.
  const Position shownCaret = dropCaret_.value_or(caret_);
  const Position caretLine = layout.LineOf(shownCaret);
  const int height = lines_->Height();
  for (Position line = std::max<Position>(LineAtY(area.top()) - 1, 0); line < count; ++line) {
    const int y = LineY(line);
    if (y > area.bottom()) {
      break;
    }
    if (y + height < area.top()) {
      continue;
    }
    const auto range = layout.LineAt(line);
    const auto text = LayoutOf(line, line == caretLine);
    QList<QTextLayout::FormatRange> selections;
    if (selectionStart != selectionEnd && selectionEnd >= range.start &&
        selectionStart <= range.end + 1) {
      // As a document gives it to the paragraph's layout: one past the
      // line's start at most, so that a selection from an earlier line is
      // one that does not start in it.
      const Position from = std::max(selectionStart, range.start - 1);
      const Position to = std::min(selectionEnd, range.end + 2);
      selection.start = static_cast<int>(from - range.start);
      selection.length = static_cast<int>(to - from);
      selections.append(selection);
    }
    text->draw(&painter, QPointF(0, y), selections, area);
    if (line == caretLine && (dropCaret_ || caretVisible)) {
      const int at =
          static_cast<int>(shownCaret - range.start) + (preedit_.isEmpty() ? 0 : preeditCursor_);
      text->drawCursor(&painter, QPointF(0, y), at, cursorWidth());
    }
  }
}

}  // namespace textview
