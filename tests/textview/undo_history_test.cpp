#include "textview/undo_history.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace textview {
namespace {

using Position = UndoHistory::Position;
using Step = UndoHistory::Step;

// A text box's edits as they reach the history: each one applied to `text`
// and recorded with the flags the box gives it.
struct Box {
  std::u16string text;
  UndoHistory history;

  void Do(Position position, Position removed, const std::u16string& added, bool withPrevious,
          bool openAfter) {
    Step step;
    step.position = position;
    step.removed =
        text.substr(static_cast<std::size_t>(position), static_cast<std::size_t>(removed));
    step.anchorBefore = step.caretBefore = position + removed;
    step.anchorAfter = step.caretAfter = position + static_cast<Position>(added.size());
    text.replace(static_cast<std::size_t>(position), static_cast<std::size_t>(removed), added);
    history.Record(std::move(step), added, withPrevious, openAfter);
  }
  void Type(Position position, std::u16string units) {
    Do(position, 0, std::move(units), true, true);
  }
  void Backspace(Position caret) { Do(caret - 1, 1, u"", true, true); }
  void Delete(Position caret) { Do(caret, 1, u"", true, true); }
  void TypeOver(Position from, Position to, std::u16string units) {
    Do(from, to - from, std::move(units), true, true);
  }
  void RemoveSelection(Position from, Position to) { Do(from, to - from, u"", false, false); }
  void Paste(Position position, std::u16string units) {
    Do(position, 0, std::move(units), false, true);
  }

