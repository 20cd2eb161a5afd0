#pragma once

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QClipboard>
#include <QFont>
#include <QPointer>
#include <QString>
#include <QTextCursor>
#include <QTextLayout>
#include <QTextOption>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "textview/line_layout.h"
#include "textview/text_store.h"
#include "textview/undo_history.h"

class QMenu;
class QMimeData;

namespace textview {

class FaceLines;
class SelectionOffer;

// A plain multi-line text box for texts of any size: one paragraph of
// hundreds of millions of characters types, scrolls and repaints as fast as
// a short one. It looks and behaves as Qt's QPlainTextEdit with the same
// font, palette and size (the same pixels, keys, mouse, clipboard and X
// selection, undo, context menu, input methods), but holds its text in a
// TextStore, breaks it into lines by LineLayout and shapes only the lines in
// view, one QTextLayout each.
//
// Positions count UTF-16 code units of the raw text, in which a paragraph
// break is U+2029 and a line break within a paragraph (Shift+Enter) U+2028,
// as in a Qt document.
class TextView : public QAbstractScrollArea {
  Q_OBJECT

 public:
  using Position = TextStore::Position;

  explicit TextView(QWidget* parent = nullptr);
  // A view in `font` from the start, so that no other face is ever measured.
  TextView(const QFont& font, QWidget* parent);
  ~TextView() override;

  // The text with every line break as "\n" and every no-break space as a
  // plain one, as QPlainTextEdit::toPlainText gives it.
  QString toPlainText() const;
  // The text as held.
  QString toRawText() const;
  // Units [position, position + count) of the raw text.
  QString rawText(Position position, Position count) const;
  // The raw units stored together from `position` to the end of their piece,
  // empty at the end: a long text read without a copy. Valid until the next
  // edit.
  std::u16string_view rawChunk(Position position) const;
  QChar characterAt(Position position) const;
  Position characterCount() const;  // of the raw text
  bool isEmpty() const;

  // Replaces the whole text and forgets the undo history. "\n", "\r\n" and
  // "\r" each become a paragraph break, as in QPlainTextEdit. Every edit is
  // all or nothing: when memory runs out, std::bad_alloc leaves the text,
  // its lines and its history as they were.
  void setPlainText(const QString& text);
  // Inserts at the caret, replacing the selection, as one undoable step.
  void insertPlainText(const QString& text);

  // The caret and the selection, [min(anchor, caret), max(anchor, caret)).
  Position caretPosition() const { return caret_; }
  Position anchorPosition() const { return anchor_; }
  bool hasSelection() const { return caret_ != anchor_; }
  // The selected raw text, as QTextCursor::selectedText gives it.
  QString selectedText() const;
  void setSelection(Position anchor, Position caret);
  void setCaretPosition(Position caret) { setSelection(caret, caret); }
  void moveCursor(QTextCursor::MoveOperation operation,
                  QTextCursor::MoveMode mode = QTextCursor::MoveAnchor);
  void removeSelectedText();
  void ensureCursorVisible();
  QRect cursorRect() const;  // in viewport coordinates
  // Where the caret would stand at a position, and the position nearest a
  // point, as a click takes it (viewport coordinates).
  QRect cursorRect(Position position) const;
  Position positionAt(const QPoint& point) const;
  int cursorWidth() const { return 1; }

  QTextOption::WrapMode wordWrapMode() const;
  // WrapAnywhere or WrapAtWordBoundaryOrAnywhere.
  void setWordWrapMode(QTextOption::WrapMode mode);
  // Keeps the lines of a second font and wrap current as well, so that a
  // later setFont with them switches at once. On a text of more than about a
  // quarter of a million units they are built by the first switch after the text was set
  // or their wrap changed, and kept current from then on.
  void prepareFont(const QFont& font, QTextOption::WrapMode mode);
  // Builds the prepared font's lines now if they wait for the switch, so
  // that the switch (setFont) needs no memory; all or nothing.
  void buildPreparedFont();

  // The lines on screen, counted over the whole text.
  Position lineCount() const;
  // The raw text's units [start, end) that a line shows.
  std::pair<Position, Position> lineRange(Position line) const;
  // The raw text's units [start, end) of the paragraph that holds a position,
  // its separator excluded; a separator belongs to the paragraph it ends.
  std::pair<Position, Position> paragraphRange(Position position) const {
    const Position paragraph = store_.ParagraphOf(position);
    return {store_.ParagraphStart(paragraph), store_.ParagraphEnd(paragraph)};
  }
  // The space between the viewport's edge and the text, as a document's margin.
  static constexpr int kMargin = 4;

