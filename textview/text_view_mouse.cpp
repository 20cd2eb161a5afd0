// The mouse: clicks, double and triple clicks that select words and
// paragraphs, dragging a selection out, and scrolling while it goes on.
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <algorithm>

#include "textview/face_lines.h"
#include "textview/text_view.h"
#include "textview/text_view_units.h"
#include "textview/word_motion.h"

namespace textview {

// A left press either selects a paragraph, extends the selection, waits to see whether a drag
// begins, or places the caret. The flags it sets tell mouseMoveEvent and mouseReleaseEvent how to
// go on. A middle press is only accepted here; its paste comes with the release.
void TextView::mousePressEvent(QMouseEvent* event) {
  const QPoint point = event->position().toPoint();
  if (event->button() != Qt::LeftButton) {
    event->setAccepted(event->button() == Qt::MiddleButton);
    return;
  }
  event->accept();
  pressed_ = true;
  mightDrag_ = false;
  if (tripleClick_.isActive() &&
      (point - tripleClickPoint_).manhattanLength() < QApplication::startDragDistance()) {
    // The paragraph with its break, as Qt's box selects it.
    const Position paragraph = store_.ParagraphOf(caret_);
    // The caret is where the double click left it, so its paragraph is the one clicked. One unit
    // more takes in the break: a paragraph [0, 5) selects 0 to 6. The last paragraph has no break,
    // hence the limit.
    const Position start = store_.ParagraphStart(paragraph);
    const Position end = std::min(store_.ParagraphEnd(paragraph) + 1, store_.Size());
    tripleClick_.stop();
    blockSelection_ = {start, end};
    MoveTo(start, end, true);
    return;
  }
  if (event->modifiers() == Qt::ShiftModifier) {
    SelectTo(point, true);
    return;
  }
  const Position at = PositionAt(point);
  // Both ends count as inside. The caret stays put for now, and a release without a drag moves it.
  if (hasSelection() && at >= std::min(anchor_, caret_) && at <= std::max(anchor_, caret_)) {
    // Perhaps the start of dragging the selection away.
    mightDrag_ = true;
    pressPoint_ = point;
    return;
  }
  // Forgotten here, so that a drag from this press selects by characters, from the anchor set
  // below.
  ClearMouseSelections();
  MoveTo(at, at, true);
}

void TextView::ClearMouseSelections() {
  wordSelection_.reset();
  blockSelection_.reset();
}

void TextView::mouseMoveEvent(QMouseEvent* event) {
  if (!(event->buttons() & Qt::LeftButton) || !pressed_) {
    event->ignore();
    return;
  }
  // Kept for AutoScroll, which runs without a mouse event of its own.
  mousePoint_ = event->position().toPoint();
  if (mightDrag_) {
    if ((mousePoint_ - pressPoint_).manhattanLength() > QApplication::startDragDistance()) {
      StartDrag();
    }
    return;
  }
  SelectTo(mousePoint_, false);
  if (viewport()->rect().contains(mousePoint_)) {
    // Outside the viewport a timer takes over. It isn't started anew while active, or steady
    // movement would keep putting off its next tick.
    autoScroll_.stop();
  } else if (!autoScroll_.isActive()) {
    autoScroll_.start(100, this);
  }
}

// A Shift+click scrolls to the caret; a drag does not, as in Qt's box: the
// automatic scrolling alone moves the view, and a line half in view stays so.
void TextView::SelectTo(const QPoint& point, bool ensureVisible) {
  const Position at = PositionAt(point);
  // Asked before wordSelection_, which is still set from the double click that came before a
  // triple click.
  if (blockSelection_) {
    ExtendBlockwise(at, ensureVisible);
  } else if (wordSelection_) {
    ExtendWordwise(at, point.x(), ensureVisible);
  } else {
    MoveTo(anchor_, at, ensureVisible);
  }
}

// Extends from the double-clicked word, which stays selected whole: the anchor goes to whichever
// of its ends is farther from the pointer.
void TextView::ExtendWordwise(Position at, int x, bool ensureVisible) {
  const auto [first, last] = *wordSelection_;
  if (at >= first && at <= last) {
    MoveTo(first, last, ensureVisible);
    return;
  }
  // Qt's box takes the word under the pointer only while the pointer is
  // over it, and then to its nearer end.
  const Position start = StartOfWord(store_, at);
  const Position end = EndOfWord(store_, start);
  const auto& layout = lines_->Layout();
  const Position line = layout.LineOf(start);
  // At a word's start, on no word, or on a word broken across lines, the selection stays as it
  // was.
  if (start == at || end == start || layout.LineOf(end) != line) {
    return;
  }
  const auto shaped = LayoutOf(line, false);
  const Position lineStart = layout.LineAt(line).start;
  const qreal startX = shaped->lineAt(0).cursorToX(static_cast<int>(start - lineStart));
  const qreal endX = shaped->lineAt(0).cursorToX(static_cast<int>(end - lineStart));
  if (x < startX || x > endX) {
    return;
  }
  // With the word 10 to 15 chosen, the right half of a word 20 to 26 gives anchor 10 and caret 26;
  // the left half of a word 2 to 6 gives anchor 15 and caret 2.
  MoveTo(at < last ? last : first, x - startX < endX - x ? start : end, ensureVisible);
}

// As ExtendWordwise, by whole paragraphs and without regard to x. With 6 to 12 chosen, a pointer
// at 3 in the first paragraph gives anchor 12 and caret 0.
void TextView::ExtendBlockwise(Position at, bool ensureVisible) {
  const auto [first, last] = *blockSelection_;
  if (at >= first && at <= last) {
    MoveTo(first, last, ensureVisible);
    return;
  }
  const Position paragraph = store_.ParagraphOf(at);
  if (at < last) {
    MoveTo(last, store_.ParagraphStart(paragraph), ensureVisible);
  } else {
    MoveTo(first, std::min(store_.ParagraphEnd(paragraph) + 1, store_.Size()), ensureVisible);
  }
}

void TextView::AutoScroll() {
  QRect visible = viewport()->rect();
  if (dropCaret_) {
    // A drag scrolls within a margin inside the edges.
    const int dx = std::min(visible.width() / 3, 20);
    const int dy = std::min(visible.height() / 3, 20);
    visible.adjust(dx, dy, -dx, -dy);
  } else {
    // The text may have scrolled under a still pointer, so the selection is brought up to it at
    // each tick.
    SelectTo(mousePoint_, false);
  }
  // Negative while the pointer is between top and bottom, even if it is out sideways; from 0 up it
  // grows with the distance outside.
  const int delta = std::max(mousePoint_.y() - visible.top(), visible.bottom() - mousePoint_.y()) -
                    visible.height();
  if (delta >= 0) {
    // The farther out, the shorter the wait: up to 7 gives 4900 / 49 = 100 ms, 14 gives 25 ms. The
    // lower bound also keeps a delta of 0 from dividing by zero.
    const int speed = std::max(delta, 7);
    autoScroll_.start(4900 / (speed * speed), this);
    verticalScrollBar()->triggerAction(mousePoint_.y() < visible.center().y()
                                           ? QAbstractSlider::SliderSingleStepSub
                                           : QAbstractSlider::SliderSingleStepAdd);
  }
}

void TextView::mouseReleaseEvent(QMouseEvent* event) {
  autoScroll_.stop();
  const QPoint point = event->position().toPoint();
  if (event->button() == Qt::LeftButton) {
    // The press on the selection left the caret alone, so the click is carried out now: the
    // selection goes and the caret is placed.
    if (mightDrag_) {
      mightDrag_ = false;
      ClearMouseSelections();
      const Position at = PositionAt(point);
      MoveTo(at, at, true);
    }
    if (pressed_) {
      pressed_ = false;
      // Once at the end of the press, not at every move of the drag.
      SetPrimarySelection();
    }
    event->accept();
  } else if (event->button() == Qt::MiddleButton && !readOnly_ &&
             QGuiApplication::clipboard()->supportsSelection()) {
    const Position at = PositionAt(point);
    ClearMouseSelections();
    // The caret goes to the click before the paste, and stays there if the clipboard has no data
    // to give.
    MoveTo(at, at, true);
    const QMimeData* source = QGuiApplication::clipboard()->mimeData(QClipboard::Selection);
    if (source != nullptr) {
      insertFromMimeData(source);
    }
    event->accept();
  } else {
    event->ignore();
  }
}

void TextView::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    event->ignore();
    return;
  }
  const QPoint point = event->position().toPoint();
  const Position at = PositionAt(point);
  ClearMouseSelections();
  const auto& layout = lines_->Layout();
  const auto line = layout.LineAt(layout.LineOf(at));
  // An empty line has no word, so only the caret is placed.
  if (line.end > line.start) {
    const auto word = WordAt(store_, at);
    MoveTo(word.first, word.second, true);
    SetPrimarySelection();
  } else {
    MoveTo(at, at, true);
  }
  // Read back after MoveTo, as that keeps positions within the text. On an empty line the range is
  // empty, but a drag still goes by words.
  wordSelection_ = {std::min(anchor_, caret_), std::max(anchor_, caret_)};
  // Qt sends this event in place of the second press, so the state that a drag needs is set here
  // too.
  pressed_ = true;
  mightDrag_ = false;
  tripleClickPoint_ = point;
  // Arms the triple click: mousePressEvent looks for this timer and for a point near this one.
  tripleClick_.start(QApplication::doubleClickInterval(), this);
  event->accept();
}

void TextView::contextMenuEvent(QContextMenuEvent* event) {
  QMenu* menu = createStandardContextMenu(event->pos());
  // popup() returns at once, so the menu has to delete itself when it closes.
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->popup(event->globalPos());
}

}  // namespace textview
