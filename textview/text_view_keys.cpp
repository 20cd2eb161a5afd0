// The keys: moving, editing, and what a read-only box still answers.
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScrollBar>
#include <algorithm>

#include "textview/face_lines.h"
#include "textview/text_view.h"
#include "textview/text_view_units.h"
#include "textview/word_motion.h"

namespace textview {

using text_units::kLineSeparator;

// The flag is what keyPressEvent, inputMethodEvent and the drag handlers test before they change
// text. The widget attribute goes with it, so that Qt stops offering input methods to a box that
// would refuse them. The caret and the selection stay as they are.
void TextView::setReadOnly(bool readOnly) {
  readOnly_ = readOnly;
  setAttribute(Qt::WA_InputMethodEnabled, !readOnly);
  ShowCaret();
  viewport()->update();
}

// Page moves, select all and copy are tried first, then MoveKey, then EditKey; the first that
// knows the key takes it. A read-only box branches off before any of them, so EditKey need not
// test the flag itself.
void TextView::keyPressEvent(QKeyEvent* event) {
  if (readOnly_) {
    ReadOnlyKey(event);
    return;
  }
  if (event->matches(QKeySequence::MoveToNextPage)) {
    PageMove(true, QTextCursor::MoveAnchor);
  } else if (event->matches(QKeySequence::MoveToPreviousPage)) {
    PageMove(false, QTextCursor::MoveAnchor);
  } else if (event->matches(QKeySequence::SelectNextPage)) {
    PageMove(true, QTextCursor::KeepAnchor);
    SetPrimarySelection();
  } else if (event->matches(QKeySequence::SelectPreviousPage)) {
    PageMove(false, QTextCursor::KeepAnchor);
    SetPrimarySelection();
  } else if (event->matches(QKeySequence::SelectAll)) {
    selectAll();
    SetPrimarySelection();
  } else if (event->matches(QKeySequence::Copy)) {
    copy();
  } else if (!MoveKey(event) && !EditKey(event)) {
    // Ignored, the event goes on to the parent widget.
    event->ignore();
    return;
  }
  event->accept();
  ShowCaret();
}

// Looks the key up in a table and hands its operation to moveCursor. The answer is true for a
// known key even when the caret has nowhere to go, so Left at the text's start reaches neither
// EditKey nor the parent.
bool TextView::MoveKey(QKeyEvent* event) {
  static constexpr struct {
    QKeySequence::StandardKey key;
    QTextCursor::MoveOperation operation;
    QTextCursor::MoveMode mode;
  } kMoves[] = {
      {QKeySequence::MoveToNextChar, QTextCursor::Right, QTextCursor::MoveAnchor},
      {QKeySequence::MoveToPreviousChar, QTextCursor::Left, QTextCursor::MoveAnchor},
      {QKeySequence::SelectNextChar, QTextCursor::Right, QTextCursor::KeepAnchor},
      {QKeySequence::SelectPreviousChar, QTextCursor::Left, QTextCursor::KeepAnchor},
      {QKeySequence::SelectNextWord, QTextCursor::WordRight, QTextCursor::KeepAnchor},
      {QKeySequence::SelectPreviousWord, QTextCursor::WordLeft, QTextCursor::KeepAnchor},
      {QKeySequence::SelectStartOfLine, QTextCursor::StartOfLine, QTextCursor::KeepAnchor},
      {QKeySequence::SelectEndOfLine, QTextCursor::EndOfLine, QTextCursor::KeepAnchor},
      {QKeySequence::SelectStartOfBlock, QTextCursor::StartOfBlock, QTextCursor::KeepAnchor},
      {QKeySequence::SelectEndOfBlock, QTextCursor::EndOfBlock, QTextCursor::KeepAnchor},
      {QKeySequence::SelectStartOfDocument, QTextCursor::Start, QTextCursor::KeepAnchor},
      {QKeySequence::SelectEndOfDocument, QTextCursor::End, QTextCursor::KeepAnchor},
      {QKeySequence::SelectPreviousLine, QTextCursor::Up, QTextCursor::KeepAnchor},
      {QKeySequence::SelectNextLine, QTextCursor::Down, QTextCursor::KeepAnchor},
      {QKeySequence::MoveToNextWord, QTextCursor::WordRight, QTextCursor::MoveAnchor},
      {QKeySequence::MoveToPreviousWord, QTextCursor::WordLeft, QTextCursor::MoveAnchor},
      {QKeySequence::MoveToEndOfBlock, QTextCursor::EndOfBlock, QTextCursor::MoveAnchor},
      {QKeySequence::MoveToStartOfBlock, QTextCursor::StartOfBlock, QTextCursor::MoveAnchor},
      {QKeySequence::MoveToNextLine, QTextCursor::Down, QTextCursor::MoveAnchor},
      {QKeySequence::MoveToPreviousLine, QTextCursor::Up, QTextCursor::MoveAnchor},
      {QKeySequence::MoveToStartOfLine, QTextCursor::StartOfLine, QTextCursor::MoveAnchor},
      {QKeySequence::MoveToEndOfLine, QTextCursor::EndOfLine, QTextCursor::MoveAnchor},
      {QKeySequence::MoveToStartOfDocument, QTextCursor::Start, QTextCursor::MoveAnchor},
      {QKeySequence::MoveToEndOfDocument, QTextCursor::End, QTextCursor::MoveAnchor},
  };
  for (const auto& move : kMoves) {
    if (event->matches(move.key)) {
      auto operation = move.operation;
      // As in Qt's box: selecting up from the first line or down from the
      // last selects to the text's start or end.
      if (move.key == QKeySequence::SelectPreviousLine && lines_->Layout().LineOf(caret_) == 0) {
        operation = QTextCursor::Start;
      } else if (move.key == QKeySequence::SelectNextLine &&
                 lines_->Layout().LineOf(caret_) == lineCount() - 1) {
        operation = QTextCursor::End;
      }
      moveCursor(operation, move.mode);
      // What was kept for paging does not outlive another move; Relaid drops it likewise when the
      // lines change.
      pageY_.reset();
      // A selection by keys is the X selection too, as in Qt's box.
      if (move.mode == QTextCursor::KeepAnchor) {
        SetPrimarySelection();
      }
      return true;
    }
  }
  return false;
}

// Typing is tried last, after the editing shortcuts. A key that finds nothing to delete still
// counts as handled, as Backspace at position 0 does.
bool TextView::EditKey(QKeyEvent* event) {
  // Shift is let through, so Shift+Backspace deletes like Backspace. With Ctrl held the test
  // fails, and the key can still match DeleteStartOfWord below.
  if (event->key() == Qt::Key_Backspace && !(event->modifiers() & ~Qt::ShiftModifier)) {
    DeletePrevious();
  } else if (event->matches(QKeySequence::InsertParagraphSeparator)) {
    ReplaceSelection(QString(QChar(TextStore::kParagraphSeparator)), Step::kTyping);
  } else if (event->matches(QKeySequence::InsertLineSeparator)) {
    // Unlike the paragraph separator above, this starts a new line within the same paragraph.
    ReplaceSelection(QString(QChar(kLineSeparator)), Step::kTyping);
  } else if (event->matches(QKeySequence::Undo)) {
    undo();
  } else if (event->matches(QKeySequence::Redo)) {
    redo();
  } else if (event->matches(QKeySequence::Cut)) {
    cut();
  } else if (event->matches(QKeySequence::Paste)) {
    // Ctrl+Shift+Insert pastes the X selection where the platform has one; elsewhere it takes the
    // ordinary clipboard like the other paste keys.
    const bool primary = event->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier) &&
                         event->key() == Qt::Key_Insert &&
                         QGuiApplication::clipboard()->supportsSelection();
    Paste(primary ? QClipboard::Selection : QClipboard::Clipboard);
  } else if (event->matches(QKeySequence::Delete)) {
    if (hasSelection()) {
      removeSelectedText();
    } else {
      Edit(caret_, NextCharacter(caret_) - caret_, QString(), Step::kTyping);
    }
  } else if (event->matches(QKeySequence::DeleteEndOfWord)) {
    if (!hasSelection()) {
      // With nothing selected the anchor stands at the caret, so moving the caret alone selects
      // the stretch to remove. An existing selection is removed as it is, without reaching for the
      // word.
      MoveTo(anchor_, NextWord(store_, caret_), false);
    }
    removeSelectedText();
  } else if (event->matches(QKeySequence::DeleteEndOfLine)) {
    // Qt's box: to the paragraph's end, the last character alone from just
    // before it, and nothing at the end.
    const Position end = store_.ParagraphEnd(store_.ParagraphOf(caret_));
    // With the paragraph's end at 3 and nothing selected, a caret at 1 removes units 1 and 2, one
    // at 2 removes the character there, and one at 3 selects nothing. The anchor stays put, so an
    // existing selection is stretched to the new caret and goes too.
    MoveTo(anchor_, caret_ + 1 == end ? NextCharacter(caret_) : end, false);
    removeSelectedText();
  } else if (event->matches(QKeySequence::DeleteStartOfWord)) {
    if (!hasSelection()) {
      MoveTo(anchor_, PreviousWord(store_, caret_), false);
    }
    removeSelectedText();
  } else if (IsAcceptableInput(*event)) {
    ReplaceSelection(event->text(), Step::kTyping);
  } else {
    return false;
  }
  return true;
}