  bool tabChangesFocus() const { return tabChangesFocus_; }
  void setTabChangesFocus(bool changes) { tabChangesFocus_ = changes; }
  bool isReadOnly() const { return readOnly_; }
  void setReadOnly(bool readOnly);

  bool isUndoAvailable() const;
  bool isRedoAvailable() const;

  // The standard menu of a plain text box, its texts from Qt's own
  // translations, with each entry enabled as the box's state allows.
  QMenu* createStandardContextMenu(const QPoint& position);

  // What an input method reads around the caret, as QPlainTextEdit answers;
  // a long paragraph is given as the stretch about the caret.
  QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

 public slots:
  void undo();
  void redo();
  void cut();
  void copy();
  void paste();
  void clear();
  void selectAll();

 signals:
  void textChanged();
  // `removed` units at `position` were replaced by `added`: told once the
  // lines follow the new text and before it is painted, so a listener may
  // change the wrap or the font right away.
  void contentsChange(Position position, Position removed, Position added);
  void cursorPositionChanged();
  void selectionChanged();
  void copyAvailable(bool available);
  void undoAvailable(bool available);
  void redoAvailable(bool available);
  // A user's action ran out of memory and was refused whole: the text is as
  // it was.
  void outOfMemory();

 protected:
  // As in QPlainTextEdit: what a copy, a cut, a drag or the X selection
  // carries, and what a paste or a drop inserts.
  virtual QMimeData* createMimeDataFromSelection() const;
  virtual bool canInsertFromMimeData(const QMimeData* source) const;
  virtual void insertFromMimeData(const QMimeData* source);

