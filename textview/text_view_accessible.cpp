#include "textview/text_view_accessible.h"

#include <QAccessibleWidget>
#include <QFontInfo>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <algorithm>
#include <limits>
#include <utility>

#include "textview/text_view.h"
#include "textview/text_view_units.h"

namespace textview {

namespace {

using Position = TextView::Position;

constexpr char16_t kParagraphSeparator = TextStore::kParagraphSeparator;

// Qt finds characters, words and sentences in a scratch document that holds
// a window of the paragraph around the offset. The window grows until the
// segment found lies inside it, up to this many units on each side: a run
// without a boundary (Morse has no word breaks) costs a bounded slice of a
// paragraph of any length.
constexpr Position kFirstReach = 64;
constexpr Position kLastReach = Position{1} << 12;

struct Range {
  Position start = 0;
  Position end = 0;
};

// Where a position lands after `removed` units at `at` became `added` ones,
// as Qt's text box moves its caret and anchor: one in the removed units, or
// at the edit, ends up after the new ones.
Position Follow(Position position, Position at, Position removed, Position added) {
  if (position < at) {
    return position;
  }
  return std::max(position - removed, at) + added;
}

class TextViewInterface final : public QAccessibleWidget,
                                public QAccessibleTextInterface,
                                public QAccessibleEditableTextInterface {
 public:
  explicit TextViewInterface(TextView* view) : QAccessibleWidget(view, QAccessible::EditableText) {}

  void* interface_cast(QAccessible::InterfaceType type) override {
    switch (type) {
      case QAccessible::TextInterface:
        return static_cast<QAccessibleTextInterface*>(this);
      case QAccessible::EditableTextInterface:
        return static_cast<QAccessibleEditableTextInterface*>(this);
      default:
        return QAccessibleWidget::interface_cast(type);
    }
  }

  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    state.multiLine = true;
    state.selectableText = true;
    state.editable = !View().isReadOnly();
    state.readOnly = View().isReadOnly();
    return state;
  }

  QString text(QAccessible::Text t) const override {
    // As Qt's own text boxes give it: the whole plain text.
    if (t == QAccessible::Value) {
      return View().toPlainText();
    }
    return QAccessibleWidget::text(t);
  }

  // QAccessibleTextInterface

  void selection(int selectionIndex, int* startOffset, int* endOffset) const override {
    *startOffset = 0;
    *endOffset = 0;
    if (selectionIndex == 0 && View().hasSelection()) {
      *startOffset = Offset(std::min(View().anchorPosition(), View().caretPosition()));
      *endOffset = Offset(std::max(View().anchorPosition(), View().caretPosition()));
    }
  }

  int selectionCount() const override { return View().hasSelection() ? 1 : 0; }

  // A box has one selection: adding one replaces it.
  void addSelection(int startOffset, int endOffset) override { Select(startOffset, endOffset); }

  void removeSelection(int selectionIndex) override {
    if (selectionIndex == 0 && View().hasSelection()) {
      View().setCaretPosition(View().caretPosition());
    }
  }

  void setSelection(int selectionIndex, int startOffset, int endOffset) override {
    if (selectionIndex == 0) {
      Select(startOffset, endOffset);
    }
  }

  int cursorPosition() const override { return Offset(View().caretPosition()); }

  void setCursorPosition(int position) override {
    if (IsOffset(position)) {
      View().setCaretPosition(position);
      View().ensureCursorVisible();
    }
  }

  QString text(int startOffset, int endOffset) const override {
    if (startOffset > endOffset) {
      std::swap(startOffset, endOffset);
    }
    if (!IsOffset(startOffset) || !IsOffset(endOffset)) {
      return {};
    }
    return Units({startOffset, endOffset});
  }

  // Before and after are the segments that hold the unit before the one at
  // the offset and the unit its segment ends at, as in Qt's text boxes: at a
  // paragraph's last segment "after" is that segment again.
  QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                           int* endOffset) const override {
    const Range at = Segment(OrCaret(offset), boundaryType);
    return Answer(Segment(at.start > 0 ? at.start - 1 : at.start, boundaryType), startOffset,
                  endOffset);
  }

  QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                          int* endOffset) const override {
    const Range at = Segment(OrCaret(offset), boundaryType);
    return Answer(Segment(at.end, boundaryType), startOffset, endOffset);
  }

  QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                       int* endOffset) const override {
    return Answer(Segment(OrCaret(offset), boundaryType), startOffset, endOffset);
  }

  int characterCount() const override { return Offset(View().characterCount()); }

  QRect characterRect(int offset) const override {
    if (offset < 0 || offset >= characterCount()) {
      return {};
    }
    const auto [start, end] = View().lineRange(LineOf(offset));
    QTextLayout layout(View().rawText(start, end - start), View().font());
    const QTextLine shown = LaidOut(layout);
    const int column = static_cast<int>(std::min<Position>(offset, end) - start);
    const qreal left = shown.cursorToX(column);
    const qreal right = offset < end ? shown.cursorToX(layout.nextCursorPosition(column)) : left;
    const QRect line = View().cursorRect(start);
    return {View().viewport()->mapToGlobal(line.topLeft() + QPoint(qRound(left), 0)),
            QSize(qRound(right - left), line.height())};
  }

  // The character under the point, counted in lines from the first in view.
  int offsetAtPoint(const QPoint& point) const override {
    const QPoint inside = View().viewport()->mapFromGlobal(point);
    if (!View().viewport()->rect().contains(inside)) {
      return -1;
    }
    const Position top = View().verticalScrollBar()->value();
    const QRect first = View().cursorRect(View().lineRange(top).first);
    if (first.height() <= 0) {
      return -1;
    }
    const int below = inside.y() - first.top();
    const Position line = top + (below < 0 ? -1 : below / first.height());
    if (line < 0 || line >= View().lineCount()) {
      return -1;
    }
    const auto [start, end] = View().lineRange(line);
    QTextLayout layout(View().rawText(start, end - start), View().font());
    const QTextLine shown = LaidOut(layout);
    const int column = shown.xToCursor(inside.x() - first.x(), QTextLine::CursorOnCharacter);
    return Offset(std::min(start + column, end));
  }

  void scrollToSubstring(int startIndex, int endIndex) override {
    if (!IsOffset(startIndex) || !IsOffset(endIndex)) {
      return;
    }
    ScrollTo(std::max(startIndex, endIndex));
    ScrollTo(std::min(startIndex, endIndex));
  }

  // One run over the whole text: the box shows it in one face.
  QString attributes(int offset, int* startOffset, int* endOffset) const override {
    *startOffset = 0;
    *endOffset = characterCount();
    if (!IsOffset(offset)) {
      *startOffset = *endOffset = -1;
      return {};
    }
    const QFont& font = View().font();
    return QStringLiteral(
               "font-family:\"%1\";font-size:%2pt;font-weight:%3;font-style:%4;"
               "text-position:baseline;text-align:left;")
        .arg(font.family())
        .arg(qRound(QFontInfo(font).pointSizeF()))
        .arg(font.bold() ? QStringLiteral("bold") : QStringLiteral("normal"))
        .arg(font.italic() ? QStringLiteral("italic") : QStringLiteral("normal"));
  }

  // QAccessibleEditableTextInterface: each an undoable step of the box, as
  // typing is; a read-only box takes none.

  void deleteText(int startOffset, int endOffset) override {
    Replace(startOffset, endOffset, QString());
  }

  void insertText(int offset, const QString& text) override { Replace(offset, offset, text); }

  void replaceText(int startOffset, int endOffset, const QString& text) override {
    Replace(startOffset, endOffset, text);
  }

 private:
  TextView& View() const { return *static_cast<TextView*>(widget()); }

  bool IsOffset(Position offset) const { return offset >= 0 && offset <= View().characterCount(); }

  // Qt's text boxes answer for the caret when asked about no position in
  // the text.
  Position OrCaret(int offset) const { return IsOffset(offset) ? offset : View().caretPosition(); }

  static int Offset(Position position) { return text_units::SaturatedInt(position); }

  // The raw text's units with each paragraph break as "\n".
  QString Units(Range range) const {
    QString units = View().rawText(range.start, range.end - range.start);
    units.replace(QChar(kParagraphSeparator), QChar(u'\n'));
    return units;
  }

  QString Answer(Range range, int* startOffset, int* endOffset) const {
    *startOffset = Offset(range.start);
    *endOffset = Offset(range.end);
    return Units(range);
  }

  Range Segment(Position offset, QAccessible::TextBoundaryType type) const {
    switch (type) {
      case QAccessible::CharBoundary:
        // A paragraph's separator is a character of its own, "\n".
        if (offset < View().characterCount() && View().characterAt(offset) == kParagraphSeparator) {
          return {offset, offset + 1};
        }
        return Bounded(offset, type);
      case QAccessible::WordBoundary:
      case QAccessible::SentenceBoundary:
        return Bounded(offset, type);
      case QAccessible::ParagraphBoundary: {
        const auto [start, end] = View().paragraphRange(offset);
        return {start, end};
      }
      case QAccessible::LineBoundary:
        return Line(offset);
      case QAccessible::NoBoundary:
        break;
    }
    return {0, View().characterCount()};
  }

  Range Bounded(Position offset, QAccessible::TextBoundaryType type) const {
    const auto [first, last] = View().paragraphRange(offset);
    for (Position reach = kFirstReach;; reach *= 2) {
      const Position start = std::max(first, offset - reach);
      const Position end = std::min(last, offset + reach);
      QTextDocument scratch;
      QTextCursor cursor(&scratch);
      cursor.insertText(View().rawText(start, end - start));
      cursor.setPosition(static_cast<int>(offset - start));
      const auto [from, to] = QAccessible::qAccessibleTextBoundaryHelper(cursor, type);
      const bool cut = (from == 0 && start > first) || (start + to == end && end < last);
      if (!cut || reach >= kLastReach) {
        return {start + from, start + to};
      }
    }
  }

  // The visual line, as Qt's text boxes tell it: a line that wraps ends
  // where the next begins, less the white space it broke at.
  Range Line(Position offset) const {
    const Position line = LineOf(offset);
    auto [start, end] = View().lineRange(line);
    if (end < View().characterCount() && View().characterAt(end) != kParagraphSeparator) {
      end = View().lineRange(line + 1).first;
      if (View().characterAt(end - 1).isSpace()) {
        --end;
      }
    }
    return {start, end};
  }

  // The last line that starts at or before the position: where a line wraps
  // the position starts the next one.
  Position LineOf(Position position) const {
    Position low = 0;
    Position high = View().lineCount() - 1;
    while (low < high) {
      const Position middle = low + (high - low + 1) / 2;
      if (View().lineRange(middle).first <= position) {
        low = middle;
      } else {
        high = middle - 1;
      }
    }
    return low;
  }

  // One line's text shaped as the view draws it, unbroken.
  static QTextLine LaidOut(QTextLayout& layout) {
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(std::numeric_limits<int>::max() / 4);
    layout.endLayout();
    return line;
  }

  // Brings the position's line into view without moving the caret; the
  // scroll bar counts lines, its page the lines in view.
  void ScrollTo(Position position) {
    QScrollBar& bar = *View().verticalScrollBar();
    const auto line = static_cast<int>(LineOf(position));
    if (line < bar.value()) {
      bar.setValue(line);
    } else if (line >= bar.value() + bar.pageStep()) {
      bar.setValue(line - bar.pageStep() + 1);
    }
  }

  void Select(int startOffset, int endOffset) {
    if (IsOffset(startOffset) && IsOffset(endOffset)) {
      View().setSelection(startOffset, endOffset);
      View().ensureCursorVisible();
    }
  }

  void Replace(int startOffset, int endOffset, const QString& text) {
    if (startOffset > endOffset) {
      std::swap(startOffset, endOffset);
    }
    if (View().isReadOnly() || !IsOffset(startOffset) || !IsOffset(endOffset) ||
        (startOffset == endOffset && text.isEmpty())) {
      return;
    }
    TextView& view = View();
    const Position anchor = view.anchorPosition();
    const Position caret = view.caretPosition();
    const Position removed = endOffset - startOffset;
    const Position before = view.characterCount();
    view.setSelection(startOffset, endOffset);
    if (text.isEmpty()) {
      view.removeSelectedText();
    } else {
      view.insertPlainText(text);
    }
    // What the text became as stored: "\r\n" is one paragraph break.
    const Position added = view.characterCount() - before + removed;
    view.setSelection(Follow(anchor, startOffset, removed, added),
                      Follow(caret, startOffset, removed, added));
  }
};

}  // namespace

QAccessibleInterface* TextViewAccessible(const QString&, QObject* object) {
  if (auto* view = qobject_cast<TextView*>(object)) {
    return new TextViewInterface(view);
  }
  return nullptr;
}

}  // namespace textview