// Judges the key by the first character of its text, though EditKey then inserts the whole text.
bool TextView::IsAcceptableInput(const QKeyEvent& event) const {
  const QString text = event.text();
  if (text.isEmpty()) {
    return false;
  }
  const QChar c = text.at(0);
  // This stands before the modifier test because some keyboard layouts type joiners and direction
  // marks with Ctrl+Shift.
  if (c.category() == QChar::Other_Format) {
    return true;
  }
  // Ctrl and Ctrl+Shift never type; AltGr (Alt+Ctrl) does.
  if (event.modifiers() == Qt::ControlModifier ||
      event.modifiers() == (Qt::ShiftModifier | Qt::ControlModifier)) {
    return false;
  }
  // isPrint is false for private use characters, so they need their own test.
  if (c.isPrint() || c.category() == QChar::Other_PrivateUse) {
    return true;
  }
  // A character beyond U+FFFF comes as two units, neither printable alone: U+1F600 is D83D, DE00.
  if (c.isHighSurrogate() && text.size() > 1 && text.at(1).isLowSurrogate()) {
    return true;
  }
  // Tab is a control character, the one kind let in here. It gets this far only when
  // focusNextPrevChild declines to move the focus.
  return c == QLatin1Char('\t');
}

void TextView::DeletePrevious() {
  if (hasSelection()) {
    removeSelectedText();
    return;
  }
  if (caret_ == 0) {
    return;
  }
  Position from = caret_ - 1;
  // A surrogate pair goes as one. With a pair at units 1 and 2 and the caret at 3, from drops from
  // 2 to 1 and two units are removed. Testing from > 0 first keeps the look back inside the text.
  if (from > 0 && QChar::isLowSurrogate(store_.At(from)) &&
      QChar::isHighSurrogate(store_.At(from - 1))) {
    --from;
  }
  Edit(from, caret_ - from, QString(), Step::kTyping);
}