  bool event(QEvent* event) override;
  void changeEvent(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dragLeaveEvent(QDragLeaveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

  // Runs a user's action that may need memory in proportion to the text.
  // Each edit is all or nothing, and the edits that an action made before
  // memory ran out are undone, so the action is refused whole (a drop that
  // moved text out of its place puts it back); then outOfMemory is told.
  template <typename Action>
  void Refusable(Action&& action) {
    const std::size_t done = history_.Done();
    try {
      action();
      return;
    } catch (const std::bad_alloc&) {
    }
    for (std::size_t left = history_.Done(); left > done; left = history_.Done()) {
      undo();
      if (history_.Done() >= left) {
        break;
      }
    }
    emit outOfMemory();
  }
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void timerEvent(QTimerEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  bool focusNextPrevChild(bool next) override;

 private:
  // Each group below is defined in the file it names.

  // text_view.cpp: how an edit joins the undo steps beside it.
  enum class Step { kTyping, kPaste, kRemoval };
  // Replaces units and records the step; every edit of the text goes here.
  void Edit(Position position, Position removed, const QString& added, Step kind);
  // The store and the lines alone, and what follows any change of the text.
  // `removedUnits` puts the text back when the lines cannot follow it.
  void Apply(Position position, Position removed, std::u16string_view added,
             std::u16string_view removedUnits);
  void Unapply(Position position, Position added, std::u16string_view removedUnits);
  void AfterChange(Position position, Position removed, Position added, const QString& removedText);
  void ReplaceSelection(const QString& text, Step kind);

  // text_view_undo.cpp
  void Replay(const UndoHistory::Step& step, bool undoing);
  void EmitUndoState();

  // text_view_selection.cpp: sets the selection and tells of what changed.
  void MoveTo(Position anchor, Position caret, bool ensureVisible, bool tellCaret = true);
  void ShowCaret();

  // text_view_geometry.cpp: the first line shown is the scroll bar's value.
  void Relaid();  // after the lines changed without the text
  Position TopLine() const;
  int TopMargin() const;
  int LineY(Position line) const;
  Position LineAtY(int y) const;
  int FullyVisibleLines() const;
  // A view that is empty, has never measured its face and is not the one its
  // window gives the focus to draws nothing but its background and has no
  // line to scroll to: it leaves the face (loading it, its advances, its
  // lines) until something needs it.
  bool FaceWaits() const;
  // After a paint that left the face waiting: measures it and sets the bar's
  // page step, which needs the line height, once the frame is out.
  void MeasureWaitingFace();
  void AdjustScrollBars();
  void SetTopLine(Position line);
  // Keeps the top as a plain text box does, as a line into a paragraph.
  void KeepTop();
  QRectF CursorRectF(Position position) const;
  // One line shaped as it shows, positioned as a plain document places it.
  std::unique_ptr<QTextLayout> LayoutOf(Position line, bool withPreedit) const;
  Position PositionAt(const QPoint& point) const;

  // text_view_direction.cpp: whether a paragraph reads right to left, as its
  // first strong character does.
  bool RightToLeft(Position paragraph) const;
  // Keeps what RightToLeft read valid across an edit.
  void KeepDirection(Position position, Position removed, std::u16string_view added);

  // text_view_motion.cpp
  Position NextCharacter(Position position) const;
  Position PreviousCharacter(Position position) const;
  Position LineEndForCaret(Position line) const;
  // The position `lines` lines away at the remembered x, or -1 past the text.
  Position VerticalMove(Position position, Position lines);
  int TopOffset(Position top) const;
  bool EndsParagraph(Position line) const;
  // The top line a page down or up shows, or -1 when the text ends in view.
  Position PageTop(bool down) const;
  void PageMove(bool down, QTextCursor::MoveMode mode);

  // text_view_keys.cpp
  bool MoveKey(QKeyEvent* event);
  bool EditKey(QKeyEvent* event);
  bool IsAcceptableInput(const QKeyEvent& event) const;
  void ReadOnlyKey(QKeyEvent* event);
  void DeletePrevious();

  // text_view_clipboard.cpp
  void Paste(QClipboard::Mode mode);
  // The selection as the X selection, offered to be read when asked for.
  void SetPrimarySelection();

  // text_view_mouse.cpp: extends the selection to a point, by paragraphs or
  // words after a triple or double click, else by characters.
  void SelectTo(const QPoint& point, bool ensureVisible);
  void ExtendWordwise(Position at, int x, bool ensureVisible);
  void ExtendBlockwise(Position at, bool ensureVisible);
  void ClearMouseSelections();
  void AutoScroll();

  // text_view_drag.cpp
  void StartDrag();
  void EndDragOver();
  void MoveSelection(Position at, const QString& dropped);

  TextStore store_;
  UndoHistory history_;
  std::unique_ptr<FaceLines> lines_;
  Position anchor_ = 0;
  Position caret_ = 0;
  bool tabChangesFocus_ = false;
  bool readOnly_ = false;
  QBasicTimer caretBlink_;
  bool caretShown_ = false;
  // What was last told of the caret and the selection.
  Position lastAnchor_ = 0;
  Position lastCaret_ = 0;
  bool undoTold_ = false;
  bool redoTold_ = false;
  qreal x_ = -1;              // kept by Up and Down; -1 when to be taken from the caret
  std::optional<int> pageY_;  // the caret's row kept by Page Up and Down
  bool scrolledUp_ = false;   // the last scroll went towards the text's start
  // The top as KeepTop keeps it.
  Position topParagraph_ = 0;
  Position topInParagraph_ = 0;
  bool relayoutPosted_ = false;
  bool barWaits_ = true;  // the bar's page step waits for the face
  bool measurePosted_ = false;
  QBasicTimer settle_;  // breaks the lines an edit left unsettled

  QString preedit_;
  int preeditCursor_ = 0;
  bool preeditHidesCaret_ = false;
  QList<QTextLayout::FormatRange> preeditFormats_;

  // The mouse: a press that selects, the word or paragraph that a double or
  // triple click selected, which a drag or a Shift+click extends by words or
  // paragraphs, and a press in the selection that may start dragging it.
  bool pressed_ = false;
  std::optional<std::pair<Position, Position>> wordSelection_;
  std::optional<std::pair<Position, Position>> blockSelection_;
  bool mightDrag_ = false;
  QPoint pressPoint_;
  QBasicTimer autoScroll_;
  QPoint mousePoint_;
  std::optional<Position> dropCaret_;  // where a drag over the box would drop
  QBasicTimer tripleClick_;
  QPoint tripleClickPoint_;

  // What RightToLeft read of a paragraph: the one at `start` holds no strong
  // character in [start, scanned), or its first at scanned - 1.
  struct DirectionRead {
    Position start = -1;
    Position scanned = 0;
    std::optional<bool> rightToLeft;
  };
  mutable std::vector<DirectionRead> directions_;
  mutable std::size_t nextDirection_ = 0;  // the one to give up next

  // The X selection this box offers, while the clipboard holds it.
  QPointer<SelectionOffer> offer_;
};

}  // namespace textview
