// The caret and the selection: moving them, and what is told of it.
#include <QAccessible>
#include <QApplication>
#include <algorithm>

#include "textview/text_view.h"
#include "textview/text_view_units.h"

namespace textview {

using text_units::SaturatedInt;

void TextView::removeSelectedText() {
  if (hasSelection()) {
    ReplaceSelection(QString(), Step::kRemoval);
  }
}

QString TextView::selectedText() const {
  const Position start = std::min(anchor_, caret_);
  return rawText(start, std::max(anchor_, caret_) - start);
}

void TextView::setSelection(Position anchor, Position caret) { MoveTo(anchor, caret, true); }

void TextView::MoveTo(Position anchor, Position caret, bool ensureVisible, bool tellCaret) {
  pageY_.reset();
  const Position size = store_.Size();
  anchor = std::clamp<Position>(anchor, 0, size);
  caret = std::clamp<Position>(caret, 0, size);
  const bool caretMoved = lastCaret_ != caret;
  const bool hadSelection = lastCaret_ != lastAnchor_;
  anchor_ = anchor;
  caret_ = caret;
  if (ensureVisible) {
    ensureCursorVisible();
  }
  ShowCaret();
  viewport()->update();
  lastCaret_ = caret;
  if (caretMoved) {
    if (QAccessible::isActive()) {
      QAccessibleTextCursorEvent event(this, SaturatedInt(caret));
      QAccessible::updateAccessibility(&event);
    }
    if (tellCaret) {
      emit cursorPositionChanged();
    }
  }
  // As Qt's text boxes: a change of whether there is a selection, or of a
  // selection that stays, is a selection change.
  const bool hasSel = anchor != caret;
  if (anchor != lastAnchor_ || caretMoved) {
    lastAnchor_ = anchor;
    if (hadSelection != hasSel) {
      emit copyAvailable(hasSel);
    }
    if (hadSelection != hasSel || hasSel) {
      if (QAccessible::isActive()) {
        QAccessibleTextSelectionEvent event(this, SaturatedInt(anchor), SaturatedInt(caret));
        QAccessible::updateAccessibility(&event);
      }
      emit selectionChanged();
    }
  }
  updateMicroFocus();
}

void TextView::ShowCaret() {
  caretShown_ = hasFocus();
  if (caretShown_ && QApplication::cursorFlashTime() > 0) {
    caretBlink_.start(QApplication::cursorFlashTime() / 2, this);
  } else {
    caretBlink_.stop();
  }
}

// Qt's box does not tell of the caret's move here.
void TextView::selectAll() { MoveTo(0, store_.Size(), false, false); }

}  // namespace textview
