#include "textview/undo_history.h"

namespace dorvexa {

void UndoHistory::Record(Step step, bool mergeable) {
  steps_.resize(done_);
  if (mergeable && lastMergeable_ && !steps_.empty()) {
    auto& last = steps_.back();
    const bool typing = step.removed.empty() && last.removed.empty() &&
                        step.position == last.position + static_cast<Position>(last.added.size());
    const bool deleting = step.added.empty() && last.added.empty();
    const auto removed = static_cast<Position>(step.removed.size());
    if (typing || (deleting &&
                   (step.position == last.position || step.position + removed == last.position))) {
      if (typing) {
        last.added += step.added;
      } else if (step.position == last.position) {
        last.removed += step.removed;
      } else {
        last.removed = step.removed + last.removed;
        last.position = step.position;
      }
      last.anchorAfter = step.anchorAfter;
      last.caretAfter = step.caretAfter;
      return;
    }
  }
  steps_.push_back(std::move(step));
  done_ = steps_.size();
  lastMergeable_ = mergeable;
}

bool UndoHistory::CanUndo() const { return done_ > 0; }
bool UndoHistory::CanRedo() const { return done_ < steps_.size(); }

const UndoHistory::Step* UndoHistory::Undo() {
  lastMergeable_ = false;
  return done_ > 0 ? &steps_[--done_] : nullptr;
}

const UndoHistory::Step* UndoHistory::Redo() {
  lastMergeable_ = false;
  return done_ < steps_.size() ? &steps_[done_++] : nullptr;
}

void UndoHistory::Clear() {
  steps_.clear();
  done_ = 0;
  lastMergeable_ = false;
}

std::size_t UndoHistory::HeldUnits() const {
  std::size_t units = 0;
  for (const auto& step : steps_) {
    units += step.removed.size() + step.added.size();
  }
  return units;
}

}  // namespace dorvexa
