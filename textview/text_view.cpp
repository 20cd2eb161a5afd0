// The widget: its text, and every edit of it: the store, the lines, the
// undo step, and what follows a change of the text.
#include "textview/text_view.h"

#include <malloc.h>

#include <QAccessible>
#include <QApplication>
#include <QScrollBar>
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "textview/face_lines.h"
#include "textview/selection_offer.h"
#include "textview/text_view_units.h"

namespace textview {

using text_units::AppendParagraphs;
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

namespace {

// The index of the first "\r" or "\n" in units [from, size), or size. Four
// units at a time, as one 64-bit word: a long text is scanned whenever it is
// set, and most of it is neither. A word with a unit below 14 is looked at
// unit by unit.
std::size_t NextBreak(const char16_t* units, std::size_t from, std::size_t size) {
  constexpr std::uint64_t kOnes = 0x0001'0001'0001'0001;
  constexpr std::uint64_t kHighs = 0x8000'8000'8000'8000;
  const auto isBreak = [](char16_t unit) { return unit == u'\n' || unit == u'\r'; };
  std::size_t i = from;
  while (i < size) {
    for (; i + 4 <= size; i += 4) {
      std::uint64_t word;
      std::memcpy(&word, units + i, sizeof word);
      if (((word - kOnes * 14) & ~word & kHighs) != 0) {
        break;
      }
    }
    const std::size_t end = std::min(i + 4, size);
    for (; i < end; ++i) {
      if (isBreak(units[i])) {
        return i;
      }
    }
  }
  return size;
}

// A long text's lines are broken on several threads (LineLayout::Rebuild).
// They allocate from the program's one heap, as the window's main sets it,
// and so in every program that shows a box: an arena of their own would
// reserve 64 MB of address space each, and under a cap on it (ulimit -v)
// allocations would go on in that slack, past the cap.
void ShareOneHeap() { [[maybe_unused]] static const bool shared = mallopt(M_ARENA_MAX, 1) != 0; }

}  // namespace

void text_units::AppendParagraphs(QStringView text, bool& pendingCr, std::u16string& out) {
  const std::u16string_view units = View(text);
  std::size_t at = 0;
  if (!units.empty()) {
    if (pendingCr && units.front() == u'\n') {
      at = 1;
    }
    pendingCr = false;
  }
  while (at < units.size()) {
    const std::size_t end = NextBreak(units.data(), at, units.size());
    out.append(units.substr(at, end - at));
    if (end == units.size()) {
      break;
    }
    out.push_back(TextStore::kParagraphSeparator);
    at = end + 1;
    if (units[end] == u'\r') {
      if (at == units.size()) {
        pendingCr = true;
      } else if (units[at] == u'\n') {
        ++at;
      }
    }
  }
}

TextView::TextView(QWidget* parent) : TextView(QFont(), parent) {}

TextView::TextView(const QFont& font, QWidget* parent) : QAbstractScrollArea(parent) {
  ShareOneHeap();
  setAttribute(Qt::WA_InputMethodEnabled);
  setInputMethodHints(Qt::ImhMultiLine);
  setFocusPolicy(Qt::StrongFocus);
  setAcceptDrops(true);
  viewport()->setCursor(Qt::IBeamCursor);
  // The window reads pointer moves over the text without a button held.
  viewport()->setMouseTracking(true);
  viewport()->setBackgroundRole(QPalette::Base);
  viewport()->setAutoFillBackground(true);
  lines_ = std::make_unique<FaceLines>(store_, font.resolve(this->font()),
                                       QTextOption::WrapAtWordBoundaryOrAnywhere,
                                       viewport()->width(), kMargin);
  if (font.resolveMask() != 0) {
    setFont(font);
  }
  verticalScrollBar()->setSingleStep(1);
  // The range of an empty view; its page step waits for the face.
  verticalScrollBar()->setRange(0, 0);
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

std::u16string_view TextView::rawChunk(Position position) const { return store_.Chunk(position); }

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
  std::u16string piece;
  for (qsizetype at = 0; at < text.size(); at += kChunk) {
    piece.clear();
    AppendParagraphs(QStringView(text).mid(at, kChunk), pendingCr, piece);
    fresh.Replace(fresh.Size(), 0, piece);
  }
  piece = std::u16string();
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
  // Counted as typing, so the history may merge it with the typing around it.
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
  step.anchorBefore = anchor_;
  step.caretBefore = caret_;
  const Position after = position + added.size();
  step.anchorAfter = after;
  step.caretAfter = after;
  const QString removedText = QAccessible::isActive() ? ToQString(step.removed) : QString();
  const std::u16string_view removedUnits = step.removed;
  const std::u16string_view addedUnits = View(added);
  Apply(position, removed, addedUnits, removedUnits);
  // Qt merges typing and keyed deletions with their neighbours, a paste
  // with the typing after it, and a removed selection with nothing.
  try {
    history_.Record(std::move(step), addedUnits, kind == Step::kTyping, kind != Step::kRemoval);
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
  // Without a selection start equals end, nothing is removed and the text goes in at the caret.
  Edit(start, end - start, text, kind);
}

}  // namespace textview
