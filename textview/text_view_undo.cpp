// Undo and redo: a step replayed through the store and the lines, and the
// signals that tell whether either is available.
#include <QAccessible>
#include <algorithm>

#include "textview/text_view.h"
#include "textview/text_view_units.h"

namespace textview {

using text_units::ToQString;

bool TextView::isUndoAvailable() const { return history_.CanUndo(); }
bool TextView::isRedoAvailable() const { return history_.CanRedo(); }

void TextView::EmitUndoState() {
  // Told on a change only, as Qt's box tells it.
  if (history_.CanUndo() != undoTold_) {
    undoTold_ = history_.CanUndo();
    emit undoAvailable(undoTold_);
  }
  if (history_.CanRedo() != redoTold_) {
    redoTold_ = history_.CanRedo();
    emit redoAvailable(redoTold_);
  }
}

void TextView::undo() {
  Refusable([this] {
    if (const UndoHistory::Step* step = history_.Undo()) {
      Replay(step->position, step->added, step->removed, true);
    }
  });
}

void TextView::redo() {
  Refusable([this] {
    if (const UndoHistory::Step* step = history_.Redo()) {
      Replay(step->position, step->removed, step->added, false);
    }
  });
}

// An undone or redone step: `out` at `position` gives way to `in`, and the
// caret follows what came in. Refused, the history goes back to the step.
void TextView::Replay(Position position, const std::u16string& out, const std::u16string& in,
                      bool undoing) {
  const auto outCount = static_cast<Position>(out.size());
  const auto inCount = static_cast<Position>(in.size());
  QString removedText;
  try {
    removedText = QAccessible::isActive() ? ToQString(out) : QString();
    Apply(position, outCount, in, out);
  } catch (...) {
    undoing ? history_.Redo() : history_.Undo();
    throw;
  }
  AfterChange(position, outCount, inCount, removedText);
  MoveTo(position + inCount, position + inCount, true);
  EmitUndoState();
}

}  // namespace textview
