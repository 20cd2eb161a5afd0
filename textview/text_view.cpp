// The widget: its text, every edit and its undo step, the caret and the
// selection, and what follows a change of the text or of its lines.
#include "textview/text_view.h"

#include <QAccessible>
#include <QApplication>
#include <QScrollBar>
#include <algorithm>

#include "textview/face_lines.h"
#include "textview/selection_offer.h"
#include "textview/text_view_units.h"

namespace dorvexa {

using text_units::kChunk;
using text_units::Paragraphs;
using text_units::SaturatedInt;
using text_units::ToQString;
using text_units::View;

std::u16string text_units::Paragraphs(QStringView text, bool& pendingCr) {
  std::u16string out;
  out.reserve(static_cast<std::size_t>(text.size()));
  for (const QChar c : text) {
    const char16_t unit = c.unicode();
    if (unit == u'\n' && pendingCr) {
      pendingCr = false;
      continue;
    }
    pendingCr = unit == u'\r';
    out.push_back(unit == u'\n' || unit == u'\r' ? TextStore::kParagraphSeparator : unit);
  }
  return out;
}

TextView::TextView(QWidget* parent) : QAbstractScrollArea(parent) {
  setAttribute(Qt::WA_InputMethodEnabled);
  setInputMethodHints(Qt::ImhMultiLine);
  setFocusPolicy(Qt::StrongFocus);
  setAcceptDrops(true);
  viewport()->setCursor(Qt::IBeamCursor);
  // The window reads pointer moves over the text without a button held.
  viewport()->setMouseTracking(true);
  viewport()->setBackgroundRole(QPalette::Base);
  viewport()->setAutoFillBackground(true);
  lines_ = std::make_unique<FaceLines>(store_, font(), QTextOption::WrapAtWordBoundaryOrAnywhere,
                                       viewport()->width(), kMargin);
  verticalScrollBar()->setSingleStep(1);
  AdjustScrollBars();
}

// Out of line, where FaceLines is complete.
TextView::~TextView() {
  // The X selection outlives the box.
  if (offer_) {
    offer_->Detach();
  }
}

QString TextView::toPlainText() const {
  QString text = text_units::WithNewlines(toRawText());
  text.replace(QChar(u'\u00a0'), QLatin1Char(' '));
  return text;
}

QString TextView::toRawText() const { return rawText(0, store_.Size()); }

QString TextView::rawText(Position position, Position count) const {
  // Straight from the store's pieces: a huge selection is copied once.
  position = std::clamp<Position>(position, 0, store_.Size());
  count = std::clamp<Position>(count, 0, store_.Size() - position);
  QString text;
  text.reserve(static_cast<qsizetype>(count));
  while (count > 0) {
    const std::u16string_view chunk =
        store_.Chunk(position).substr(0, static_cast<std::size_t>(count));
    text.append(QStringView(chunk));
    position += static_cast<Position>(chunk.size());
    count -= static_cast<Position>(chunk.size());
  }
  return text;
}

QChar TextView::characterAt(Position position) const {
  return position >= 0 && position < store_.Size() ? QChar(store_.At(position)) : QChar();
}

TextView::Position TextView::characterCount() const { return store_.Size(); }

bool TextView::isEmpty() const { return store_.Empty(); }

void TextView::setPlainText(const QString& text) {
  // All or nothing: the new text and its lines are made while the old ones
  // stay, so running out of memory leaves the box as it was.
  TextStore fresh;
  bool pendingCr = false;
  for (qsizetype at = 0; at < text.size(); at += kChunk) {
    const auto piece = Paragraphs(QStringView(text).mid(at, kChunk), pendingCr);
    fresh.Replace(fresh.Size(), 0, piece);
  }
  const Position oldSize = store_.Size();
  const QString removedText = QAccessible::isActive() && oldSize > 0 ? toRawText() : QString();
  if (offer_) {
    offer_->Keep(0, oldSize, 0);
  }
  directions_.clear();
  std::swap(store_, fresh);
  try {
    lines_->Rebuild();
  } catch (...) {
    std::swap(store_, fresh);
    throw;
  }
  fresh = TextStore();
  preedit_.clear();
  history_.Clear();
  const Position added = store_.Size();
  verticalScrollBar()->setValue(0);
  AfterChange(0, oldSize, added, removedText);
  MoveTo(0, 0, false);
  EmitUndoState();
}

void TextView::insertPlainText(const QString& text) {
  bool pendingCr = false;
  const auto units = Paragraphs(text, pendingCr);
  ReplaceSelection(ToQString(units), Step::kTyping);
}

void TextView::clear() { setPlainText(QString()); }

// Every edit of the text comes here: the store, the lines, the undo step,
// then the signals, whose listeners may change the wrap.
void TextView::Edit(Position position, Position removed, const QString& added, Step kind) {
  position = std::clamp<Position>(position, 0, store_.Size());
  removed = std::clamp<Position>(removed, 0, store_.Size() - position);
  if (removed == 0 && added.isEmpty()) {
    return;
  }
  UndoHistory::Step step;
  step.position = position;
  step.removed = store_.Text(position, removed);
  step.added = std::u16string(View(added));
  step.anchorBefore = anchor_;
  step.caretBefore = caret_;
  const Position after = position + added.size();
  step.anchorAfter = after;
  step.caretAfter = after;
  const QString removedText = QAccessible::isActive() ? ToQString(step.removed) : QString();
  const std::u16string_view removedUnits = step.removed;
  Apply(position, removed, step.added, removedUnits);
  // Qt merges typing and keyed deletions with their neighbours, a paste
  // with the typing after it, and a removed selection with nothing.
  try {
    history_.Record(std::move(step), kind == Step::kTyping, kind != Step::kRemoval);
  } catch (...) {
    Unapply(position, added.size(), removedUnits);
    throw;
  }
  // The caret follows the edit before anyone hears of it.
  anchor_ = caret_ = after;
  AfterChange(position, removed, added.size(), removedText);
  MoveTo(after, after, true);
  EmitUndoState();
}

void TextView::Apply(Position position, Position removed, std::u16string_view added,
                     std::u16string_view removedUnits) {
  // The offer copies what the edit would change while the text is still
  // there; if the store refuses the edit, a shifted offer shifts back.
  const auto addedCount = static_cast<Position>(added.size());
  if (offer_) {
    offer_->Keep(position, removed, addedCount);
  }
  TextStore::Edit edit;
  try {
    edit = store_.Replace(position, removed, added);
  } catch (...) {
    if (offer_) {
      offer_->Keep(position, addedCount, removed);
    }
    throw;
  }
  try {
    lines_->Apply(edit);
  } catch (...) {
    Unapply(position, edit.added, removedUnits);
    throw;
  }
  KeepDirection(position, removed, added);
}

void TextView::Unapply(Position position, Position added, std::u16string_view removedUnits) {
  // The lines may have been left half-changed: they are broken again whole.
  store_.Replace(position, added, removedUnits);
  lines_->Rebuild();
  // The offer shifted by the edit shifts back; one the edit made a copy of keeps it.
  if (offer_) {
    offer_->Keep(position, added, static_cast<Position>(removedUnits.size()));
  }
  directions_.clear();
}

void TextView::AfterChange(Position position, Position removed, Position added,
                           const QString& removedText) {
  x_ = -1;
  pageY_.reset();
  // Lines an edit could not break again at once are broken while idle.
  if (!settle_.isActive() && !lines_->Settled()) {
    settle_.start(0, this);
  }
  AdjustScrollBars();
  viewport()->update();
  if (QAccessible::isActive()) {
    const int at = SaturatedInt(position);
    if (removed > 0) {
      QAccessibleTextRemoveEvent event(this, at, removedText);
      QAccessible::updateAccessibility(&event);
    }
    if (added > 0) {
      QAccessibleTextInsertEvent event(this, at, rawText(position, added));
      QAccessible::updateAccessibility(&event);
    }
  }
  emit contentsChange(position, removed, added);
  emit textChanged();
}

void TextView::ReplaceSelection(const QString& text, Step kind) {
  const Position start = std::min(anchor_, caret_);
  const Position end = std::max(anchor_, caret_);
  Edit(start, end - start, text, kind);
}

void TextView::removeSelectedText() {
  if (hasSelection()) {
    ReplaceSelection(QString(), Step::kRemoval);
  }
}

QString TextView::selectedText() const {
  const Position start = std::min(anchor_, caret_);
  return rawText(start, std::max(anchor_, caret_) - start);
}

void TextView::setSelection(Position anchor, Position caret) { MoveTo(anchor, caret, true); }

void TextView::MoveTo(Position anchor, Position caret, bool ensureVisible, bool tellCaret) {
  pageY_.reset();
  const Position size = store_.Size();
  anchor = std::clamp<Position>(anchor, 0, size);
  caret = std::clamp<Position>(caret, 0, size);
  const bool caretMoved = lastCaret_ != caret;
  const bool hadSelection = lastCaret_ != lastAnchor_;
  anchor_ = anchor;
  caret_ = caret;
  if (ensureVisible) {
    ensureCursorVisible();
  }
  ShowCaret();
  viewport()->update();
  lastCaret_ = caret;
  if (caretMoved) {
    if (QAccessible::isActive()) {
      QAccessibleTextCursorEvent event(this, SaturatedInt(caret));
      QAccessible::updateAccessibility(&event);
    }
    if (tellCaret) {
      emit cursorPositionChanged();
    }
  }
  // As Qt's text boxes: a change of whether there is a selection, or of a
  // selection that stays, is a selection change.
  const bool hasSel = anchor != caret;
  if (anchor != lastAnchor_ || caretMoved) {
    lastAnchor_ = anchor;
    if (hadSelection != hasSel) {
      emit copyAvailable(hasSel);
    }
    if (hadSelection != hasSel || hasSel) {
      if (QAccessible::isActive()) {
        QAccessibleTextSelectionEvent event(this, SaturatedInt(anchor), SaturatedInt(caret));
        QAccessible::updateAccessibility(&event);
      }
      emit selectionChanged();
    }
  }
  updateMicroFocus();
}

void TextView::ShowCaret() {
  caretShown_ = hasFocus();
  if (caretShown_ && QApplication::cursorFlashTime() > 0) {
    caretBlink_.start(QApplication::cursorFlashTime() / 2, this);
  } else {
    caretBlink_.stop();
  }
}

// Qt's box does not tell of the caret's move here.
void TextView::selectAll() { MoveTo(0, store_.Size(), false, false); }

TextView::Position TextView::lineCount() const { return lines_->Layout().LineCount(); }

std::pair<TextView::Position, TextView::Position> TextView::lineRange(Position line) const {
  const auto found = lines_->Layout().LineAt(line);
  return {found.start, found.end};
}

QTextOption::WrapMode TextView::wordWrapMode() const { return lines_->Wrap(); }

void TextView::setWordWrapMode(QTextOption::WrapMode mode) {
  if (mode != QTextOption::WrapAnywhere) {
    mode = QTextOption::WrapAtWordBoundaryOrAnywhere;
  }
  if (mode == lines_->Wrap()) {
    return;
  }
  lines_->Show(lines_->Font(), mode);
  Relaid();
}

void TextView::prepareFont(const QFont& font, QTextOption::WrapMode mode) {
  if (mode != QTextOption::WrapAnywhere) {
    mode = QTextOption::WrapAtWordBoundaryOrAnywhere;
  }
  lines_->Prepare(font.resolve(this->font()), mode);
}

void TextView::buildPreparedFont() { lines_->BuildPrepared(); }

void TextView::Relaid() {
  x_ = -1;
  pageY_.reset();
  viewport()->update();
  if (!lines_->Pending()) {
    AdjustScrollBars();
    updateMicroFocus();
  } else if (!relayoutPosted_) {
    // The lines are built when first needed, after whatever else changes now.
    relayoutPosted_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
          relayoutPosted_ = false;
          AdjustScrollBars();
          updateMicroFocus();
        },
        Qt::QueuedConnection);
  }
}

