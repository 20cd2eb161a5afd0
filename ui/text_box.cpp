#include "ui/text_box.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <new>

#include "ui/box_text_conversion.h"
#include "ui/direction_fonts.h"
#include "ui/keys.h"
#include "ui/out_of_memory.h"

namespace ui {

TextBox::TextBox(const ControlFont& font, QWidget* parent)
    : textview::TextView(SkinFont(QApplication::font(), font), parent) {
  setFrameShape(QFrame::NoFrame);
  PaintTextBox(*this);
  // Always shown, so a growing text never narrows the wrap width and lays a
  // big text out a second time.
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setTabChangesFocus(true);
  setAttribute(Qt::WA_NoMousePropagation);
  // The text area gets the pointer moves; they must arrive without a button held.
  viewport()->setMouseTracking(true);
  setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  setFont(SkinFont(this->font(), font));
  connect(this, &textview::TextView::outOfMemory, this, [this] { TellOutOfMemory(this); });
}

void TextBox::SetBoxFont(const ControlFont& font) {
  const QFont face = SkinFont(this->font(), font);
  if (face == this->font()) {
    return;
  }
  // The new face's lines are the prepared ones: the switch trades them for
  // the old face's, which stay ready for the next switch. Every line the
  // switch needs is made before anything changes, so that running out of
  // memory leaves the box in its face.
  const QFont old = this->font();
  prepareFont(face, QTextOption::WrapAtWordBoundaryOrAnywhere);
  buildPreparedFont();
  setFont(face);
  prepareFont(old, QTextOption::WrapAtWordBoundaryOrAnywhere);
}

void TextBox::PrepareOtherFace() {
  prepareFont(FaceFont(font().family() != ToQString(kMorseFace)),
              QTextOption::WrapAtWordBoundaryOrAnywhere);
}

void TextBox::ReplaceText(const QString& text) { setPlainText(text); }

QFont TextBox::FaceFont(bool morse) const {
  return SkinFont(font(), morse ? kMorseBoxFont : kPlainBoxFont);
}

void TextBox::insertFromMimeData(const QMimeData* source) {
  // While nothing owns the clipboard or the selection, a paste gets data
  // without a single format.
  if (source == nullptr || !source->hasText()) {
    return;
  }
  // The plain text alone: a text/markdown offered first keeps its marks.
  // Refused whole when memory runs out, before anything changed.
  QMimeData plain;
  plain.setText(source->text());
  textview::TextView::insertFromMimeData(&plain);
}

bool TextBox::canInsertFromMimeData(const QMimeData* source) const {
  return source != nullptr && textview::TextView::canInsertFromMimeData(source);
}

void TextBox::keyPressEvent(QKeyEvent* event) {
  emit keyDown(*event);
  // Ctrl+Enter types nothing by default; a user expects the line break that
  // Enter and Shift+Enter give.
  if (IsEnterKey(event->key()) && event->modifiers().testFlag(Qt::ControlModifier)) {
    Refusable([this] {
      insertPlainText(QStringLiteral("\n"));
      ensureCursorVisible();
    });
    return;
  }
  // Typing, pasting, cutting and undoing in a huge text.
  Refusable([this, event] { textview::TextView::keyPressEvent(event); });
}

void TextBox::inputMethodEvent(QInputMethodEvent* event) {
  Refusable([this, event] { textview::TextView::inputMethodEvent(event); });
}

void TextBox::mouseMoveEvent(QMouseEvent* event) {
  emit mouseMove(*event);
  // A drag carries the selection.
  Refusable([this, event] { textview::TextView::mouseMoveEvent(event); });
}

void TextBox::mouseReleaseEvent(QMouseEvent* event) {
  // A middle click pastes the X selection.
  Refusable([this, event] { textview::TextView::mouseReleaseEvent(event); });
}

void TextBox::dropEvent(QDropEvent* event) {
  Refusable([this, event] { textview::TextView::dropEvent(event); });
}

void TextBox::contextMenuEvent(QContextMenuEvent* event) {
  // The standard menu, with the window's entries added. Its Delete removes a
  // selection of any size: refused whole, too, when memory runs out.
  QMenu* menu = createStandardContextMenu(event->pos());
  if (auto* remove = menu->findChild<QAction*>(QStringLiteral("edit-delete"))) {
    disconnect(remove, &QAction::triggered, nullptr, nullptr);
    connect(remove, &QAction::triggered, this,
            [this] { Refusable([this] { removeSelectedText(); }); });
  }
  emit contextMenu(*menu);
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->popup(event->globalPos());
}

}  // namespace ui