  // As the box does: what the step added is taken from the text, for redo.
  bool Undo() {
    const Step* step = history.ToUndo();
    if (step == nullptr) return false;
    const auto at = static_cast<std::size_t>(step->position);
    const auto size = static_cast<std::size_t>(step->addedSize);
    std::u16string taken = text.substr(at, size);
    text.replace(at, size, step->removed);
    history.Undone(std::move(taken));
    return true;
  }
  bool Redo() {
    const Step* step = history.ToRedo();
    if (step == nullptr) return false;
    text.replace(static_cast<std::size_t>(step->position), step->removed.size(), step->added);
    history.Redone();
    return true;
  }
  // The text after each undo, back to the start.
  std::vector<std::u16string> UndoAll() {
    std::vector<std::u16string> texts;
    while (Undo()) texts.push_back(text);
    return texts;
  }
};

struct MergeCase {
  const char* name;
  std::u16string initial;
  void (*edits)(Box&);
  // Newest undo first, ending in `initial`. The length matters too, as it is the number of steps
  // the edits must have merged into.
  std::vector<std::u16string> afterEachUndo;
};

// What Qt 6.4's QPlainTextEdit undoes at once, keystroke by keystroke.
TEST(UndoHistory, MergesKeystrokesAsQtTextBoxesDo) {
  // In the case of typing after Backspace the text runs a, ab, a, ac. Its undos give a, ab and the
  // empty text, so the two letters typed first are one step, while the Backspace and the last
  // letter are one each.
  const MergeCase cases[] = {
      {"typing, spaces included",
       u"",
       [](Box& b) { b.Type(0, u"a"), b.Type(1, u"b"), b.Type(2, u" "), b.Type(3, u"c"); },
       {u""}},
      {"typing elsewhere starts a step",
       u"",
       [](Box& b) { b.Type(0, u"a"), b.Type(1, u"b"), b.Type(0, u"c"); },
       {u"ab", u""}},
      {"Backspace and then Delete at the same place",
       u"abcdef",
       [](Box& b) { b.Backspace(4), b.Backspace(3), b.Delete(2), b.Delete(2); },
       {u"abcdef"}},
      {"Delete and then Backspace before it",
       u"ab",
       [](Box& b) { b.Delete(1), b.Backspace(1); },
       {u"ab"}},
      {"typing after Backspace and Backspace after typing",
       u"",
       [](Box& b) { b.Type(0, u"a"), b.Type(1, u"b"), b.Backspace(2), b.Type(1, u"c"); },
       {u"a", u"ab", u""}},
      {"typing over a selection goes on with the typing after it",
       u"hello world",
       [](Box& b) { b.TypeOver(0, 5, u"x"), b.Type(1, u"y"), b.Type(2, u"z"); },
       {u"hello world"}},
      {"typing over a selection does not join the typing before",
       u"",
       [](Box& b) { b.Type(0, u"a"), b.Type(1, u"b"), b.TypeOver(0, 1, u"x"), b.Type(1, u"y"); },
       {u"ab", u""}},
      {"a replacement does not join a replacement",
       u"ab",
       [](Box& b) { b.TypeOver(0, 2, u"x"), b.TypeOver(0, 1, u"y"); },
       {u"x", u"ab"}},
      {"Backspace after typing over a selection",
       u"hello world",
       [](Box& b) { b.TypeOver(0, 5, u"x"), b.Type(1, u"y"), b.Backspace(2); },
       {u"xy world", u"hello world"}},
      {"a removed selection joins no removal",
       u"abcdef",
       [](Box& b) { b.Backspace(6), b.RemoveSelection(3, 5), b.Backspace(3); },
       {u"abc", u"abcde", u"abcdef"}},
      {"a paste takes the typing after it, not before",
       u"",
       [](Box& b) { b.Type(0, u"a"), b.Paste(1, u"PP"), b.Type(3, u"b"); },
       {u"a", u""}},
      {"a paste does not join a paste",
       u"",
       [](Box& b) { b.Paste(0, u"PP"), b.Paste(2, u"PP"); },
       {u"PP", u""}},
      {"a paragraph break merges on neither side",
       u"",
       [](Box& b) { b.Type(0, u"a"), b.Type(1, u"\u2029"), b.Type(2, u"c"), b.Type(3, u"d"); },
       {u"a\u2029", u"a", u""}},
      {"Backspace over a paragraph break merges on neither side",
       u"ab\u2029cd",
       [](Box& b) { b.Backspace(4), b.Backspace(3), b.Backspace(2); },
       {u"abd", u"ab\u2029d", u"ab\u2029cd"}},
      {"a line break within the paragraph is typed like a letter",
       u"",
       [](Box& b) { b.Type(0, u"a"), b.Type(1, u"\u2028"), b.Type(2, u"\t"); },
       {u""}},
  };
  for (const MergeCase& c : cases) {
    // A fresh box for each case keeps steps from leaking into the next, and EXPECT lets the
    // remaining cases run after a mismatch.
    Box box{c.initial, {}};
    c.edits(box);
    EXPECT_EQ(box.UndoAll(), c.afterEachUndo) << c.name;
  }
}

TEST(UndoHistory, AMergedStepKeepsTheFirstSelectionBeforeAndTheLastAfter) {
  // A character typed at `position` with the selection before it.
  const auto typed = [](Position position, Position anchorBefore, Position caretBefore) {
    Step step;
    step.position = position;
    step.anchorBefore = anchorBefore;
    step.caretBefore = caretBefore;
    step.anchorAfter = step.caretAfter = position + 1;
    return step;
  };
  UndoHistory history;
  history.Record(typed(3, 1, 3), u"a", true);
  history.Record(typed(4, 4, 4), u"b", true);
  const Step* step = history.ToUndo();
  ASSERT_NE(step, nullptr);
  EXPECT_EQ(step->addedSize, 2);
  EXPECT_EQ(step->anchorBefore, 1);
  EXPECT_EQ(step->caretBefore, 3);
  EXPECT_EQ(step->anchorAfter, 5);
  EXPECT_EQ(step->caretAfter, 5);
  history.Undone(u"ab");
  EXPECT_FALSE(history.CanUndo());
  EXPECT_EQ(history.ToUndo(), nullptr);
}

// A pasted text is in the box's text once: the step that added it keeps its
// size, and a copy only while it is undone, for redo. Typing that joins the
// paste only makes it longer.
TEST(UndoHistory, KeepsNoCopyOfWhatAnAppliedStepAdded) {
  const std::u16string pasted(100000, u'p');
  Box box{u"ab", {}};
  box.Paste(1, pasted);
  box.Type(1 + static_cast<Position>(pasted.size()), u"t");
  EXPECT_EQ(box.history.HeldUnits(), 0u);
  ASSERT_TRUE(box.Undo());
  EXPECT_EQ(box.text, u"ab");
  EXPECT_EQ(box.history.HeldUnits(), pasted.size() + 1);
  ASSERT_TRUE(box.Redo());
  EXPECT_EQ(box.text, u"a" + pasted + u"tb");
  EXPECT_EQ(box.history.HeldUnits(), 0u);
  // A replacement keeps what it removed, which the text no longer has.
  box.TypeOver(0, 1, u"x");
  EXPECT_EQ(box.history.HeldUnits(), 1u);
  EXPECT_EQ(box.UndoAll(), (std::vector<std::u16string>{u"a" + pasted + u"tb", u"ab"}));
  EXPECT_EQ(box.history.HeldUnits(), 1 + 1 + pasted.size() + 1);
}

// After an undo, typing neither joins the step undone nor keeps the redo steps.
TEST(UndoHistory, RecordingAfterUndoDropsTheRedoSteps) {
  Box box;
  box.Type(0, u"a");
  box.Type(1, u"b");
  ASSERT_TRUE(box.Undo());
  EXPECT_TRUE(box.history.CanRedo());
  EXPECT_EQ(box.history.HeldUnits(), 2u);
  box.Type(0, u"c");
  box.Type(1, u"d");
  EXPECT_FALSE(box.history.CanRedo());
  EXPECT_EQ(box.history.HeldUnits(), 0u);
  EXPECT_EQ(box.UndoAll(), std::vector<std::u16string>{u""});
  EXPECT_TRUE(box.Redo());
  EXPECT_EQ(box.text, u"cd");
  box.history.Clear();
  EXPECT_FALSE(box.history.CanUndo());
  EXPECT_FALSE(box.history.CanRedo());
  EXPECT_EQ(box.history.HeldUnits(), 0u);
}

// The units an edit removed and added.
struct Moved {
  std::size_t removed;
  std::size_t added;
};

// A random edit of the box's text, never empty.
Moved RandomEdit(Box& box, std::mt19937_64& random, bool withPrevious, bool openAfter) {
  const auto size = static_cast<Position>(box.text.size());
  const auto position = static_cast<Position>(random() % static_cast<std::uint64_t>(size + 1));
  const Position removed = std::min<Position>(size - position, static_cast<Position>(random() % 3));
  std::u16string added(random() % 3, static_cast<char16_t>(u'a' + random() % 3));
  if (random() % 20 == 0) added = u"\u2029";
  if (removed == 0 && added.empty()) added = u"x";
  const Moved moved{static_cast<std::size_t>(removed), added.size()};
  box.Do(position, removed, added, withPrevious, openAfter);
  return moved;
}

// Steps that never merge, undone and redone at random and recorded over: every
// undo and redo gives back the text of that moment, and the history holds what
// every step removed and what the steps undone added.
TEST(UndoHistory, UndoAndRedoRestoreEveryStateOfARandomSession) {
  std::mt19937_64 random(10);
  Box box;
  std::vector<std::u16string> states{u""};  // the text after each step held
  std::size_t done = 0;
  std::vector<Moved> steps;  // steps[k] led from states[k] to states[k + 1]
  for (int round = 0; round < 5000; ++round) {
    const std::uint64_t action = random() % 10;
    if (action < 3) {
      ASSERT_EQ(box.Undo(), done > 0);
      if (done > 0) {
        ASSERT_EQ(box.text, states[--done]);
      }
    } else if (action < 5) {
      ASSERT_EQ(box.Redo(), done + 1 < states.size());
      if (done + 1 < states.size()) {
        ASSERT_EQ(box.text, states[++done]);
      }
    } else {
      const Moved moved = RandomEdit(box, random, false, random() % 2 == 0);
      states.resize(done + 1);
      states.push_back(box.text);
      steps.resize(done);
      steps.push_back(moved);
      ++done;
    }
    std::size_t held = 0;
    for (std::size_t k = 0; k < steps.size(); ++k) {
      held += steps[k].removed + (k < done ? 0 : steps[k].added);
    }
    ASSERT_EQ(box.history.HeldUnits(), held);
  }
  while (box.Undo()) {
    ASSERT_EQ(box.text, states[--done]);
  }
  EXPECT_EQ(done, 0u);
}

// Merging keystrokes at random: the undos pass back through some of the texts
// the session had, in order, to the first; the redos forward to the last.
TEST(UndoHistory, MergedStepsUndoToEarlierTextsOfTheSession) {
  std::mt19937_64 random(11);
  for (int session = 0; session < 50; ++session) {
    Box box;
    std::vector<std::u16string> texts{box.text};
    for (int edit = 0; edit < 200; ++edit) {
      RandomEdit(box, random, random() % 5 != 0, random() % 5 != 0);
      texts.push_back(box.text);
    }
    const std::u16string last = box.text;
    // Starts one entry before the current text and searches only towards older ones, so undos
    // cannot jump forward. After a, ab, abc, a merged step may skip ab and land on a.
    auto seen = texts.rbegin() + 1;
    while (box.Undo()) {
      seen = std::find(seen, texts.rend(), box.text);
      ASSERT_NE(seen, texts.rend()) << session;
    }
    EXPECT_EQ(box.text, u"");
    while (box.Redo()) {
    }
    EXPECT_EQ(box.text, last);
  }
}

}  // namespace
}  // namespace textview
