// The widget's events but for the keys, the mouse, drag and drop, input
// methods and painting: shortcuts, changes of font and palette, focus,
// resizing, scrolling and the timers.
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QScrollBar>
#include <algorithm>

#include "textview/face_lines.h"
#include "textview/text_view.h"

namespace textview {

// The standard shortcuts with a modifier that the box takes before the
// window's shortcuts do.
constexpr QKeySequence::StandardKey kOverriddenShortcuts[] = {
    QKeySequence::Copy,
    QKeySequence::Paste,
    QKeySequence::Cut,
    QKeySequence::Redo,
    QKeySequence::Undo,
    QKeySequence::MoveToNextWord,
    QKeySequence::MoveToPreviousWord,
    QKeySequence::MoveToStartOfDocument,
    QKeySequence::MoveToEndOfDocument,
    QKeySequence::SelectNextWord,
    QKeySequence::SelectPreviousWord,
    QKeySequence::SelectStartOfLine,
    QKeySequence::SelectEndOfLine,
    QKeySequence::SelectStartOfBlock,
    QKeySequence::SelectEndOfBlock,
    QKeySequence::SelectStartOfDocument,
    QKeySequence::SelectEndOfDocument,
    QKeySequence::SelectAll,
    QKeySequence::DeleteEndOfWord,
    QKeySequence::DeleteStartOfWord,
};

bool TextView::event(QEvent* event) {
  if (event->type() == QEvent::ShortcutOverride) {
    // The keys a text box uses itself come to it before the window's shortcuts.
    auto* key = static_cast<QKeyEvent*>(event);
    const auto modifiers = key->modifiers() & ~Qt::KeypadModifier;
    if (modifiers == Qt::NoModifier || modifiers == Qt::ShiftModifier) {
      if (key->key() < Qt::Key_Escape) {
        key->accept();
      } else {
        switch (key->key()) {
          case Qt::Key_Return:
          case Qt::Key_Enter:
          case Qt::Key_Delete:
          case Qt::Key_Home:
          case Qt::Key_End:
          case Qt::Key_Backspace:
          case Qt::Key_Left:
          case Qt::Key_Right:
          case Qt::Key_Up:
          case Qt::Key_Down:
          case Qt::Key_Tab:
            key->accept();
            break;
          default:
            break;
        }
      }
    } else if (std::any_of(
                   std::begin(kOverriddenShortcuts), std::end(kOverriddenShortcuts),
                   [key](QKeySequence::StandardKey standard) { return key->matches(standard); })) {
      key->accept();
    }
    return true;
  }
  return QAbstractScrollArea::event(event);
}

void TextView::changeEvent(QEvent* event) {
  QAbstractScrollArea::changeEvent(event);
  switch (event->type()) {
    case QEvent::FontChange:
      lines_->Show(font(), lines_->Wrap());
      Relaid();
      break;
    case QEvent::PaletteChange:
    case QEvent::ActivationChange:
    case QEvent::EnabledChange:
      viewport()->update();
      break;
    default:
      break;
  }
}

void TextView::showEvent(QShowEvent* event) {
  QAbstractScrollArea::showEvent(event);
  AdjustScrollBars();
  // An empty view's caret is at its top: the view has nothing to scroll.
  if (!FaceWaits()) {
    ensureCursorVisible();
  }
}

void TextView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  lines_->SetWidth(viewport()->width());
  Relaid();
}

void TextView::scrollContentsBy(int, int dy) {
  if (dy != 0) {
    scrolledUp_ = dy > 0;
  }
  KeepTop();
  viewport()->update();
}

bool TextView::focusNextPrevChild(bool next) {
  if (!tabChangesFocus_ && !readOnly_) {
    return false;
  }
  return QAbstractScrollArea::focusNextPrevChild(next);
}

void TextView::focusInEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusInEvent(event);
  ShowCaret();
  viewport()->update();
}

void TextView::focusOutEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusOutEvent(event);
  caretBlink_.stop();
  caretShown_ = false;
  viewport()->update();
}

void TextView::timerEvent(QTimerEvent* event) {
  if (event->timerId() == caretBlink_.timerId()) {
    caretShown_ = !caretShown_;
    viewport()->update(cursorRect().adjusted(-1, 0, 1, 0));
  } else if (event->timerId() == settle_.timerId()) {
    // A few milliseconds' worth at a time, so keys and paints come between.
    constexpr Position kLinesAtATime = 2048;
    if (lines_->Settle(kLinesAtATime)) {
      settle_.stop();
    }
    AdjustScrollBars();
    viewport()->update();
  } else if (event->timerId() == autoScroll_.timerId()) {
    AutoScroll();
  } else if (event->timerId() == tripleClick_.timerId()) {
    tripleClick_.stop();
  } else {
    QAbstractScrollArea::timerEvent(event);
  }
}

}  // namespace textview
