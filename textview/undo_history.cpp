/*
 * Keeps edits in one list that done_ splits into applied steps and undone ones. Record drops the
 * undone tail, then folds the new step into the last one or appends it. Undo and Redo only move
 * done_ and return a pointer into the list, so the caller changes the text itself, before the next
 * Record or Clear.
 */
#include "textview/undo_history.h"

namespace dorvexa {

namespace {

using Step = UndoHistory::Step;

UndoHistory::Position SizeOf(const std::u16string& units) {
  return static_cast<UndoHistory::Position>(units.size());
}

bool HasSeparator(const std::u16string& units) {
  return units.find(TextStore::kParagraphSeparator) != std::u16string::npos;
}

// Folds `next` into `previous` when it continues it as Qt's text boxes merge
// keystrokes: typing on at the end of an insertion, Backspace before a
// removal, Delete at the same place.
bool Merge(Step& previous, Step& next) {
  // A replacement (typed over a selection) goes on as an insertion.
  const bool previousInserts = !previous.added.empty();
  const bool previousRemoves = previous.added.empty() && !previous.removed.empty();
  // A replacement fails both tests as `next`, so it starts a step of its own.
  const bool nextInserts = next.removed.empty() && !next.added.empty();
  const bool nextRemoves = next.added.empty() && !next.removed.empty();
  if (previousInserts && nextInserts &&
      next.position == previous.position + SizeOf(previous.added)) {
    previous.added += next.added;
  } else if (previousRemoves && nextRemoves &&
             next.position + SizeOf(next.removed) == previous.position) {
    // Backspace over "c" at 2, then "b" at 1, gives "bc" at 1.
    previous.removed.insert(0, next.removed);
    previous.position = next.position;
  } else if (previousRemoves && nextRemoves && next.position == previous.position) {
    previous.removed += next.removed;
  } else {
    return false;
  }
  // The selection before stays that of the run's first edit, where undo returns.
  previous.anchorAfter = next.anchorAfter;
  previous.caretAfter = next.caretAfter;
  return true;
}

}  // namespace

void UndoHistory::Record(Step step, bool withPrevious, bool openAfter) {
  // Uncount the undone steps while their strings still exist.
  for (std::size_t k = done_; k < steps_.size(); ++k) {
    heldUnits_ -= steps_[k].removed.size() + steps_[k].added.size();
  }
  steps_.resize(done_);
  heldUnits_ += step.removed.size() + step.added.size();
  const bool separates = HasSeparator(step.removed) || HasSeparator(step.added);
  const bool merges = withPrevious && !separates && lastOpen_ && done_ > 0;
  // A failed Merge leaves `step` intact to be moved; a successful one leaves done_ equal to the
  // size.
  if (!merges || !Merge(steps_.back(), step)) {
    steps_.push_back(std::move(step));
    done_ = steps_.size();
  }
  lastOpen_ = openAfter && !separates;
}

bool UndoHistory::CanUndo() const { return done_ > 0; }

bool UndoHistory::CanRedo() const { return done_ < steps_.size(); }

const UndoHistory::Step* UndoHistory::Undo() {
  // Typing after an undo starts a new step, even if nothing was undone.
  lastOpen_ = false;
  if (!CanUndo()) return nullptr;
  return &steps_[--done_];
}

const UndoHistory::Step* UndoHistory::Redo() {
  lastOpen_ = false;
  if (!CanRedo()) return nullptr;
  return &steps_[done_++];
}

void UndoHistory::Clear() {
  steps_.clear();
  done_ = 0;
  lastOpen_ = false;
  heldUnits_ = 0;
}

std::size_t UndoHistory::HeldUnits() const { return heldUnits_; }

}  // namespace dorvexa
