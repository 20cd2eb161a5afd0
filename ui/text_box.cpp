#include "ui/text_box.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPalette>
#include <QResizeEvent>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QTextDocument>

#include "ui/box_text.h"
#include "ui/keys.h"

namespace dorvexa {

namespace {

// The application's palette with every role set, so that nothing of the
// window's or the box's colours reaches a widget that gets it.
QPalette OrdinaryPalette() {
  const QPalette application = QApplication::palette();
  QPalette ordinary;
  for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    for (int role = 0; role < QPalette::NColorRoles; ++role) {
      const auto colourRole = static_cast<QPalette::ColorRole>(role);
      ordinary.setBrush(group, colourRole, application.brush(group, colourRole));
    }
  }
  return ordinary;
}

}  // namespace

TextBox::TextBox(const ControlFont& font, QWidget* parent)
    : QPlainTextEdit(parent), longRuns_(*document()) {
  setFrameShape(QFrame::NoFrame);
  QPalette colours = palette();
  colours.setColor(QPalette::Base, QColor(0x00, 0x00, 0xFF));
  colours.setColor(QPalette::Text, Qt::white);
  setPalette(colours);
  // The box's white would draw the scroll bar's arrows white on its light
  // groove; the scroll bar keeps the platform's colours.
  verticalScrollBar()->setPalette(OrdinaryPalette());
  // Always shown, so a growing text never narrows the wrap width and lays a
  // big document out a second time.
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setLineWrapMode(QPlainTextEdit::WidgetWidth);
  setTabChangesFocus(true);
  setAttribute(Qt::WA_NoMousePropagation);
  // The text area gets the pointer moves; they must arrive without a button held.
  viewport()->setMouseTracking(true);
  // The document tells of a change before it lays the text out again, so the
  // new text is laid out with the wrap it needs.
  connect(document(), &QTextDocument::contentsChange, this,
          [this](int position, int removed, int added) {
            longRuns_.Change(position, removed, added);
            WrapByContent();
          });
  QFont initial = this->font();
  initial.setItalic(font.italic);
  initial.setWeight(QFont::Normal);
  setFont(initial);
  MeasureRuns();
  SetBoxFont({font.face, font.pixelSize});
}

void TextBox::SetBoxFont(const BoxFont& font) {
  // The wrap for the new face first, so the text is never laid out with the wrong one.
  morseFace_ = font.face == kMorseFace;
  WrapByContent();
  setFont(FaceFont(font));
}

void TextBox::ReplaceText(const QString& text) {
  // The wrap the new text needs, set before the text: set on the old text or
  // after the new one, it would have Qt lay out a whole text once more. The
  // old text goes first, unseen, when the wrap changes.
  const auto mode = longRuns_.AnyIn(text, Face()) ? QTextOption::WrapAnywhere
                                                  : QTextOption::WrapAtWordBoundaryOrAnywhere;
  if (mode != wordWrapMode()) {
    const QSignalBlocker unseen(this);
    clear();
    setWordWrapMode(mode);
  }
  setPlainText(text);
}

QFont TextBox::FaceFont(const BoxFont& face) const {
  QFont changed = font();
  changed.setFamily(ToQString(face.face));
  changed.setStyleHint(face.face == kMorseFace ? QFont::TypeWriter : QFont::Serif);
  changed.setPixelSize(face.pixelSize);
  return changed;
}

void TextBox::MeasureRuns() {
  // Both faces at once, so a direction switch reads no text.
  longRuns_.Measure({FaceFont(kMorseBoxFont), FaceFont(kPlainBoxFont)}, LineWidth());
  WrapByContent();
}

void TextBox::WrapByContent() {
  // An empty box costs nothing to lay out in either wrap, and Qt empties a box
  // before it writes a new text into it: keeping the wrap then keeps the one
  // that ReplaceText chose for the new text.
  if (document()->isEmpty()) {
    return;
  }
  const auto mode =
      longRuns_.Any(Face()) ? QTextOption::WrapAnywhere : QTextOption::WrapAtWordBoundaryOrAnywhere;
  if (wordWrapMode() != mode) {
    setWordWrapMode(mode);
  }
}

void TextBox::insertFromMimeData(const QMimeData* source) {
  // While nothing owns the clipboard or the selection, a paste gets data
  // without a single format, and Qt reads its first format regardless.
  if (source == nullptr || !source->hasText()) {
    return;
  }
  // The plain text alone: Qt takes a text/markdown offered first as formatted
  // text, and its marks go ("- " starts a list).
  QMimeData plain;
  plain.setText(source->text());
  // A long run pasted: the wrap changes before the paste is laid out, not after.
  if (longRuns_.AnyIn(plain.text(), Face())) {
    setWordWrapMode(QTextOption::WrapAnywhere);
  }
  QPlainTextEdit::insertFromMimeData(&plain);
}

bool TextBox::canInsertFromMimeData(const QMimeData* source) const {
  return source != nullptr && QPlainTextEdit::canInsertFromMimeData(source);
}

QMimeData* TextBox::createMimeDataFromSelection() const {
  // Qt's own copy goes through QTextDocumentFragment::toPlainText, which turns
  // each no-break space into a plain one.
  auto* copied = new QMimeData;
  copied->setText(CopiedText(textCursor().selectedText()));
  return copied;
}

qreal TextBox::LineWidth() const {
  // What the document's layout leaves a line of the text area.
  return viewport()->width() - 2 * document()->documentMargin() - cursorWidth();
}

void TextBox::resizeEvent(QResizeEvent* event) {
  QPlainTextEdit::resizeEvent(event);
  // The window sizes its boxes once, while they are still empty.
  if (event->size().width() != event->oldSize().width()) {
    MeasureRuns();
  }
}

void TextBox::keyPressEvent(QKeyEvent* event) {
  emit keyDown(*event);
  // Qt types nothing for Ctrl+Enter; a user expects the line break that
  // Enter and Shift+Enter give.
  if (IsEnterKey(event->key()) && event->modifiers().testFlag(Qt::ControlModifier)) {
    QTextCursor cursor = textCursor();
    cursor.insertBlock();
    setTextCursor(cursor);
    ensureCursorVisible();
    return;
  }
  QPlainTextEdit::keyPressEvent(event);
}

void TextBox::mouseMoveEvent(QMouseEvent* event) {
  emit mouseMove(*event);
  QPlainTextEdit::mouseMoveEvent(event);
}

void TextBox::contextMenuEvent(QContextMenuEvent* event) {
  // As QPlainTextEdit does it, with the window's entries added.
  QMenu* menu = createStandardContextMenu(event->pos());
  emit contextMenu(*menu);
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->popup(event->globalPos());
}

}  // namespace dorvexa