// Keys that page or jump move the scroll bar and leave the caret where it is; the view follows
// through scrollContentsBy. Arrows and other keys not named here are ignored and go to the parent.
void TextView::ReadOnlyKey(QKeyEvent* event) {
  auto* bar = verticalScrollBar();
  if (event->matches(QKeySequence::MoveToNextPage)) {
    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
  } else if (event->matches(QKeySequence::MoveToPreviousPage)) {
    bar->triggerAction(QAbstractSlider::SliderPageStepSub);
  } else if (event->key() == Qt::Key_Space) {
    // Nothing can be typed here, so Space is free to page, and Shift turns it back.
    bar->triggerAction(event->modifiers() & Qt::ShiftModifier ? QAbstractSlider::SliderPageStepSub
                                                              : QAbstractSlider::SliderPageStepAdd);
  } else if (event->matches(QKeySequence::SelectAll)) {
    selectAll();
    SetPrimarySelection();
  } else if (event->matches(QKeySequence::Copy)) {
    copy();
  } else if (event->key() == Qt::Key_Home && event->modifiers() == Qt::NoModifier) {
    // Home and End count only without modifiers, so Ctrl+Home is left to the parent.
    bar->triggerAction(QAbstractSlider::SliderToMinimum);
  } else if (event->key() == Qt::Key_End && event->modifiers() == Qt::NoModifier) {
    bar->triggerAction(QAbstractSlider::SliderToMaximum);
  } else {
    event->ignore();
    return;
  }
  event->accept();
}

}  // namespace textview