void TextView::setReadOnly(bool readOnly) {
  readOnly_ = readOnly;
  setAttribute(Qt::WA_InputMethodEnabled, !readOnly);
  ShowCaret();
  viewport()->update();
}

bool TextView::isUndoAvailable() const { return history_.CanUndo(); }
bool TextView::isRedoAvailable() const { return history_.CanRedo(); }

void TextView::EmitUndoState() {
  // Told on a change only, as Qt's box tells it.
  if (history_.CanUndo() != undoTold_) {
    undoTold_ = history_.CanUndo();
    emit undoAvailable(undoTold_);
  }
  if (history_.CanRedo() != redoTold_) {
    redoTold_ = history_.CanRedo();
    emit redoAvailable(redoTold_);
  }
}

void TextView::undo() {
  Refusable([this] {
    if (const UndoHistory::Step* step = history_.Undo()) {
      Replay(step->position, step->added, step->removed, true);
    }
  });
}

void TextView::redo() {
  Refusable([this] {
    if (const UndoHistory::Step* step = history_.Redo()) {
      Replay(step->position, step->removed, step->added, false);
    }
  });
}

// An undone or redone step: `out` at `position` gives way to `in`, and the
// caret follows what came in. Refused, the history goes back to the step.
void TextView::Replay(Position position, const std::u16string& out, const std::u16string& in,
                      bool undoing) {
  const auto outCount = static_cast<Position>(out.size());
  const auto inCount = static_cast<Position>(in.size());
  QString removedText;
  try {
    removedText = QAccessible::isActive() ? ToQString(out) : QString();
    Apply(position, outCount, in, out);
  } catch (...) {
    undoing ? history_.Redo() : history_.Undo();
    throw;
  }
  AfterChange(position, outCount, inCount, removedText);
  MoveTo(position + inCount, position + inCount, true);
  EmitUndoState();
}

}  // namespace dorvexa
