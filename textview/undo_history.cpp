#include "textview/undo_history.h"

namespace textview {

namespace {

using Step = UndoHistory::Step;

UndoHistory::Position SizeOf(std::u16string_view units) {
  return static_cast<UndoHistory::Position>(units.size());
}

bool HasSeparator(std::u16string_view units) {
  return units.find(TextStore::kParagraphSeparator) != std::u16string_view::npos;
}

// Whether `next` continues `previous` as Qt's text boxes merge keystrokes:
// typing on at the end of an insertion, Backspace before a removal, Delete at
// the same place.
enum class Merging { kNone, kTyping, kBackspace, kDelete };

Merging MergingOf(const Step& previous, const Step& next, UndoHistory::Position nextAdded) {
  // A replacement (typed over a selection) goes on as an insertion.
  const bool previousInserts = previous.addedSize > 0;
  const bool previousRemoves = previous.addedSize == 0 && !previous.removed.empty();
  const bool nextInserts = next.removed.empty() && nextAdded > 0;
  const bool nextRemoves = nextAdded == 0 && !next.removed.empty();
  if (previousInserts && nextInserts && next.position == previous.position + previous.addedSize) {
    return Merging::kTyping;
  }
  if (previousRemoves && nextRemoves && next.position + SizeOf(next.removed) == previous.position) {
    return Merging::kBackspace;
  }
  if (previousRemoves && nextRemoves && next.position == previous.position) {
    return Merging::kDelete;
  }
  return Merging::kNone;
}

// Folds `next` into `previous`. The one step that may allocate comes first,
// so a failure leaves `previous` as it was.
void Merge(Step& previous, const Step& next, UndoHistory::Position nextAdded, Merging merging) {
  switch (merging) {
    case Merging::kTyping:
      previous.addedSize += nextAdded;
      break;
    case Merging::kBackspace:
      previous.removed.insert(0, next.removed);
      previous.position = next.position;
      break;
    case Merging::kDelete:
      previous.removed += next.removed;
      break;
    case Merging::kNone:
      return;
  }
  previous.anchorAfter = next.anchorAfter;
  previous.caretAfter = next.caretAfter;
}

}  // namespace

void UndoHistory::Record(Step&& step, std::u16string_view added, bool withPrevious,
                         bool openAfter) {
  const Position addedSize = SizeOf(added);
  const bool separates = HasSeparator(step.removed) || HasSeparator(added);
  const bool mayMerge = withPrevious && !separates && lastOpen_ && done_ > 0;
  const Merging merging = mayMerge ? MergingOf(steps_[done_ - 1], step, addedSize) : Merging::kNone;
  // What may fail first (the merge, or room for one more step), what cannot
  // after: the steps that could be redone go only once the new one is in.
  if (merging != Merging::kNone) {
    Merge(steps_[done_ - 1], step, addedSize, merging);
  } else {
    steps_.reserve(done_ + 1);
  }
  for (std::size_t k = done_; k < steps_.size(); ++k) {
    heldUnits_ -= steps_[k].removed.size() + steps_[k].added.size();
  }
  steps_.erase(steps_.begin() + static_cast<std::ptrdiff_t>(done_), steps_.end());
  heldUnits_ += step.removed.size();
  if (merging == Merging::kNone) {
    step.addedSize = addedSize;
    std::u16string().swap(step.added);
    steps_.push_back(std::move(step));
    done_ = steps_.size();
  }
  lastOpen_ = openAfter && !separates;
}

bool UndoHistory::CanUndo() const { return done_ > 0; }

bool UndoHistory::CanRedo() const { return done_ < steps_.size(); }

const UndoHistory::Step* UndoHistory::ToUndo() {
  lastOpen_ = false;
  return CanUndo() ? &steps_[done_ - 1] : nullptr;
}

void UndoHistory::Undone(std::u16string&& added) noexcept {
  Step& step = steps_[--done_];
  step.added = std::move(added);
  heldUnits_ += step.added.size();
}

const UndoHistory::Step* UndoHistory::ToRedo() {
  lastOpen_ = false;
  return CanRedo() ? &steps_[done_] : nullptr;
}

void UndoHistory::Redone() noexcept {
  Step& step = steps_[done_++];
  heldUnits_ -= step.added.size();
  // Swapped with an empty string, not assigned one: that keeps the buffer.
  std::u16string().swap(step.added);
}

void UndoHistory::Clear() {
  steps_.clear();
  done_ = 0;
  lastOpen_ = false;
  heldUnits_ = 0;
}

std::size_t UndoHistory::HeldUnits() const { return heldUnits_; }

}  // namespace textview
