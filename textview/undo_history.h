#pragma once

#include <cstddef>
#include <string>
#include <string_view>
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
    // What the step added: `addedSize` units, which while the step is applied
    // are the text's [position, position + addedSize), every later step being
    // undone before it is. So only an undone step holds them, in `added`, for
    // redo.
    Position addedSize = 0;
    std::u16string added;
    // The selection before and after the step (anchor and caret), restored by
    // undo and redo.
    Position anchorBefore = 0;
    Position caretBefore = 0;
    Position anchorAfter = 0;
    Position caretAfter = 0;
  };

  // Records a step the text has taken: `added` stands at `step.position` in
  // place of `step.removed`; the history keeps its size alone. A typed
  // character or a character deleted by a key may merge with the step
  // before; a paste, a cut or a replaced text never does.
  void Record(Step&& step, std::u16string_view added, bool mergeable) {
    Record(std::move(step), added, mergeable, mergeable);
  }
  // As Qt merges some steps on one side only: `withPrevious` lets the step
  // join the one before when it continues it, `openAfter` lets the next join
  // it (a paste takes the characters typed after it, not those before). An
  // insertion merges only at the end of an insertion or a replacement, a
  // removal only beside a removal; a step that adds or removes a paragraph
  // separator never merges. All or nothing: when memory runs out,
  // std::bad_alloc leaves the history, and `step`, as they were.
  void Record(Step&& step, std::u16string_view added, bool withPrevious, bool openAfter);

  bool CanUndo() const;
  // The steps applied, which undo takes back one by one.
  std::size_t Done() const { return done_; }
  bool CanRedo() const;

  // Undo and redo come in two halves, so that one the text refuses changes
  // nothing here. Asking for a step ends the typing that later keystrokes
  // could join, as any undo or redo does.
  // The step to reverse (take its `addedSize` units at `position` out of the
  // text, put back `removed`), or null.
  const Step* ToUndo();
  // The step ToUndo gave is reversed: the history moves back over it and
  // keeps `added`, the units taken out of the text, for redo.
  void Undone(std::u16string&& added) noexcept;
  // The step to apply again (`added` in place of its `removed`), or null.
  const Step* ToRedo();
  // The step ToRedo gave is applied again: its copy of `added` goes, as the
  // text holds those units now.
  void Redone() noexcept;

  void Clear();

  // Code units held (what the steps removed, and added in those undone), for
  // the memory the box keeps beside its text.
  std::size_t HeldUnits() const;

 private:
  std::vector<Step> steps_;
  std::size_t done_ = 0;  // steps_[0, done_) are applied
  bool lastOpen_ = false;
  std::size_t heldUnits_ = 0;
};

}  // namespace textview
