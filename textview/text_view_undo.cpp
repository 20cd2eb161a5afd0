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
    if (const UndoHistory::Step* step = history_.ToUndo()) {
      Replay(*step, true);
    }
  });
}

void TextView::redo() {
  Refusable([this] {
    if (const UndoHistory::Step* step = history_.ToRedo()) {
      Replay(*step, false);
    }
  });
}

// An undone or redone step: what it added gives way to what it removed, or
// the other way, and the caret follows what came in. The history hears of it
// once the text has taken it, before anyone else does; refused, it changes
// nothing.
void TextView::Replay(const UndoHistory::Step& step, bool undoing) {
  // Undoing, the units the step added are the store's: copied out for redo
  // before anything changes, as the copy is what may run out of memory.
  std::u16string taken = undoing ? store_.Text(step.position, step.addedSize) : std::u16string();
  const std::u16string& out = undoing ? taken : step.removed;
  const std::u16string& in = undoing ? step.removed : step.added;
  const Position position = step.position;
  const auto outCount = static_cast<Position>(out.size());
  const auto inCount = static_cast<Position>(in.size());
  const QString removedText = QAccessible::isActive() ? ToQString(out) : QString();
  Apply(position, outCount, in, out);
  if (undoing) {
    history_.Undone(std::move(taken));
  } else {
    history_.Redone();
  }
  AfterChange(position, outCount, inCount, removedText);
  MoveTo(position + inCount, position + inCount, true);
  EmitUndoState();
}

}  // namespace textview
