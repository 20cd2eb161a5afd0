// The clipboard, the X selection and the context menu.
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QStyleHints>
#include <memory>
#include <string>

#include "textview/selection_offer.h"
#include "textview/text_view.h"
#include "textview/text_view_units.h"

namespace textview {

using text_units::AppendParagraphs;
using text_units::ToQString;

namespace {

// Builds a menu label from Qt's own translation context, so the text follows the translations Qt
// ships for its text boxes. Where the platform shows shortcuts in context menus, the key goes
// after a tab, which QMenu sets in its shortcut column: "&Copy" becomes "&Copy", tab, "Ctrl+C".
// This only displays the key; it binds nothing.
QString Accelerated(const char* text, QKeySequence::StandardKey key) {
  QString label = QCoreApplication::translate("QWidgetTextControl", text);
  if (QGuiApplication::styleHints()->showShortcutsInContextMenus()) {
    label += QLatin1Char('\t') + QKeySequence(key).toString(QKeySequence::NativeText);
  }
  return label;
}

}  // namespace

// The caller owns the returned data; copy and cut hand it on to the clipboard.
QMimeData* TextView::createMimeDataFromSelection() const {
  // The text is made before the data that carries it, so running out of
  // memory leaks nothing.
  const QString text = text_units::WithNewlines(selectedText());
  auto mime = std::make_unique<QMimeData>();
  mime->setText(text);
  return mime.release();
}

// Looks at the source alone, not at readOnly_, so a caller that offers a paste has to check that
// itself, as the context menu does.
bool TextView::canInsertFromMimeData(const QMimeData* source) const {
  return source != nullptr && source->hasText() && !source->text().isEmpty();
}

void TextView::insertFromMimeData(const QMimeData* source) {
  if (readOnly_ || source == nullptr || !source->hasText()) {
    return;
  }
  // A run between two line breaks copied at once: a paste may be long.
  const QString text = source->text();
  std::u16string units;
  // The source's length serves as the estimate, so a long paste does not regrow the buffer again
  // and again.
  units.reserve(static_cast<std::size_t>(text.size()));
  bool pendingCr = false;
  AppendParagraphs(text, pendingCr, units);
  ReplaceSelection(ToQString(units), Step::kPaste);
  ensureCursorVisible();
}

void TextView::copy() {
  if (!hasSelection()) {
    return;
  }
  Refusable([this] { QGuiApplication::clipboard()->setMimeData(createMimeDataFromSelection()); });
}

void TextView::cut() {
  if (readOnly_ || !hasSelection()) {
    return;
  }
  // The clipboard changes only once the text is out of the box; should that
  // fail after all, the text comes back.
  Refusable([this] {
    // Taken before the removal, which ends the selection it is read from. Until release() hands it
    // to the clipboard the pointer owns it, so an exception from the removal frees it and leaves
    // the clipboard as it was.
    std::unique_ptr<QMimeData> cutText(createMimeDataFromSelection());
    removeSelectedText();
    QGuiApplication::clipboard()->setMimeData(cutText.release());
  });
}

void TextView::paste() {
  Refusable([this] { Paste(QClipboard::Clipboard); });
}

void TextView::Paste(QClipboard::Mode mode) {
  if (readOnly_) {
    return;
  }
  // Null when the clipboard has nothing to give for this mode.
  const QMimeData* source = QGuiApplication::clipboard()->mimeData(mode);
  if (source != nullptr) {
    insertFromMimeData(source);
  }
}

void TextView::SetPrimarySelection() {
  auto* clipboard = QGuiApplication::clipboard();
  // With no selection the earlier offer stays in place, so merely clearing the selection does not
  // empty the X selection.
  if (hasSelection() && clipboard->supportsSelection()) {
    // Offered, not copied: read when a program asks, with line breaks as a
    // copy carries them.
    auto* offer = new SelectionOffer(std::min(anchor_, caret_), std::max(anchor_, caret_),
                                     [this](Position start, Position end) {
                                       return text_units::WithNewlines(rawText(start, end - start));
                                     });
    offer_ = offer;
    // The clipboard takes ownership of the offer here.
    clipboard->setMimeData(offer, QClipboard::Selection);
  }
}

// The menu is a child of the view and goes with it unless the caller deletes it sooner. What is
// enabled is decided once, as the menu is built.
QMenu* TextView::createStandardContextMenu(const QPoint&) {
  auto* menu = new QMenu(this);
  const auto add = [menu](const QString& text, const char* name, bool enabled, auto slot) {
    QAction* action = menu->addAction(text);
    action->setEnabled(enabled);
    // One name serves as both the action's object name and its theme icon; a theme without that
    // icon leaves the action with text only.
    action->setObjectName(QLatin1String(name));
    const QIcon icon = QIcon::fromTheme(QLatin1String(name));
    if (!icon.isNull()) {
      action->setIcon(icon);
    }
    // With the menu as context, the connection ends when the menu is destroyed.
    QObject::connect(action, &QAction::triggered, menu, slot);
    return action;
  };
  if (!readOnly_) {
    add(Accelerated("&Undo", QKeySequence::Undo), "edit-undo", isUndoAvailable(),
        [this] { undo(); });
    add(Accelerated("&Redo", QKeySequence::Redo), "edit-redo", isRedoAvailable(),
        [this] { redo(); });
    menu->addSeparator();
    add(Accelerated("Cu&t", QKeySequence::Cut), "edit-cut", hasSelection(), [this] { cut(); });
  }
  add(Accelerated("&Copy", QKeySequence::Copy), "edit-copy", hasSelection(), [this] { copy(); });
  if (!readOnly_) {
    const QMimeData* source = QGuiApplication::clipboard()->mimeData();
    add(Accelerated("&Paste", QKeySequence::Paste), "edit-paste",
        source != nullptr && canInsertFromMimeData(source), [this] { paste(); });
    // Delete is translated directly, so its label never shows a shortcut.
    add(QCoreApplication::translate("QWidgetTextControl", "Delete"), "edit-delete", hasSelection(),
        [this] { removeSelectedText(); });
  }
  menu->addSeparator();
  add(Accelerated("Select All", QKeySequence::SelectAll), "select-all", !isEmpty(),
      [this] { selectAll(); });
  return menu;
}

}  // namespace textview
