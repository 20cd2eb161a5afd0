// Drag and drop: the selection dragged out, a drop into the box, and a
// selection moved within it as one undo step.
#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QMimeData>
#include <algorithm>

#include "textview/text_view.h"
#include "textview/text_view_units.h"

namespace textview {

using text_units::Paragraphs;
using text_units::ToQString;

void TextView::StartDrag() {
  mightDrag_ = false;
  pressed_ = false;
  auto* drag = new QDrag(this);
  drag->setMimeData(createMimeDataFromSelection());
  const auto actions = readOnly_ ? Qt::CopyAction : Qt::MoveAction | Qt::CopyAction;
  // A move out of the box takes the text away; one within it moved it already.
  const auto action = drag->exec(actions, readOnly_ ? Qt::CopyAction : Qt::MoveAction);
  if (action == Qt::MoveAction && drag->target() != viewport() && drag->target() != this &&
      !readOnly_) {
    removeSelectedText();
  }
}

void TextView::dragEnterEvent(QDragEnterEvent* event) {
  if (readOnly_ || !canInsertFromMimeData(event->mimeData())) {
    event->ignore();
    return;
  }
  event->acceptProposedAction();
}

void TextView::dragMoveEvent(QDragMoveEvent* event) {
  mousePoint_ = event->position().toPoint();
  if (!autoScroll_.isActive()) {
    autoScroll_.start(100, this);
  }
  if (readOnly_ || !canInsertFromMimeData(event->mimeData())) {
    event->ignore();
    return;
  }
  // Only the drop caret follows the pointer: the selection is what is
  // dragged, and stays if the drag ends elsewhere or is given up.
  dropCaret_ = PositionAt(mousePoint_);
  viewport()->update();
  event->acceptProposedAction();
}

void TextView::dragLeaveEvent(QDragLeaveEvent*) { EndDragOver(); }

void TextView::EndDragOver() {
  autoScroll_.stop();
  if (dropCaret_) {
    dropCaret_.reset();
    viewport()->update();
  }
}

void TextView::dropEvent(QDropEvent* event) {
  EndDragOver();
  if (readOnly_ || !canInsertFromMimeData(event->mimeData())) {
    event->ignore();
    return;
  }
  const Position at = PositionAt(event->position().toPoint());
  if (event->source() == this && event->dropAction() == Qt::MoveAction && hasSelection()) {
    MoveSelection(at, event->mimeData()->text());
  } else {
    MoveTo(at, at, true);
    insertFromMimeData(event->mimeData());
  }
  event->acceptProposedAction();
}

// The selection dragged within the box leaves its place for the drop's, as
// one step to undo: the one edit from the nearer of the two places to the
// farther.
void TextView::MoveSelection(Position at, const QString& dropped) {
  bool pendingCr = false;
  const QString moved = ToQString(Paragraphs(dropped, pendingCr));
  const Position start = std::min(anchor_, caret_);
  const Position end = std::max(anchor_, caret_);
  Position caret = 0;
  if (at <= start) {
    Edit(at, end - at, moved + rawText(at, start - at), Step::kPaste);
    caret = at + moved.size();
  } else if (at >= end) {
    Edit(start, at - start, rawText(end, at - end) + moved, Step::kPaste);
    caret = at - (end - start) + moved.size();
  } else {
    Edit(start, end - start, moved, Step::kPaste);
    caret = start + moved.size();
  }
  MoveTo(caret, caret, true);
}

}  // namespace textview
