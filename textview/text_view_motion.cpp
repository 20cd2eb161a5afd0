// Moving the caret: by characters as Qt counts them, by words (word_motion.h), by lines at
// the remembered x, and by pages.
#include <QScrollBar>
#include <QTextBoundaryFinder>
#include <algorithm>
#include <cmath>

#include "textview/face_lines.h"
#include "textview/scroll_geometry.h"
#include "textview/text_view.h"
#include "textview/text_view_units.h"
#include "textview/word_motion.h"

namespace textview {

namespace {

// In a right-to-left paragraph, as in Qt's box, left is on in the text and
// right back.
QTextCursor::MoveOperation InRightToLeft(QTextCursor::MoveOperation operation) {
  using enum QTextCursor::MoveOperation;
  // The table pairs only the visual moves. A logical one such as NextCharacter isn't found and
  // passes through unchanged, as do line, block and vertical moves.
  constexpr std::pair<QTextCursor::MoveOperation, QTextCursor::MoveOperation> kSwapped[] = {
      {Left, NextCharacter},
      {Right, PreviousCharacter},
      {WordLeft, NextWord},
      {WordRight, PreviousWord}};
  for (const auto& [visual, logical] : kSwapped) {
    if (operation == visual) {
      return logical;
    }
  }
  return operation;
}

}  // namespace

// Finds the end of the grapheme after `position`, so the caret never stops between a letter and
// its combining mark. At a paragraph's end it steps over the break instead, and at the end of the
// text it stays.
TextView::Position TextView::NextCharacter(Position position) const {
  const Position paragraph = store_.ParagraphOf(position);
  const Position end = store_.ParagraphEnd(paragraph);
  if (position >= end) {
    return std::min(position + 1, store_.Size());
  }
  // The paragraph may be huge, so it is read in windows of 64, 256, 1024 units and so on, until
  // one shows a whole grapheme.
  for (Position reach = 64;; reach *= 4) {
    const Position stop = std::min(end, position + reach);
    const QString text = rawText(position, stop - position);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    finder.setPosition(0);
    const auto next = finder.toNextBoundary();
    // A boundary at the window's very end may only be where the text was cut. For a grapheme of
    // 100 units the first window answers 64, which is refused, and the window of 256 gives 100. At
    // the paragraph's end there is no more to read, so the boundary holds.
    if (next > 0 && (next < text.size() || stop == end)) {
      return position + next;
    }
  }
}

// The mirror of NextCharacter: windows grow backwards from `position`, and at a paragraph's start
// the caret steps back over the break, or stays at 0.
TextView::Position TextView::PreviousCharacter(Position position) const {
  const Position paragraph = store_.ParagraphOf(position);
  const Position start = store_.ParagraphStart(paragraph);
  if (position <= start) {
    return std::max<Position>(position - 1, 0);
  }
  for (Position reach = 64;; reach *= 4) {
    const Position from = std::max(start, position - reach);
    const QString text = rawText(from, position - from);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    finder.toEnd();
    const auto previous = finder.toPreviousBoundary();
    // A boundary at 0 counts only if the window begins at the paragraph's start; elsewhere it may
    // fall inside a longer grapheme.
    if (previous >= 0 && (previous > 0 || from == start)) {
      return from + previous;
    }
  }
}

TextView::Position TextView::LineEndForCaret(Position line) const {
  const auto& layout = lines_->Layout();
  const auto range = layout.LineAt(line);
  Position end = range.end;
  // A wrapped line's End stops before the space that it wrapped at, so the
  // caret stays on the line.
  const bool wrapped = line + 1 < layout.LineCount() && layout.LineAt(line + 1).start == range.end;
  // One unit at most is given up, and never the only position of an empty line. A wrapped line [0,
  // 6) holding "hello " gives 5; 6 would be the start of the next line.
  if (wrapped && end > range.start && QChar::isSpace(store_.At(end - 1))) {
    --end;
  }
  return end;
}

// Returns the position `lines` away at the remembered x, or -1 if that line is outside the text.
// The caret itself is moved by the caller.
TextView::Position TextView::VerticalMove(Position position, Position lines) {
  const auto& layout = lines_->Layout();
  const Position line = layout.LineOf(position);
  // A negative x_ means that no column is remembered. It is then measured from `position`, counted
  // from its line's start because the layout holds that line alone.
  if (x_ < 0) {
    const auto range = layout.LineAt(line);
    x_ = LayoutOf(line, false)->lineAt(0).cursorToX(static_cast<int>(position - range.start));
  }
  const Position target = line + lines;
  if (target < 0 || target >= layout.LineCount()) {
    return -1;
  }
  const auto range = layout.LineAt(target);
  return range.start + LayoutOf(target, false)->lineAt(0).xToCursor(x_);
}

void TextView::moveCursor(QTextCursor::MoveOperation operation, QTextCursor::MoveMode mode) {
  // The caret's paragraph decides the direction, and the swap comes before the switch, so the
  // cases below see logical moves for right-to-left text.
  if (RightToLeft(store_.ParagraphOf(caret_))) {
    operation = InRightToLeft(operation);
  }
  const auto& layout = lines_->Layout();
  const bool keep = mode == QTextCursor::KeepAnchor;
  const Position start = std::min(anchor_, caret_);
  const Position end = std::max(anchor_, caret_);
  // Read before VerticalMove, which fills in x_ when it is negative.
  const qreal x = x_;
  bool keepX = false;
  Position to = caret_;
  switch (operation) {
    case QTextCursor::NoMove:
      return;
    case QTextCursor::Start:
      to = 0;
      break;
    case QTextCursor::End:
      to = store_.Size();
      break;
    case QTextCursor::StartOfLine:
      to = layout.LineAt(layout.LineOf(caret_)).start;
      break;
    case QTextCursor::EndOfLine:
      to = LineEndForCaret(layout.LineOf(caret_));
      break;
    case QTextCursor::StartOfBlock:
      to = store_.ParagraphStart(store_.ParagraphOf(caret_));
      break;
    case QTextCursor::EndOfBlock:
      to = store_.ParagraphEnd(store_.ParagraphOf(caret_));
      break;
    case QTextCursor::Left:
    case QTextCursor::PreviousCharacter:
      // Without KeepAnchor, a selection collapses to its near end rather than moving by a
      // character: with 5 to 9 selected, Left goes to 5 wherever the caret was. In right-to-left
      // text Left arrives as NextCharacter and so goes to 9.
      to = !keep && start != end ? start : PreviousCharacter(caret_);
      break;
    case QTextCursor::Right:
    case QTextCursor::NextCharacter:
      to = !keep && start != end ? end : NextCharacter(caret_);
      break;
    case QTextCursor::WordLeft:
    case QTextCursor::PreviousWord:
      to = PreviousWord(store_, caret_);
      break;
    case QTextCursor::WordRight:
    case QTextCursor::NextWord:
      to = NextWord(store_, caret_);
      break;
    case QTextCursor::StartOfWord:
      to = WordAt(store_, caret_).first;
      break;
    case QTextCursor::EndOfWord:
      to = WordAt(store_, caret_).second;
      break;
    case QTextCursor::Up:
    case QTextCursor::Down: {
      const Position found = VerticalMove(caret_, operation == QTextCursor::Up ? -1 : 1);
      // Up on the first line or Down on the last changes neither caret nor selection, and the
      // remembered x stays for the next try.
      if (found < 0) {
        return;
      }
      to = found;
      keepX = true;
      break;
    }
    case QTextCursor::PreviousBlock:
      to = store_.ParagraphStart(std::max<Position>(store_.ParagraphOf(caret_) - 1, 0));
      break;
    case QTextCursor::NextBlock: {
      const Position paragraph = store_.ParagraphOf(caret_);
      // In the last paragraph nothing moves, whereas PreviousBlock in the first one goes to its
      // start.
      if (paragraph + 1 >= store_.ParagraphCount()) {
        return;
      }
      to = store_.ParagraphStart(paragraph + 1);
      break;
    }
    default:
      return;
  }
  MoveTo(keep ? anchor_ : to, to, true);
  // A run of Up and Down keeps the column it began with, even across shorter lines. Any other move
  // that gets here forgets it.
  x_ = keepX ? (x >= 0 ? x : x_) : -1;
}

int TextView::TopOffset(Position top) const {
  const auto& layout = lines_->Layout();
  return scroll::TopOffset(top, layout.FirstLineOf(layout.LineAt(top).paragraph), lines_->Height(),
                           lines_->ExactHeight(), scrolledUp_, kMargin);
}

// The last line is tested first, so that LineAt is not asked for a line past the end.
bool TextView::EndsParagraph(Position line) const {
  const auto& layout = lines_->Layout();
  return line + 1 >= layout.LineCount() ||
         layout.LineAt(line + 1).paragraph != layout.LineAt(line).paragraph;
}

// The top line after paging by one viewport height from the present offset. PageMove takes a
// negative result to mean that the view has no new top to go to.
TextView::Position TextView::PageTop(bool down) const {
  const auto& layout = lines_->Layout();
  const Position top = TopLine();
  const Position first = layout.FirstLineOf(layout.LineAt(top).paragraph);
  if (down) {
    return scroll::PageDownTop(first, layout.LineCount() - 1, TopOffset(top) + viewport()->height(),
                               lines_->Height(), lines_->ExactHeight(), kMargin,
                               [this](Position line) { return EndsParagraph(line); });
  }
  return scroll::PageUpTop(first, TopOffset(top) - viewport()->height(), lines_->Height());
}

// Scrolls by a page and puts the caret on the line now at its old height on the screen, at the
// same x. The caret is brought into view first, as its row is measured there.
void TextView::PageMove(bool down, QTextCursor::MoveMode mode) {
  ensureCursorVisible();
  const auto& layout = lines_->Layout();
  const Position line = layout.LineOf(caret_);
  const Position last = layout.LineCount() - 1;
  // A run of page moves aims at the row the first one started from, so that small differences in
  // where lines fall don't add up.
  const int rowY = pageY_ ? *pageY_ : LineY(line);
  const Position top = TopLine();
  const Position newTop = PageTop(down);
  if (newTop >= 0) {
    SetTopLine(newTop);
  }
  // The caret keeps its row on the screen, line by line, as far as the text goes.
  Position target = line;
  if (down) {
    // With no further page below, the caret goes to the last line; paging up from the top likewise
    // goes to the first.
    if (newTop < 0) {
      target = last;
    } else {
      while (target < last && (target == line || LineY(target) < rowY)) {
        ++target;
      }
    }
  } else if (top == 0) {
    target = 0;
  } else {
    while (target > 0 && (target == line || LineY(target) > rowY)) {
      --target;
    }
  }
  const qreal x = x_ >= 0 ? x_
                          : LayoutOf(line, false)
                                ->lineAt(0)
                                .cursorToX(static_cast<int>(caret_ - layout.LineAt(line).start));
  const auto range = layout.LineAt(target);
  const Position to = range.start + LayoutOf(target, false)->lineAt(0).xToCursor(x);
  MoveTo(mode == QTextCursor::KeepAnchor ? anchor_ : to, to, true);
  // Both are set after MoveTo, which resets pageY_. Any other MoveTo therefore ends the run of
  // pages, while x_ also serves a following Up or Down.
  x_ = x;
  pageY_ = rowY;
}

}  // namespace textview
