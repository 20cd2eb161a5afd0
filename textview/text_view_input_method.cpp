// Input methods: the preedit shown at the caret, commits, and the queries
// an input method asks of the text around the caret.
#include <QInputMethodEvent>
#include <QTextBoundaryFinder>
#include <algorithm>

#include "textview/face_lines.h"
#include "textview/text_view.h"
#include "textview/text_view_units.h"

namespace textview {

void TextView::inputMethodEvent(QInputMethodEvent* event) {
  if (readOnly_) {
    event->ignore();
    return;
  }
  const bool gettingInput = !event->commitString().isEmpty() ||
                            event->preeditString() != preedit_ || event->replacementLength() > 0;
  if (gettingInput && hasSelection()) {
    removeSelectedText();
  }
  if (!event->commitString().isEmpty() || event->replacementLength() > 0) {
    const Position from =
        std::clamp<Position>(caret_ + event->replacementStart(), 0, store_.Size());
    const Position removed =
        std::clamp<Position>(event->replacementLength(), 0, store_.Size() - from);
    const auto added = static_cast<Position>(event->commitString().size());
    // The caret moves with the text as a document's cursor does: past what
    // is put in where it stands, back by what goes before it.
    const Position caret =
        caret_ < from ? caret_ : (caret_ >= from + removed ? caret_ - removed : from) + added;
    Edit(from, removed, event->commitString(), Step::kTyping);
    MoveTo(caret, caret, true);
  }
  preedit_ = event->preeditString();
  preeditCursor_ = static_cast<int>(preedit_.size());
  preeditHidesCaret_ = false;
  preeditFormats_.clear();
  for (const auto& attribute : event->attributes()) {
    if (attribute.type == QInputMethodEvent::Cursor) {
      preeditCursor_ = attribute.start;
      preeditHidesCaret_ = attribute.length == 0;
    } else if (attribute.type == QInputMethodEvent::TextFormat) {
      const QTextCharFormat format = attribute.value.value<QTextFormat>().toCharFormat();
      if (format.isValid()) {
        QTextLayout::FormatRange range;
        range.start = static_cast<int>(
                          caret_ - lines_->Layout().LineAt(lines_->Layout().LineOf(caret_)).start) +
                      attribute.start;
        range.length = attribute.length;
        range.format = format;
        preeditFormats_.append(range);
      }
    }
  }
  viewport()->update();
  updateMicroFocus();
  event->accept();
}

QVariant TextView::inputMethodQuery(Qt::InputMethodQuery query) const {
  // What an input method reads around the caret: the caret's paragraph, or
  // a stretch of it about the caret when it is long.
  constexpr Position kReach = 1024;
  const Position paragraph = store_.ParagraphOf(caret_);
  const Position start =
      std::max(store_.ParagraphStart(paragraph), std::min(anchor_, caret_) - kReach);
  const Position end = std::min(store_.ParagraphEnd(paragraph), std::max(anchor_, caret_) + kReach);
  switch (query) {
    case Qt::ImEnabled:
      return isEnabled() && !readOnly_;
    case Qt::ImHints:
      return QWidget::inputMethodQuery(query);
    case Qt::ImCursorRectangle:
      return CursorRectF(caret_);
    case Qt::ImFont:
      return lines_->Font();
    case Qt::ImCursorPosition:
      return static_cast<int>(caret_ - start);
    case Qt::ImAnchorPosition:
      return static_cast<int>(std::clamp(anchor_, start, end) - start);
    case Qt::ImSurroundingText:
      return rawText(start, end - start);
    case Qt::ImCurrentSelection:
      return selectedText();
    case Qt::ImMaximumTextLength:
      return QVariant();
    default:
      return QAbstractScrollArea::inputMethodQuery(query);
  }
}

}  // namespace textview
