#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "textview/text_store.h"

namespace textview {

// The edits of a text box, to undo and redo. Typing and deleting character
// by character merges into one step, as in Qt's own text boxes: a run of
// typed characters is undone at once.
class UndoHistory {
 public:
  using Position = TextStore::Position;

  struct Step {
    Position position = 0;
    std::u16string removed;
    std::u16string added;
    // The selection before and after the step (anchor and caret), restored by
    // undo and redo.
    Position anchorBefore = 0;
    Position caretBefore = 0;
    Position anchorAfter = 0;
    Position caretAfter = 0;
  };

  // A typed character or a character deleted by a key may merge with the
  // step before; a paste, a cut or a replaced text never does.
  void Record(Step&& step, bool mergeable) { Record(std::move(step), mergeable, mergeable); }
  // As Qt merges some steps on one side only: `withPrevious` lets the step
  // join the one before when it continues it, `openAfter` lets the next join
  // it (a paste takes the characters typed after it, not those before). An
  // insertion merges only at the end of an insertion or a replacement, a
  // removal only beside a removal; a step that adds or removes a paragraph
  // separator never merges. All or nothing: when memory runs out,
  // std::bad_alloc leaves the history, and `step`, as they were.
  void Record(Step&& step, bool withPrevious, bool openAfter);

  bool CanUndo() const;
  // The steps applied, which Undo takes back one by one.
  std::size_t Done() const { return done_; }
  bool CanRedo() const;

  // The step to reverse (remove its `added` at `position`, put back
  // `removed`), or null; the history moves back one step.
  const Step* Undo();
  // The step to apply again, or null.
  const Step* Redo();

  void Clear();

  // Code units held, for the memory the box keeps.
  std::size_t HeldUnits() const;

 private:
  std::vector<Step> steps_;
  std::size_t done_ = 0;  // steps_[0, done_) are applied
  bool lastOpen_ = false;
  std::size_t heldUnits_ = 0;
};

}  // namespace textview
