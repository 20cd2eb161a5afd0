#include "ui/text_box.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPalette>
#include <QScrollBar>
#include <QTextCursor>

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

TextBox::TextBox(const ControlFont& font, QWidget* parent) : QPlainTextEdit(parent) {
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
  QFont initial = this->font();
  initial.setItalic(font.italic);
  initial.setWeight(QFont::Normal);
  setFont(initial);
  SetBoxFont({font.face, font.pixelSize});
}

void TextBox::SetBoxFont(const BoxFont& font) {
  const bool morseFace = font.face == kMorseFace;
  // The wrap policy first, so the text is never laid out with the wrong one.
  WrapFor(morseFace, document()->toRawText());
  QFont changed = this->font();
  changed.setFamily(ToQString(font.face));
  changed.setStyleHint(morseFace ? QFont::TypeWriter : QFont::Serif);
  changed.setPixelSize(font.pixelSize);
  setFont(changed);
}

void TextBox::ReplaceText(const QString& text) {
  WrapFor(font().family() == ToQString(kMorseFace), text);
  setPlainText(text);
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
  // Morse pasted into the plain face, before a switch: wrapped at words, a
  // long paste would hold the window for seconds.
  const QString raw = document()->toRawText();
  if (IsMorseText(plain.text()) && (raw.isEmpty() || IsMorseText(raw))) {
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

void TextBox::WrapFor(bool morseFace, QStringView text) {
  setWordWrapMode(morseFace || IsMorseText(text) ? QTextOption::WrapAnywhere
                                                 : QTextOption::WrapAtWordBoundaryOrAnywhere);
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
