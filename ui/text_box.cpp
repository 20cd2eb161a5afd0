#include "ui/text_box.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QResizeEvent>
#include <memory>
#include <new>

#include "ui/box_text_conversion.h"
#include "ui/direction_fonts.h"
#include "ui/keys.h"
#include "ui/out_of_memory.h"

namespace dorvexa {

TextBox::TextBox(const ControlFont& font, QWidget* parent) : TextView(parent), longRuns_(*this) {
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
  connect(this, &TextView::contentsChange, this,
          [this](qsizetype position, qsizetype removed, qsizetype added) {
            longRuns_.Change(position, removed, added);
            WrapByContent();
          });
  morseFace_ = font.face == kMorseFace;
  setFont(SkinFont(this->font(), font));
  MeasureRuns();
  connect(this, &TextView::outOfMemory, this, [this] { TellOutOfMemory(this); });
}

void TextBox::SetBoxFont(const ControlFont& font) {
  const QFont face = SkinFont(this->font(), font);
  if (face == this->font()) {
    return;
  }
  // The new face's lines are the prepared ones, with its wrap: the switch
  // trades them for the old face's, which stay ready for the next switch.
  const auto oldWrap = wordWrapMode();
  const bool morseFace = font.face == kMorseFace;
  // Every line the switch needs is made before anything changes, so that
  // running out of memory leaves the box in its face.
  prepareFont(face, WrapFor(morseFace ? kMorse : kPlain));
  buildPreparedFont();
  morseFace_ = morseFace;
  setFont(face);
  preparedWrap_ = oldWrap;
  WrapByContent();
}

void TextBox::ReplaceText(const QString& text) {
  // The wrap the new text needs, set before the text, so the new text is laid
  // out once, in the wrap it keeps: a wrap set on the old text waits for the
  // lines to be asked for, which the new text does.
  const std::uint8_t wideIn = longRuns_.WideIn(text);
  const auto wrapIn = [wideIn](int face) {
    return (wideIn >> face) & 1U ? QTextOption::WrapAnywhere
                                 : QTextOption::WrapAtWordBoundaryOrAnywhere;
  };
  const auto oldMode = wordWrapMode();
  const auto oldPreparedMode = preparedWrap_;
  const auto mode = wrapIn(Face());
  const auto preparedMode = wrapIn(OtherFace());
  try {
    if (mode != oldMode || preparedMode != oldPreparedMode) {
      setWordWrapMode(mode);
      prepareFont(FaceFont(OtherFace()), preparedMode);
      preparedWrap_ = preparedMode;
    }
    setPlainText(text);
  } catch (const std::bad_alloc&) {
    // All or nothing: the old text stays, and so do its wraps.
    setWordWrapMode(oldMode);
    if (oldPreparedMode != QTextOption::NoWrap) {
      prepareFont(FaceFont(OtherFace()), oldPreparedMode);
    }
    preparedWrap_ = oldPreparedMode;
    throw;
  }
}

QFont TextBox::FaceFont(int face) const {
  return SkinFont(font(), face == kMorse ? kMorseBoxFont : kPlainBoxFont);
}

void TextBox::MeasureRuns() {
  // Both faces at once, so a direction switch reads no text.
  longRuns_.Measure({FaceFont(kMorse), FaceFont(kPlain)}, LineWidth());
  preparedWrap_ = QTextOption::NoWrap;
  WrapByContent();
}

QTextOption::WrapMode TextBox::WrapFor(int face) const {
  return longRuns_.Any(face) ? QTextOption::WrapAnywhere
                             : QTextOption::WrapAtWordBoundaryOrAnywhere;
}

void TextBox::WrapByContent() {
  // An empty box costs nothing to lay out in either wrap, and a box is
  // emptied before a new text is written into it: keeping the wrap then keeps
  // the one that ReplaceText chose for the new text.
  if (isEmpty() && preparedWrap_ != QTextOption::NoWrap) {
    return;
  }
  const auto mode = WrapFor(Face());
  if (wordWrapMode() != mode) {
    setWordWrapMode(mode);
  }
  const auto preparedMode = WrapFor(OtherFace());
  if (preparedWrap_ != preparedMode) {
    prepareFont(FaceFont(OtherFace()), preparedMode);
    preparedWrap_ = preparedMode;
  }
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
  // A long run pasted: the wrap changes before the paste is laid out, not after.
  if ((longRuns_.WideIn(plain.text()) >> Face()) & 1U) {
    setWordWrapMode(QTextOption::WrapAnywhere);
  }
  TextView::insertFromMimeData(&plain);
}

bool TextBox::canInsertFromMimeData(const QMimeData* source) const {
  return source != nullptr && TextView::canInsertFromMimeData(source);
}

QMimeData* TextBox::createMimeDataFromSelection() const {
  // Each no-break space as it stands, each line break as "\n". One copy of
  // the selection, changed in place: a huge one may not fit twice.
  auto copied = std::make_unique<QMimeData>();
  copied->setText(CopiedText(selectedText()));
  return copied.release();
}

qreal TextBox::LineWidth() const {
  // What the view leaves a line of the text area.
  return viewport()->width() - 2 * kMargin - cursorWidth();
}

void TextBox::resizeEvent(QResizeEvent* event) {
  TextView::resizeEvent(event);
  // The window sizes its boxes once, while they are still empty.
  if (event->size().width() != event->oldSize().width()) {
    MeasureRuns();
  }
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
  Refusable([this, event] { TextView::keyPressEvent(event); });
}

void TextBox::inputMethodEvent(QInputMethodEvent* event) {
  Refusable([this, event] { TextView::inputMethodEvent(event); });
}

void TextBox::mouseMoveEvent(QMouseEvent* event) {
  emit mouseMove(*event);
  // A drag carries the selection.
  Refusable([this, event] { TextView::mouseMoveEvent(event); });
}

void TextBox::mouseReleaseEvent(QMouseEvent* event) {
  // A middle click pastes the X selection.
  Refusable([this, event] { TextView::mouseReleaseEvent(event); });
}

void TextBox::dropEvent(QDropEvent* event) {
  Refusable([this, event] { TextView::dropEvent(event); });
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

}  // namespace dorvexa
