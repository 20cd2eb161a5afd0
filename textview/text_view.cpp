#include "textview/text_view.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDrag>
#include <QFocusEvent>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleHints>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

#include "textview/selection_offer.h"

namespace dorvexa {

namespace {

using Position = TextStore::Position;
constexpr char16_t kLineSeparator = u'\u2028';
// Pieces of a text converted at a time, so that a huge one is copied once, into the store.
constexpr Position kChunk = 1 << 20;

std::u16string_view View(QStringView text) {
  return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())};
}

QString ToQString(const std::u16string& text) {
  return QString(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size()));
}

LineLayout::Wrap WrapOf(QTextOption::WrapMode mode) {
  return mode == QTextOption::WrapAnywhere ? LineLayout::Wrap::kAnywhere
                                           : LineLayout::Wrap::kAtWordBoundaryOrAnywhere;
}

LineLayout::Advance Fixed(qreal pixels) {
  return static_cast<LineLayout::Advance>(std::lround(pixels * 64));
}

// Line breaks of a pasted or set text as a document holds them: "\n", "\r\n"
// and "\r" each end a paragraph. `pendingCr` carries a "\r" that ended the
// previous piece, so a "\r\n" split between two pieces is one break.
std::u16string Paragraphs(QStringView text, bool& pendingCr) {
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

// Qt's word separators for moving and selecting by words.
constexpr std::u16string_view kWordSeparators = u".,?!@#$:;-<>[](){}=/+%&^*'\"`~|\\";

bool IsWordSeparator(char16_t unit) {
  return kWordSeparators.find(unit) != std::u16string_view::npos;
}

bool IsWhiteSpace(char16_t unit) { return QChar::isSpace(unit); }

// A strong character's direction, as a document reads a paragraph's: true
// for right to left, false for left to right, none for any other.
std::optional<bool> StrongDirection(char32_t character) {
  switch (QChar::direction(character)) {
    case QChar::DirL:
      return false;
    case QChar::DirR:
    case QChar::DirAL:
      return true;
    default:
      return std::nullopt;
  }
}

// Whether units hold nothing that could set a paragraph's direction or end
// it: no strong character, no surrogate (read as a pair elsewhere), no
// paragraph break.
bool KeepsDirection(std::u16string_view units) {
  return std::all_of(units.begin(), units.end(), [](char16_t unit) {
    return !QChar::isSurrogate(unit) && unit != TextStore::kParagraphSeparator &&
           !StrongDirection(unit);
  });
}

QString Accelerated(const char* text, QKeySequence::StandardKey key) {
  QString label = QCoreApplication::translate("QWidgetTextControl", text);
  if (QGuiApplication::styleHints()->showShortcutsInContextMenus()) {
    label += QLatin1Char('\t') + QKeySequence(key).toString(QKeySequence::NativeText);
  }
  return label;
}

}  // namespace

// The lines of the text in the shown face and wrap, and in one more that a
// later font switch will want, both kept current on every edit.
class TextView::Lines {
 public:
  Lines(const TextStore& store, const QFont& font, QTextOption::WrapMode wrap, int width)
      : store_(store), width_(width), current_(Make(font, wrap)) {}

  // The lines, built now if the face or the wrap changed since.
  const LineLayout& Layout() {
    Resolve();
    return *current_.layout;
  }
  // The face and wrap shown, or to be shown.
  const QFont& Font() const { return wanted_ ? wanted_->font : current_.font; }
  QTextOption::WrapMode Wrap() const { return wanted_ ? wanted_->wrap : current_.wrap; }
  int Height() {
    Resolve();
    return current_.height;
  }
  // The line's own height, before rounding up, as a document's scroll offset counts it.
  qreal ExactHeight() {
    Resolve();
    return current_.exactHeight;
  }
  bool Pending() const { return wanted_.has_value(); }

  // Shows the face and wrap: at once from the prepared lines when they are
  // these, else when the lines are next asked for, so that a wrap and a font
  // changed one after the other cost one pass over the text, or none.
  void Show(QFont font, QTextOption::WrapMode wrap) {  // a copy: `font` may be ours
    wanted_.reset();
    if (current_.Is(font, wrap)) {
      return;
    }
    if (prepared_ && prepared_->Is(font, wrap)) {
      // The face shown so far stays ready for a switch back.
      std::swap(current_, *prepared_);
      return;
    }
    if (toPrepare_ && toPrepare_->Is(font, wrap)) {
      Face made = Make(font, wrap);
      toPrepare_.reset();
      prepared_ = std::move(current_);
      current_ = std::move(made);
      return;
    }
    wanted_ = Wanted{std::move(font), wrap};
  }

  // Keeps a second face's lines ready. On a long text they are built only
  // when a switch asks for them: the wrap they want may change with every
  // few keys (a run grows past a line and shrinks again), and each change
  // would be a pass over the whole text while the user types.
  void Prepare(QFont font, QTextOption::WrapMode wrap) {
    if (current_.Is(font, wrap) || (prepared_ && prepared_->Is(font, wrap)) ||
        (toPrepare_ && toPrepare_->Is(font, wrap))) {
      return;
    }
    if (store_.Size() <= kPreparedAtOnce) {
      toPrepare_.reset();
      prepared_ = Make(font, wrap);
    } else {
      prepared_.reset();
      toPrepare_ = Wanted{std::move(font), wrap};
    }
  }

  // Builds the prepared lines that wait for a switch, all or nothing.
  void BuildPrepared() {
    if (toPrepare_) {
      Face made = Make(toPrepare_->font, toPrepare_->wrap);
      prepared_ = std::move(made);
      toPrepare_.reset();
    }
  }

  void SetWidth(int width) {
    if (width == width_) {
      return;
    }
    width_ = width;
    Resolve();
    current_ = Make(current_.font, current_.wrap);
    if (prepared_) {
      prepared_ = Make(prepared_->font, prepared_->wrap);
    }
  }

  void Apply(const TextStore::Edit& edit) {
    current_.layout->Apply(edit);
    if (prepared_) {
      prepared_->layout->Apply(edit);
    }
  }

  bool Settled() const {
    return current_.layout->Settled() && (!prepared_ || prepared_->layout->Settled());
  }
  // Breaks up to `lines` more of the lines an edit left unsettled, in both
  // faces; true when none is left.
  bool Settle(LineLayout::Position lines) {
    Resolve();
    bool settled = current_.layout->Settle(lines);
    if (prepared_) {
      settled = prepared_->layout->Settle(lines) && settled;
    }
    return settled;
  }

  // All or nothing: the new lines are made before the old ones go.
  void Rebuild() {
    Face shown = wanted_ ? Make(wanted_->font, wanted_->wrap) : Make(current_.font, current_.wrap);
    // A long new text shows in one face first; the other is built when a
    // switch asks for it, so the text shows in half the time.
    std::optional<Face> prepared;
    std::optional<Wanted> toPrepare = toPrepare_;
    if (prepared_ && store_.Size() > kPreparedAtOnce) {
      toPrepare = Wanted{prepared_->font, prepared_->wrap};
    } else if (toPrepare_ && store_.Size() <= kPreparedAtOnce) {
      prepared = Make(toPrepare_->font, toPrepare_->wrap);
      toPrepare.reset();
    } else if (prepared_) {
      prepared = Make(prepared_->font, prepared_->wrap);
    }
    current_ = std::move(shown);
    prepared_ = std::move(prepared);
    toPrepare_ = std::move(toPrepare);
    wanted_.reset();
  }

 private:
  // A plain document's tab stops, where QTextOption's distance is unset.
  static constexpr qreal kTabStop = 80;
  // A few milliseconds of line breaking: a text up to this long has its
  // prepared face built with it.
  static constexpr TextStore::Position kPreparedAtOnce = TextStore::Position{1} << 18;

  struct Wanted {
    QFont font;
    QTextOption::WrapMode wrap;

    bool Is(const QFont& other, QTextOption::WrapMode otherWrap) const {
      return wrap == otherWrap && font == other && font.key() == other.key();
    }
  };

  void Resolve() {
    if (wanted_) {
      // Only a face asked for is kept ready: each costs a pass over the text.
      current_ = Make(wanted_->font, wanted_->wrap);
      wanted_.reset();
    }
  }

  struct Face {
    QFont font;
    QTextOption::WrapMode wrap = QTextOption::WrapAtWordBoundaryOrAnywhere;
    int height = 1;
    qreal exactHeight = 1;
    std::unique_ptr<LineLayout> layout;

    bool Is(const QFont& other, QTextOption::WrapMode otherWrap) const {
      return wrap == otherWrap && font == other && font.key() == other.key();
    }
  };

  Face Make(const QFont& font, QTextOption::WrapMode wrap) const {
    const QFontMetricsF metrics(font);
    // Qt's advances are 26.6 fixed point; a character beyond the Basic
    // Multilingual Plane is measured as the pair of units it is.
    auto advanceOf = [metrics](char32_t character) -> LineLayout::Advance {
      if (QChar::requiresSurrogates(character)) {
        return Fixed(metrics.horizontalAdvance(QString::fromUcs4(&character, 1)));
      }
      return Fixed(metrics.horizontalAdvance(QChar(character)));
    };
    // Ink past the advance (a negative right bearing), which Qt counts for
    // a line's last unit.
    auto overhangOf = [metrics](char16_t unit) -> LineLayout::Advance {
      return QChar::isSurrogate(unit) ? 0 : Fixed(-metrics.rightBearing(QChar(unit)));
    };
    // What a pair shaped together lacks of its two advances.
    auto kerningOf = [metrics, advanceOf](char16_t first, char16_t second) {
      const QChar units[] = {QChar(first), QChar(second)};
      return Fixed(metrics.horizontalAdvance(QString(units, 2))) - advanceOf(first) -
             advanceOf(second);
    };
    Face face;
    face.font = font;
    face.wrap = wrap;
    // A line of a plain document is as high as its ascent, descent and
    // leading together, rounded up to whole pixels.
    const auto height = Fixed(metrics.ascent()) + Fixed(metrics.descent()) +
                        std::max<LineLayout::Advance>(0, Fixed(metrics.leading()));
    face.height = std::max(1, (height + 63) / 64);
    face.exactHeight = height / 64.0;
    const LineLayout::Advance lineWidth = std::max(0, width_ - 2 * kMargin) * 64;
    face.layout = std::make_unique<LineLayout>(store_, advanceOf, lineWidth, Fixed(kTabStop),
                                               WrapOf(wrap), overhangOf, kerningOf);
    return face;
  }

  const TextStore& store_;
  int width_;
  Face current_;
  std::optional<Face> prepared_;
  std::optional<Wanted> wanted_;
  std::optional<Wanted> toPrepare_;  // a prepared face not built yet
};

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
  lines_ = std::make_unique<Lines>(store_, font(), QTextOption::WrapAtWordBoundaryOrAnywhere,
                                   viewport()->width());
  verticalScrollBar()->setSingleStep(1);
  AdjustScrollBars();
}

TextView::~TextView() {
  // The X selection outlives the box.
  if (offer_) {
    offer_->Detach();
  }
}

// The text ------------------------------------------------------------------

QString TextView::toPlainText() const {
  QString text = toRawText();
  for (QChar& c : text) {
    const char16_t unit = c.unicode();
    if (unit == TextStore::kParagraphSeparator || unit == kLineSeparator) {
      c = QLatin1Char('\n');
    } else if (unit == u'\u00a0') {
      c = QLatin1Char(' ');
    }
  }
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
    const int at = static_cast<int>(std::min<Position>(position, INT_MAX));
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

// The caret and the selection ---------------------------------------------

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
      QAccessibleTextCursorEvent event(this, static_cast<int>(std::min<Position>(caret, INT_MAX)));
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
        QAccessibleTextSelectionEvent event(this,
                                            static_cast<int>(std::min<Position>(anchor, INT_MAX)),
                                            static_cast<int>(std::min<Position>(caret, INT_MAX)));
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

// Geometry --------------------------------------------------------------------

int TextView::TopMargin() const {
  const Position top = TopLine();
  const auto& layout = lines_->Layout();
  return static_cast<int>(
      (top - layout.FirstLineOf(layout.LineAt(top).paragraph)) * lines_->Height() - TopOffset(top));
}

TextView::Position TextView::TopLine() const {
  // The bar may not know yet of fewer lines.
  return std::min<Position>(verticalScrollBar()->value(), lineCount() - 1);
}

int TextView::LineY(Position line) const {
  const Position rows = line - TopLine();
  return static_cast<int>(
      std::clamp<Position>(rows * lines_->Height() + TopMargin(), -(1 << 24), 1 << 24));
}

TextView::Position TextView::LineAtY(int y) const {
  const int height = lines_->Height();
  const int offset = y - TopMargin();
  const Position rows = offset < 0 ? (offset - height + 1) / height : offset / height;
  return std::clamp<Position>(TopLine() + rows, 0, lineCount() - 1);
}

int TextView::FullyVisibleLines() const {
  // As a plain text box counts them: what fits above the bottom margin.
  const int room = viewport()->height() - 2 * kMargin - 1;
  return room < 0 ? 0 : room / lines_->Height();
}

void TextView::AdjustScrollBars() {
  const Position count = lineCount();
  auto* bar = verticalScrollBar();
  int maximum = 0;
  int page = 0;
  if (isVisible()) {
    const Position fromBottom = std::min<Position>(count, FullyVisibleLines());
    maximum = static_cast<int>(std::clamp<Position>(count - fromBottom, 0, INT_MAX));
    page = static_cast<int>(fromBottom);
  } else {
    maximum = static_cast<int>(std::clamp<Position>(count - 1, 0, INT_MAX));
    const int spacing = QFontMetrics(font()).lineSpacing();
    page = spacing != 0 ? viewport()->height() / spacing : 0;
  }
  bar->setRange(0, maximum);
  bar->setPageStep(page);
}

void TextView::SetTopLine(Position line) {
  verticalScrollBar()->setValue(
      static_cast<int>(std::clamp<Position>(line, 0, verticalScrollBar()->maximum())));
}

void TextView::ensureCursorVisible() {
  const auto& layout = lines_->Layout();
  const Position line = layout.LineOf(caret_);
  const qreal height = lines_->Height();
  const int viewHeight = viewport()->height();
  const qreal exact = lines_->ExactHeight();
  if (LineY(line) + exact >= viewHeight) {
    // The top that shows the caret's line as the last whole one; a plain
    // text box counts the top margin for every line of the first paragraph.
    Position newTop = line - static_cast<Position>(std::floor((viewHeight - exact) / height));
    if (newTop <= 0 || layout.LineAt(newTop).paragraph == 0) {
      newTop = std::max<Position>(
          0, line - static_cast<Position>(std::floor((viewHeight - exact - kMargin) / height)));
      if (layout.LineAt(newTop).paragraph != 0) {
        newTop = layout.FirstLineOf(1);
      }
    }
    SetTopLine(newTop);
  } else if (line < TopLine()) {
    SetTopLine(line);
  }
}

std::unique_ptr<QTextLayout> TextView::LayoutOf(Position line, bool withPreedit) const {
  const auto& lines = lines_->Layout();
  const auto range = lines.LineAt(line);
  const bool preedit = withPreedit && !preedit_.isEmpty() && caret_ >= range.start &&
                       caret_ <= range.end && lines.LineOf(caret_) == line;
  // A line that wraps is laid out with the next line, and one that ends at a
  // line separator with it, so that Qt itself ends it where its paragraph's
  // layout does: its hanging spaces, its selection and its caret positions
  // are then those of a line in a document.
  Position next = 0;
  if (!preedit && range.end < store_.Size()) {
    if (store_.At(range.end) == kLineSeparator) {
      next = 1;
    } else if (line + 1 < lines.LineCount()) {
      const auto following = lines.LineAt(line + 1);
      next = following.start == range.end ? following.end - range.end : 0;
    }
  }
  const Position length = range.end - range.start;
  auto layout = std::make_unique<QTextLayout>(rawText(range.start, length + next), lines_->Font());
  QTextOption option(Qt::AlignLeft);
  // The paragraph's direction, not the line's: a right-to-left one shows
  // at the right edge.
  const bool rightToLeft = RightToLeft(range.paragraph);
  option.setTextDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
  option.setWrapMode(next != 0 ? lines_->Wrap() : QTextOption::NoWrap);
  layout->setTextOption(option);
  layout->setCacheEnabled(true);
  if (preedit) {
    layout->setPreeditArea(static_cast<int>(caret_ - range.start), preedit_);
    layout->setFormats(preeditFormats_);
  }
  const auto breakUp = [&](qreal width) {
    layout->beginLayout();
    QTextLine first = layout->createLine();
    first.setLeadingIncluded(true);
    first.setLineWidth(width);
    first.setPosition(QPointF(kMargin, 0));
    // The rest lies far below, where no paint reaches.
    for (QTextLine rest = layout->createLine(); rest.isValid(); rest = layout->createLine()) {
      rest.setLineWidth(width);
      rest.setPosition(QPointF(kMargin, 1e7));
    }
    layout->endLayout();
    return first.textLength();
  };
  const qreal width = std::max(0, viewport()->width() - 2 * kMargin);
  // Unwrapped, a line aligns within the text's width only from the right.
  const qreal unwrapped = rightToLeft ? width : 1e7;
  if (next == 0) {
    breakUp(unwrapped);
  } else if (breakUp(width) != length) {
    // Qt ends the line elsewhere (at a break the line breaking does not
    // take): the line as broken, alone.
    option.setWrapMode(QTextOption::NoWrap);
    layout->setText(rawText(range.start, length));
    layout->setTextOption(option);
    breakUp(unwrapped);
  }
  return layout;
}

QRect TextView::cursorRect() const { return CursorRectF(caret_).toRect(); }

QRect TextView::cursorRect(Position position) const {
  return CursorRectF(std::clamp<Position>(position, 0, store_.Size())).toRect();
}

TextView::Position TextView::positionAt(const QPoint& point) const { return PositionAt(point); }

QRectF TextView::CursorRectF(Position position) const {
  const Position line = lines_->Layout().LineOf(position);
  const auto range = lines_->Layout().LineAt(line);
  // The input method's text shows at the caret, which stands after it.
  const bool atCaret = position == caret_ && !preedit_.isEmpty();
  const auto layout = LayoutOf(line, atCaret);
  const int at = static_cast<int>(position - range.start) + (atCaret ? preeditCursor_ : 0);
  return QRectF(layout->lineAt(0).cursorToX(at), LineY(line), cursorWidth(), lines_->Height());
}

TextView::Position TextView::PositionAt(const QPoint& point) const {
  // Below the last line is the end of the text, as in Qt's box.
  const Position last = lineCount() - 1;
  if (point.y() >= LineY(last) + lines_->Height()) {
    return store_.Size();
  }
  const Position line = LineAtY(point.y());
  const auto range = lines_->Layout().LineAt(line);
  const auto layout = LayoutOf(line, false);
  return range.start + layout->lineAt(0).xToCursor(point.x());
}

// A paragraph's direction ------------------------------------------------------

bool TextView::RightToLeft(Position paragraph) const {
  const Position start = store_.ParagraphStart(paragraph);
  auto found = std::find_if(directions_.begin(), directions_.end(),
                            [start](const DirectionRead& read) { return read.start == start; });
  if (found == directions_.end()) {
    // The paragraphs in view at most, each read once.
    constexpr std::size_t kKept = 16;
    if (directions_.size() < kKept) {
      directions_.push_back({start, start, std::nullopt});
      found = directions_.end() - 1;
    } else {
      nextDirection_ = (nextDirection_ + 1) % kKept;
      found = directions_.begin() + static_cast<std::ptrdiff_t>(nextDirection_);
      *found = {start, start, std::nullopt};
    }
  }
  DirectionRead& read = *found;
  // Read on from where the last reading stopped, a piece at a time, until
  // the first strong character.
  constexpr Position kPiece = 4096;
  const Position end = store_.ParagraphEnd(paragraph);
  while (!read.rightToLeft && read.scanned < end) {
    const Position count = std::min(kPiece, end - read.scanned);
    const std::u16string units = store_.Text(read.scanned, count);
    Position at = 0;
    for (; at < count && !read.rightToLeft; ++at) {
      char32_t character = units[static_cast<std::size_t>(at)];
      if (QChar::isHighSurrogate(character) && at + 1 < count &&
          QChar::isLowSurrogate(units[static_cast<std::size_t>(at + 1)])) {
        character = QChar::surrogateToUcs4(static_cast<char16_t>(character),
                                           units[static_cast<std::size_t>(at + 1)]);
        ++at;
      } else if (QChar::isHighSurrogate(character) && at + 1 == count &&
                 read.scanned + count < end) {
        break;  // the pair is read with the next piece
      }
      if (const auto strong = StrongDirection(character)) {
        read.rightToLeft = *strong;
      }
    }
    read.scanned += at;
  }
  return read.rightToLeft.value_or(false);
}

void TextView::KeepDirection(Position position, Position removed, std::u16string_view added) {
  const Position shift = static_cast<Position>(added.size()) - removed;
  const bool keeps = KeepsDirection(added);
  for (DirectionRead& known : directions_) {
    if (known.start < 0 || position >= known.scanned) {
      continue;  // nothing known, or only what comes after what was read
    }
    if (position + removed < known.start) {
      // Before the paragraph, its break before it kept.
      known.start += shift;
      known.scanned += shift;
    } else if (position < known.start) {
      known = {};
    } else if (keeps && position + removed <= known.scanned - (known.rightToLeft ? 1 : 0)) {
      known.scanned += shift;
    } else {
      known.scanned = position;
      known.rightToLeft.reset();
    }
  }
}

// Moving by characters and words, with Qt's own idea of a character ----------

TextView::Position TextView::NextCharacter(Position position) const {
  const Position paragraph = store_.ParagraphOf(position);
  const Position end = store_.ParagraphEnd(paragraph);
  if (position >= end) {
    return std::min(position + 1, store_.Size());
  }
  for (Position reach = 64;; reach *= 4) {
    const Position stop = std::min(end, position + reach);
    const QString text = rawText(position, stop - position);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    finder.setPosition(0);
    const auto next = finder.toNextBoundary();
    if (next > 0 && (next < text.size() || stop == end)) {
      return position + next;
    }
  }
}

TextView::Position TextView::PreviousCharacter(Position position) const {
  const Position paragraph = store_.ParagraphOf(position);
  const Position start = store_.ParagraphStart(paragraph);
  if (position <= start) {
    return std::max<Position>(position - 1, 0);
  }
  for (Position reach = 64;; reach *= 4) {
    const Position from = std::max(start, position - reach);
    const QString text = rawText(from, position - from);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    finder.toEnd();
    const auto previous = finder.toPreviousBoundary();
    if (previous >= 0 && (previous > 0 || from == start)) {
      return from + previous;
    }
  }
}

TextView::Position TextView::NextWord(Position position) const {
  const Position end = store_.ParagraphEnd(store_.ParagraphOf(position));
  if (position >= end) {
    return std::min(position + 1, store_.Size());
  }
  Position at = EndOfWord(position);
  while (at < end && IsWhiteSpace(store_.At(at))) {
    ++at;
  }
  return at;
}

TextView::Position TextView::PreviousWord(Position position) const {
  const Position start = store_.ParagraphStart(store_.ParagraphOf(position));
  if (position <= start) {
    return std::max<Position>(position - 1, 0);
  }
  Position at = position;
  while (at > start && IsWhiteSpace(store_.At(at - 1))) {
    --at;
  }
  if (at > start && IsWordSeparator(store_.At(at - 1))) {
    --at;
    while (at > start && IsWordSeparator(store_.At(at - 1))) {
      --at;
    }
  } else {
    while (at > start && !IsWhiteSpace(store_.At(at - 1)) && !IsWordSeparator(store_.At(at - 1))) {
      --at;
    }
  }
  return at;
}

TextView::Position TextView::StartOfWord(Position position) const {
  // As Qt finds it: a step back by words from just after the position,
  // unless the paragraph ends there after a space or a separator.
  const Position paragraph = store_.ParagraphOf(position);
  const Position start = store_.ParagraphStart(paragraph);
  const Position end = store_.ParagraphEnd(paragraph);
  if (position <= start) {
    return position;
  }
  const char16_t before = store_.At(position - 1);
  if (position == end && (IsWhiteSpace(before) || IsWordSeparator(before))) {
    return position;
  }
  return PreviousWord(position < end ? position + 1 : position);
}

TextView::Position TextView::EndOfWord(Position position) const {
  const Position end = store_.ParagraphEnd(store_.ParagraphOf(position));
  Position last = position;
  if (last < end && IsWordSeparator(store_.At(last))) {
    ++last;
    while (last < end && IsWordSeparator(store_.At(last))) {
      ++last;
    }
  } else {
    while (last < end && !IsWhiteSpace(store_.At(last)) && !IsWordSeparator(store_.At(last))) {
      ++last;
    }
  }
  return last;
}

std::pair<TextView::Position, TextView::Position> TextView::WordAt(Position position) const {
  const Position first = StartOfWord(position);
  return {first, EndOfWord(first)};
}

TextView::Position TextView::LineEndForCaret(Position line) const {
  const auto& layout = lines_->Layout();
  const auto range = layout.LineAt(line);
  Position end = range.end;
  // A wrapped line's End stops before the space that it wrapped at, so the
  // caret stays on the line.
  const bool wrapped = line + 1 < layout.LineCount() && layout.LineAt(line + 1).start == range.end;
  if (wrapped && end > range.start && QChar::isSpace(store_.At(end - 1))) {
    --end;
  }
  return end;
}

TextView::Position TextView::VerticalMove(Position position, Position lines) {
  const auto& layout = lines_->Layout();
  const Position line = layout.LineOf(position);
  if (x_ < 0) {
    const auto range = layout.LineAt(line);
    x_ = LayoutOf(line, false)->lineAt(0).cursorToX(static_cast<int>(position - range.start));
  }
  const Position target = line + lines;
  if (target < 0 || target >= layout.LineCount()) {
    return -1;
  }
  const auto range = layout.LineAt(target);
  return range.start + LayoutOf(target, false)->lineAt(0).xToCursor(x_);
}

void TextView::moveCursor(QTextCursor::MoveOperation operation, QTextCursor::MoveMode mode) {
  // In a right-to-left paragraph, as in Qt's box, left is on in the text
  // and right back.
  if (RightToLeft(store_.ParagraphOf(caret_))) {
    switch (operation) {
      case QTextCursor::Left:
        operation = QTextCursor::NextCharacter;
        break;
      case QTextCursor::Right:
        operation = QTextCursor::PreviousCharacter;
        break;
      case QTextCursor::WordLeft:
        operation = QTextCursor::NextWord;
        break;
      case QTextCursor::WordRight:
        operation = QTextCursor::PreviousWord;
        break;
      default:
        break;
    }
  }
  const auto& layout = lines_->Layout();
  const bool keep = mode == QTextCursor::KeepAnchor;
  const Position start = std::min(anchor_, caret_);
  const Position end = std::max(anchor_, caret_);
  const qreal x = x_;
  bool keepX = false;
  Position to = caret_;
  switch (operation) {
    case QTextCursor::NoMove:
      return;
    case QTextCursor::Start:
      to = 0;
      break;
    case QTextCursor::End:
      to = store_.Size();
      break;
    case QTextCursor::StartOfLine:
      to = layout.LineAt(layout.LineOf(caret_)).start;
      break;
    case QTextCursor::EndOfLine:
      to = LineEndForCaret(layout.LineOf(caret_));
      break;
    case QTextCursor::StartOfBlock:
      to = store_.ParagraphStart(store_.ParagraphOf(caret_));
      break;
    case QTextCursor::EndOfBlock:
      to = store_.ParagraphEnd(store_.ParagraphOf(caret_));
      break;
    case QTextCursor::Left:
    case QTextCursor::PreviousCharacter:
      to = !keep && start != end ? start : PreviousCharacter(caret_);
      break;
    case QTextCursor::Right:
    case QTextCursor::NextCharacter:
      to = !keep && start != end ? end : NextCharacter(caret_);
      break;
    case QTextCursor::WordLeft:
    case QTextCursor::PreviousWord:
      to = PreviousWord(caret_);
      break;
    case QTextCursor::WordRight:
    case QTextCursor::NextWord:
      to = NextWord(caret_);
      break;
    case QTextCursor::StartOfWord:
      to = WordAt(caret_).first;
      break;
    case QTextCursor::EndOfWord:
      to = WordAt(caret_).second;
      break;
    case QTextCursor::Up:
    case QTextCursor::Down: {
      const Position found = VerticalMove(caret_, operation == QTextCursor::Up ? -1 : 1);
      if (found < 0) {
        return;
      }
      to = found;
      keepX = true;
      break;
    }
    case QTextCursor::PreviousBlock:
      to = store_.ParagraphStart(std::max<Position>(store_.ParagraphOf(caret_) - 1, 0));
      break;
    case QTextCursor::NextBlock: {
      const Position paragraph = store_.ParagraphOf(caret_);
      if (paragraph + 1 >= store_.ParagraphCount()) {
        return;
      }
      to = store_.ParagraphStart(paragraph + 1);
      break;
    }
    default:
      return;
  }
  MoveTo(keep ? anchor_ : to, to, true);
  x_ = keepX ? (x >= 0 ? x : x_) : -1;
}

int TextView::TopOffset(Position top) const {
  // How far below the top paragraph's first line the view begins, in whole
  // pixels, as a plain text box scrolls: to the bottom of the line above the
  // top one, at that line's height before rounding, which the box scrolls
  // to the pixel below when it comes from above, and above when from below.
  if (top == 0) {
    return -kMargin;
  }
  const Position first = lines_->Layout().FirstLineOf(lines_->Layout().LineAt(top).paragraph);
  if (top == first) {
    return 0;
  }
  const qreal exact = lines_->ExactHeight();
  const auto bottom = static_cast<int>(scrolledUp_ ? std::ceil(exact) : std::floor(exact));
  return static_cast<int>((top - 1 - first) * lines_->Height() + bottom);
}

bool TextView::EndsParagraph(Position line) const {
  const auto& layout = lines_->Layout();
  return line + 1 >= layout.LineCount() ||
         layout.LineAt(line + 1).paragraph != layout.LineAt(line).paragraph;
}

TextView::Position TextView::PageTop(bool down) const {
  // A plain text box's paging, in lines: down, the first line that did not
  // fit wholly; up, the first line wholly in the page above.
  const auto& layout = lines_->Layout();
  const Position top = TopLine();
  const Position first = layout.FirstLineOf(layout.LineAt(top).paragraph);
  const Position height = lines_->Height();
  const qreal exact = lines_->ExactHeight();
  const Position last = layout.LineCount() - 1;
  if (down) {
    const Position bottom = TopOffset(top) + viewport()->height();
    if ((last + 1 - first) * height + kMargin <= bottom) {
      return -1;  // the text ends in view
    }
    const Position next = first +
                          static_cast<Position>(std::floor((static_cast<qreal>(bottom) - exact) /
                                                           static_cast<qreal>(height))) +
                          1;
    const Position above = std::max(next, first) - 1;
    if (above >= first && EndsParagraph(above) &&
        (above + 1 - first) * height + (above == last ? kMargin : 0) > bottom) {
      return above;
    }
    return std::min(std::max(next, first), last);
  }
  const Position pageTop = TopOffset(top) - viewport()->height();
  if (pageTop > 0) {
    return first + (pageTop + height - 1) / height;
  }
  if (-first * height >= pageTop) {
    return 0;
  }
  if (pageTop > -height) {
    return first - 1;
  }
  return first - (-pageTop) / height;
}

void TextView::PageMove(bool down, QTextCursor::MoveMode mode) {
  ensureCursorVisible();
  const auto& layout = lines_->Layout();
  const Position line = layout.LineOf(caret_);
  const Position last = layout.LineCount() - 1;
  const int rowY = pageY_ ? *pageY_ : LineY(line);
  const Position top = TopLine();
  const Position newTop = PageTop(down);
  if (newTop >= 0) {
    SetTopLine(newTop);
  }
  // The caret keeps its row on the screen, line by line, as far as the text goes.
  Position target = line;
  if (down) {
    if (newTop < 0) {
      target = last;
    } else {
      while (target < last && (target == line || LineY(target) < rowY)) {
        ++target;
      }
    }
  } else if (top == 0) {
    target = 0;
  } else {
    while (target > 0 && (target == line || LineY(target) > rowY)) {
      --target;
    }
  }
  const qreal x = x_ >= 0 ? x_
                          : LayoutOf(line, false)
                                ->lineAt(0)
                                .cursorToX(static_cast<int>(caret_ - layout.LineAt(line).start));
  const auto range = layout.LineAt(target);
  const Position to = range.start + LayoutOf(target, false)->lineAt(0).xToCursor(x);
  MoveTo(mode == QTextCursor::KeepAnchor ? anchor_ : to, to, true);
  x_ = x;
  pageY_ = rowY;
}

// Undo and the clipboard --------------------------------------------------------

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

QString TextView::MimeText(QString text) {
  for (QChar& c : text) {
    if (c.unicode() == TextStore::kParagraphSeparator || c.unicode() == kLineSeparator) {
      c = QLatin1Char('\n');
    }
  }
  return text;
}

QMimeData* TextView::createMimeDataFromSelection() const {
  // The text is made before the data that carries it, so running out of
  // memory leaks nothing.
  const QString text = MimeText(selectedText());
  auto mime = std::make_unique<QMimeData>();
  mime->setText(text);
  return mime.release();
}

bool TextView::canInsertFromMimeData(const QMimeData* source) const {
  return source != nullptr && source->hasText() && !source->text().isEmpty();
}

void TextView::insertFromMimeData(const QMimeData* source) {
  if (readOnly_ || source == nullptr || !source->hasText()) {
    return;
  }
  bool pendingCr = false;
  ReplaceSelection(ToQString(Paragraphs(source->text(), pendingCr)), Step::kPaste);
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
  const QMimeData* source = QGuiApplication::clipboard()->mimeData(mode);
  if (source != nullptr) {
    insertFromMimeData(source);
  }
}

void TextView::SetPrimarySelection() {
  auto* clipboard = QGuiApplication::clipboard();
  if (hasSelection() && clipboard->supportsSelection()) {
    // Offered, not copied: read when a program asks, with line breaks as a
    // copy carries them.
    auto* offer = new SelectionOffer(
        std::min(anchor_, caret_), std::max(anchor_, caret_),
        [this](Position start, Position end) { return MimeText(rawText(start, end - start)); });
    offer_ = offer;
    clipboard->setMimeData(offer, QClipboard::Selection);
  }
}

QMenu* TextView::createStandardContextMenu(const QPoint&) {
  auto* menu = new QMenu(this);
  const auto add = [menu](const QString& text, const char* name, bool enabled, auto slot) {
    QAction* action = menu->addAction(text);
    action->setEnabled(enabled);
    action->setObjectName(QLatin1String(name));
    const QIcon icon = QIcon::fromTheme(QLatin1String(name));
    if (!icon.isNull()) {
      action->setIcon(icon);
    }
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
    add(QCoreApplication::translate("QWidgetTextControl", "Delete"), "edit-delete", hasSelection(),
        [this] { removeSelectedText(); });
  }
  menu->addSeparator();
  add(Accelerated("Select All", QKeySequence::SelectAll), "select-all", !isEmpty(),
      [this] { selectAll(); });
  return menu;
}

// Events ------------------------------------------------------------------------

// The standard shortcuts with a modifier that the box takes before the
// window's shortcuts do.
constexpr QKeySequence::StandardKey kOverriddenShortcuts[] = {
    QKeySequence::Copy,
    QKeySequence::Paste,
    QKeySequence::Cut,
    QKeySequence::Redo,
    QKeySequence::Undo,
    QKeySequence::MoveToNextWord,
    QKeySequence::MoveToPreviousWord,
    QKeySequence::MoveToStartOfDocument,
    QKeySequence::MoveToEndOfDocument,
    QKeySequence::SelectNextWord,
    QKeySequence::SelectPreviousWord,
    QKeySequence::SelectStartOfLine,
    QKeySequence::SelectEndOfLine,
    QKeySequence::SelectStartOfBlock,
    QKeySequence::SelectEndOfBlock,
    QKeySequence::SelectStartOfDocument,
    QKeySequence::SelectEndOfDocument,
    QKeySequence::SelectAll,
    QKeySequence::DeleteEndOfWord,
    QKeySequence::DeleteStartOfWord,
};

bool TextView::event(QEvent* event) {
  if (event->type() == QEvent::ShortcutOverride) {
    // The keys a text box uses itself come to it before the window's shortcuts.
    auto* key = static_cast<QKeyEvent*>(event);
    const auto modifiers = key->modifiers() & ~Qt::KeypadModifier;
    if (modifiers == Qt::NoModifier || modifiers == Qt::ShiftModifier) {
      if (key->key() < Qt::Key_Escape) {
        key->accept();
      } else {
        switch (key->key()) {
          case Qt::Key_Return:
          case Qt::Key_Enter:
          case Qt::Key_Delete:
          case Qt::Key_Home:
          case Qt::Key_End:
          case Qt::Key_Backspace:
          case Qt::Key_Left:
          case Qt::Key_Right:
          case Qt::Key_Up:
          case Qt::Key_Down:
          case Qt::Key_Tab:
            key->accept();
            break;
          default:
            break;
        }
      }
    } else if (std::any_of(
                   std::begin(kOverriddenShortcuts), std::end(kOverriddenShortcuts),
                   [key](QKeySequence::StandardKey standard) { return key->matches(standard); })) {
      key->accept();
    }
    return true;
  }
  return QAbstractScrollArea::event(event);
}

void TextView::changeEvent(QEvent* event) {
  QAbstractScrollArea::changeEvent(event);
  switch (event->type()) {
    case QEvent::FontChange:
      lines_->Show(font(), lines_->Wrap());
      Relaid();
      break;
    case QEvent::PaletteChange:
    case QEvent::ActivationChange:
    case QEvent::EnabledChange:
      viewport()->update();
      break;
    default:
      break;
  }
}

void TextView::showEvent(QShowEvent* event) {
  QAbstractScrollArea::showEvent(event);
  AdjustScrollBars();
  ensureCursorVisible();
}

void TextView::paintEvent(QPaintEvent* event) {
  QPainter painter(viewport());
  const QRect area = event->rect();
  // Nothing is drawn in the right margin but the caret.
  QRect clip = area;
  clip.setRight(std::min(clip.right(), viewport()->width() - kMargin + cursorWidth()));
  painter.setClipRect(clip);
  const QPalette& colours = palette();
  painter.setPen(colours.text().color());
  QTextLayout::FormatRange selection;
  const auto group = hasFocus() ? QPalette::Active : QPalette::Inactive;
  selection.format.setBackground(colours.brush(group, QPalette::Highlight));
  selection.format.setForeground(colours.brush(group, QPalette::HighlightedText));
  const Position selectionStart = std::min(anchor_, caret_);
  const Position selectionEnd = std::max(anchor_, caret_);
  // An input method may hide the caret in its text.
  const bool caretVisible =
      caretShown_ && !readOnly_ && (preedit_.isEmpty() || !preeditHidesCaret_);
  const auto& layout = lines_->Layout();
  const Position count = layout.LineCount();
  // While a drag is over the box, the caret shows where the drop goes, and
  // the selection stays.
  const Position shownCaret = dropCaret_.value_or(caret_);
  const Position caretLine = layout.LineOf(shownCaret);
  const int height = lines_->Height();
  for (Position line = std::max<Position>(LineAtY(area.top()) - 1, 0); line < count; ++line) {
    const int y = LineY(line);
    if (y > area.bottom()) {
      break;
    }
    if (y + height < area.top()) {
      continue;
    }
    const auto range = layout.LineAt(line);
    const auto text = LayoutOf(line, line == caretLine);
    QList<QTextLayout::FormatRange> selections;
    if (selectionStart != selectionEnd && selectionEnd >= range.start &&
        selectionStart <= range.end + 1) {
      // As a document gives it to the paragraph's layout: one past the
      // line's start at most, so that a selection from an earlier line is
      // one that does not start in it.
      const Position from = std::max(selectionStart, range.start - 1);
      const Position to = std::min(selectionEnd, range.end + 2);
      selection.start = static_cast<int>(from - range.start);
      selection.length = static_cast<int>(to - from);
      selections.append(selection);
    }
    text->draw(&painter, QPointF(0, y), selections, area);
    if (line == caretLine && (dropCaret_ || caretVisible)) {
      const int at =
          static_cast<int>(shownCaret - range.start) + (preedit_.isEmpty() ? 0 : preeditCursor_);
      text->drawCursor(&painter, QPointF(0, y), at, cursorWidth());
    }
  }
}

void TextView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  lines_->SetWidth(viewport()->width());
  Relaid();
}

void TextView::scrollContentsBy(int, int dy) {
  if (dy != 0) {
    scrolledUp_ = dy > 0;
  }
  viewport()->update();
}

bool TextView::focusNextPrevChild(bool next) {
  if (!tabChangesFocus_ && !readOnly_) {
    return false;
  }
  return QAbstractScrollArea::focusNextPrevChild(next);
}

void TextView::focusInEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusInEvent(event);
  ShowCaret();
  viewport()->update();
}

void TextView::focusOutEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusOutEvent(event);
  caretBlink_.stop();
  caretShown_ = false;
  viewport()->update();
}

void TextView::timerEvent(QTimerEvent* event) {
  if (event->timerId() == caretBlink_.timerId()) {
    caretShown_ = !caretShown_;
    viewport()->update(cursorRect().adjusted(-1, 0, 1, 0));
  } else if (event->timerId() == settle_.timerId()) {
    // A few milliseconds' worth at a time, so keys and paints come between.
    constexpr Position kLinesAtATime = 2048;
    if (lines_->Settle(kLinesAtATime)) {
      settle_.stop();
    }
    AdjustScrollBars();
    viewport()->update();
  } else if (event->timerId() == autoScroll_.timerId()) {
    AutoScroll();
  } else if (event->timerId() == tripleClick_.timerId()) {
    tripleClick_.stop();
  } else {
    QAbstractScrollArea::timerEvent(event);
  }
}

void TextView::keyPressEvent(QKeyEvent* event) {
  if (readOnly_) {
    ReadOnlyKey(event);
    return;
  }
  if (event->matches(QKeySequence::MoveToNextPage)) {
    PageMove(true, QTextCursor::MoveAnchor);
  } else if (event->matches(QKeySequence::MoveToPreviousPage)) {
    PageMove(false, QTextCursor::MoveAnchor);
  } else if (event->matches(QKeySequence::SelectNextPage)) {
    PageMove(true, QTextCursor::KeepAnchor);
    SetPrimarySelection();
  } else if (event->matches(QKeySequence::SelectPreviousPage)) {
    PageMove(false, QTextCursor::KeepAnchor);
    SetPrimarySelection();
  } else if (event->matches(QKeySequence::SelectAll)) {
    selectAll();
    SetPrimarySelection();
  } else if (event->matches(QKeySequence::Copy)) {
    copy();
  } else if (!MoveKey(event) && !EditKey(event)) {
    event->ignore();
    return;
  }
  event->accept();
  ShowCaret();
}

bool TextView::MoveKey(QKeyEvent* event) {
  static constexpr struct {
    QKeySequence::StandardKey key;
    QTextCursor::MoveOperation operation;
    QTextCursor::MoveMode mode;
  } kMoves[] = {
      {QKeySequence::MoveToNextChar, QTextCursor::Right, QTextCursor::MoveAnchor},
      {QKeySequence::MoveToPreviousChar, QTextCursor::Left, QTextCursor::MoveAnchor},
      {QKeySequence::SelectNextChar, QTextCursor::Right, QTextCursor::KeepAnchor},
      {QKeySequence::SelectPreviousChar, QTextCursor::Left, QTextCursor::KeepAnchor},
      {QKeySequence::SelectNextWord, QTextCursor::WordRight, QTextCursor::KeepAnchor},
      {QKeySequence::SelectPreviousWord, QTextCursor::WordLeft, QTextCursor::KeepAnchor},
      {QKeySequence::SelectStartOfLine, QTextCursor::StartOfLine, QTextCursor::KeepAnchor},
      {QKeySequence::SelectEndOfLine, QTextCursor::EndOfLine, QTextCursor::KeepAnchor},
      {QKeySequence::SelectStartOfBlock, QTextCursor::StartOfBlock, QTextCursor::KeepAnchor},
      {QKeySequence::SelectEndOfBlock, QTextCursor::EndOfBlock, QTextCursor::KeepAnchor},
      {QKeySequence::SelectStartOfDocument, QTextCursor::Start, QTextCursor::KeepAnchor},
      {QKeySequence::SelectEndOfDocument, QTextCursor::End, QTextCursor::KeepAnchor},
      {QKeySequence::SelectPreviousLine, QTextCursor::Up, QTextCursor::KeepAnchor},
      {QKeySequence::SelectNextLine, QTextCursor::Down, QTextCursor::KeepAnchor},
      {QKeySequence::MoveToNextWord, QTextCursor::WordRight, QTextCursor::MoveAnchor},
      {QKeySequence::MoveToPreviousWord, QTextCursor::WordLeft, QTextCursor::MoveAnchor},
      {QKeySequence::MoveToEndOfBlock, QTextCursor::EndOfBlock, QTextCursor::MoveAnchor},
      {QKeySequence::MoveToStartOfBlock, QTextCursor::StartOfBlock, QTextCursor::MoveAnchor},
      {QKeySequence::MoveToNextLine, QTextCursor::Down, QTextCursor::MoveAnchor},
      {QKeySequence::MoveToPreviousLine, QTextCursor::Up, QTextCursor::MoveAnchor},
      {QKeySequence::MoveToStartOfLine, QTextCursor::StartOfLine, QTextCursor::MoveAnchor},
      {QKeySequence::MoveToEndOfLine, QTextCursor::EndOfLine, QTextCursor::MoveAnchor},
      {QKeySequence::MoveToStartOfDocument, QTextCursor::Start, QTextCursor::MoveAnchor},
      {QKeySequence::MoveToEndOfDocument, QTextCursor::End, QTextCursor::MoveAnchor},
  };
  for (const auto& move : kMoves) {
    if (event->matches(move.key)) {
      auto operation = move.operation;
      // As in Qt's box: selecting up from the first line or down from the
      // last selects to the text's start or end.
      if (move.key == QKeySequence::SelectPreviousLine && lines_->Layout().LineOf(caret_) == 0) {
        operation = QTextCursor::Start;
      } else if (move.key == QKeySequence::SelectNextLine &&
                 lines_->Layout().LineOf(caret_) == lineCount() - 1) {
        operation = QTextCursor::End;
      }
      moveCursor(operation, move.mode);
      pageY_.reset();
      // A selection by keys is the X selection too, as in Qt's box.
      if (move.mode == QTextCursor::KeepAnchor) {
        SetPrimarySelection();
      }
      return true;
    }
  }
  return false;
}

bool TextView::EditKey(QKeyEvent* event) {
  if (event->key() == Qt::Key_Backspace && !(event->modifiers() & ~Qt::ShiftModifier)) {
    DeletePrevious();
  } else if (event->matches(QKeySequence::InsertParagraphSeparator)) {
    ReplaceSelection(QString(QChar(TextStore::kParagraphSeparator)), Step::kTyping);
  } else if (event->matches(QKeySequence::InsertLineSeparator)) {
    ReplaceSelection(QString(QChar(kLineSeparator)), Step::kTyping);
  } else if (event->matches(QKeySequence::Undo)) {
    undo();
  } else if (event->matches(QKeySequence::Redo)) {
    redo();
  } else if (event->matches(QKeySequence::Cut)) {
    cut();
  } else if (event->matches(QKeySequence::Paste)) {
    const bool primary = event->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier) &&
                         event->key() == Qt::Key_Insert &&
                         QGuiApplication::clipboard()->supportsSelection();
    Paste(primary ? QClipboard::Selection : QClipboard::Clipboard);
  } else if (event->matches(QKeySequence::Delete)) {
    if (hasSelection()) {
      removeSelectedText();
    } else {
      Edit(caret_, NextCharacter(caret_) - caret_, QString(), Step::kTyping);
    }
  } else if (event->matches(QKeySequence::DeleteEndOfWord)) {
    if (!hasSelection()) {
      MoveTo(anchor_, NextWord(caret_), false);
    }
    removeSelectedText();
  } else if (event->matches(QKeySequence::DeleteEndOfLine)) {
    // Qt's box: to the paragraph's end, the last character alone from just
    // before it, and nothing at the end.
    const Position end = store_.ParagraphEnd(store_.ParagraphOf(caret_));
    MoveTo(anchor_, caret_ + 1 == end ? NextCharacter(caret_) : end, false);
    removeSelectedText();
  } else if (event->matches(QKeySequence::DeleteStartOfWord)) {
    if (!hasSelection()) {
      MoveTo(anchor_, PreviousWord(caret_), false);
    }
    removeSelectedText();
  } else if (IsAcceptableInput(*event)) {
    ReplaceSelection(event->text(), Step::kTyping);
  } else {
    return false;
  }
  return true;
}

bool TextView::IsAcceptableInput(const QKeyEvent& event) const {
  const QString text = event.text();
  if (text.isEmpty()) {
    return false;
  }
  const QChar c = text.at(0);
  if (c.category() == QChar::Other_Format) {
    return true;
  }
  // Ctrl and Ctrl+Shift never type; AltGr (Alt+Ctrl) does.
  if (event.modifiers() == Qt::ControlModifier ||
      event.modifiers() == (Qt::ShiftModifier | Qt::ControlModifier)) {
    return false;
  }
  if (c.isPrint() || c.category() == QChar::Other_PrivateUse) {
    return true;
  }
  if (c.isHighSurrogate() && text.size() > 1 && text.at(1).isLowSurrogate()) {
    return true;
  }
  return c == QLatin1Char('\t');
}

void TextView::DeletePrevious() {
  if (hasSelection()) {
    removeSelectedText();
    return;
  }
  if (caret_ == 0) {
    return;
  }
  Position from = caret_ - 1;
  if (from > 0 && QChar::isLowSurrogate(store_.At(from)) &&
      QChar::isHighSurrogate(store_.At(from - 1))) {
    --from;
  }
  Edit(from, caret_ - from, QString(), Step::kTyping);
}

void TextView::ReadOnlyKey(QKeyEvent* event) {
  auto* bar = verticalScrollBar();
  if (event->matches(QKeySequence::MoveToNextPage)) {
    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
  } else if (event->matches(QKeySequence::MoveToPreviousPage)) {
    bar->triggerAction(QAbstractSlider::SliderPageStepSub);
  } else if (event->key() == Qt::Key_Space) {
    bar->triggerAction(event->modifiers() & Qt::ShiftModifier ? QAbstractSlider::SliderPageStepSub
                                                              : QAbstractSlider::SliderPageStepAdd);
  } else if (event->matches(QKeySequence::SelectAll)) {
    selectAll();
    SetPrimarySelection();
  } else if (event->matches(QKeySequence::Copy)) {
    copy();
  } else if (event->key() == Qt::Key_Home && event->modifiers() == Qt::NoModifier) {
    bar->triggerAction(QAbstractSlider::SliderToMinimum);
  } else if (event->key() == Qt::Key_End && event->modifiers() == Qt::NoModifier) {
    bar->triggerAction(QAbstractSlider::SliderToMaximum);
  } else {
    event->ignore();
    return;
  }
  event->accept();
}

// Input methods -------------------------------------------------------------------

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

// The mouse ------------------------------------------------------------------------

void TextView::mousePressEvent(QMouseEvent* event) {
  const QPoint point = event->position().toPoint();
  if (event->button() != Qt::LeftButton) {
    event->setAccepted(event->button() == Qt::MiddleButton);
    return;
  }
  event->accept();
  pressed_ = true;
  mightDrag_ = false;
  if (tripleClick_.isActive() &&
      (point - tripleClickPoint_).manhattanLength() < QApplication::startDragDistance()) {
    // The paragraph with its break, as Qt's box selects it.
    const Position paragraph = store_.ParagraphOf(caret_);
    const Position start = store_.ParagraphStart(paragraph);
    const Position end = std::min(store_.ParagraphEnd(paragraph) + 1, store_.Size());
    tripleClick_.stop();
    blockSelection_ = {start, end};
    MoveTo(start, end, true);
    return;
  }
  const Position at = PositionAt(point);
  if (event->modifiers() == Qt::ShiftModifier) {
    if (blockSelection_) {
      ExtendBlockwise(at, true);
    } else if (wordSelection_) {
      ExtendWordwise(at, point.x(), true);
    } else {
      MoveTo(anchor_, at, true);
    }
    return;
  }
  if (hasSelection() && at >= std::min(anchor_, caret_) && at <= std::max(anchor_, caret_)) {
    // Perhaps the start of dragging the selection away.
    mightDrag_ = true;
    pressPoint_ = point;
    return;
  }
  ClearMouseSelections();
  MoveTo(at, at, true);
}

void TextView::ClearMouseSelections() {
  wordSelection_.reset();
  blockSelection_.reset();
}

void TextView::mouseMoveEvent(QMouseEvent* event) {
  if (!(event->buttons() & Qt::LeftButton) || !pressed_) {
    event->ignore();
    return;
  }
  mousePoint_ = event->position().toPoint();
  if (mightDrag_) {
    if ((mousePoint_ - pressPoint_).manhattanLength() > QApplication::startDragDistance()) {
      StartDrag();
    }
    return;
  }
  SelectTo(mousePoint_);
  if (viewport()->rect().contains(mousePoint_)) {
    autoScroll_.stop();
  } else if (!autoScroll_.isActive()) {
    autoScroll_.start(100, this);
  }
}

// A drag selects without scrolling to the caret, as in Qt's box: the
// automatic scrolling alone moves the view, and a line half in view stays so.
void TextView::SelectTo(const QPoint& point) {
  const Position at = PositionAt(point);
  if (blockSelection_) {
    ExtendBlockwise(at, false);
  } else if (wordSelection_) {
    ExtendWordwise(at, point.x(), false);
  } else {
    MoveTo(anchor_, at, false);
  }
}

void TextView::ExtendWordwise(Position at, int x, bool ensureVisible) {
  const auto [first, last] = *wordSelection_;
  if (at >= first && at <= last) {
    MoveTo(first, last, ensureVisible);
    return;
  }
  // Qt's box takes the word under the pointer only while the pointer is
  // over it, and then to its nearer end.
  const Position start = StartOfWord(at);
  const Position end = EndOfWord(start);
  const auto& layout = lines_->Layout();
  const Position line = layout.LineOf(start);
  if (start == at || end == start || layout.LineOf(end) != line) {
    return;
  }
  const auto shaped = LayoutOf(line, false);
  const Position lineStart = layout.LineAt(line).start;
  const qreal startX = shaped->lineAt(0).cursorToX(static_cast<int>(start - lineStart));
  const qreal endX = shaped->lineAt(0).cursorToX(static_cast<int>(end - lineStart));
  if (x < startX || x > endX) {
    return;
  }
  MoveTo(at < last ? last : first, x - startX < endX - x ? start : end, ensureVisible);
}

void TextView::ExtendBlockwise(Position at, bool ensureVisible) {
  const auto [first, last] = *blockSelection_;
  if (at >= first && at <= last) {
    MoveTo(first, last, ensureVisible);
    return;
  }
  const Position paragraph = store_.ParagraphOf(at);
  if (at < last) {
    MoveTo(last, store_.ParagraphStart(paragraph), ensureVisible);
  } else {
    MoveTo(first, std::min(store_.ParagraphEnd(paragraph) + 1, store_.Size()), ensureVisible);
  }
}

void TextView::StartDrag() {
  mightDrag_ = false;
  pressed_ = false;
  auto* drag = new QDrag(this);
  drag->setMimeData(createMimeDataFromSelection());
  const auto actions = readOnly_ ? Qt::CopyAction : Qt::MoveAction | Qt::CopyAction;
  // A move out of the box takes the text away; one within it moved it already.
  const auto action = drag->exec(actions, readOnly_ ? Qt::CopyAction : Qt::MoveAction);
  if (action == Qt::MoveAction && drag->target() != viewport() && drag->target() != this &&
      !readOnly_) {
    removeSelectedText();
  }
}

void TextView::AutoScroll() {
  QRect visible = viewport()->rect();
  if (dropCaret_) {
    // A drag scrolls within a margin inside the edges.
    const int dx = std::min(visible.width() / 3, 20);
    const int dy = std::min(visible.height() / 3, 20);
    visible.adjust(dx, dy, -dx, -dy);
  } else {
    SelectTo(mousePoint_);
  }
  const int delta = std::max(mousePoint_.y() - visible.top(), visible.bottom() - mousePoint_.y()) -
                    visible.height();
  if (delta >= 0) {
    const int speed = std::max(delta, 7);
    autoScroll_.start(4900 / (speed * speed), this);
    verticalScrollBar()->triggerAction(mousePoint_.y() < visible.center().y()
                                           ? QAbstractSlider::SliderSingleStepSub
                                           : QAbstractSlider::SliderSingleStepAdd);
  }
}

void TextView::mouseReleaseEvent(QMouseEvent* event) {
  autoScroll_.stop();
  const QPoint point = event->position().toPoint();
  if (event->button() == Qt::LeftButton) {
    if (mightDrag_) {
      mightDrag_ = false;
      ClearMouseSelections();
      const Position at = PositionAt(point);
      MoveTo(at, at, true);
    }
    if (pressed_) {
      pressed_ = false;
      SetPrimarySelection();
    }
    event->accept();
  } else if (event->button() == Qt::MiddleButton && !readOnly_ &&
             QGuiApplication::clipboard()->supportsSelection()) {
    const Position at = PositionAt(point);
    ClearMouseSelections();
    MoveTo(at, at, true);
    const QMimeData* source = QGuiApplication::clipboard()->mimeData(QClipboard::Selection);
    if (source != nullptr) {
      insertFromMimeData(source);
    }
    event->accept();
  } else {
    event->ignore();
  }
}

void TextView::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    event->ignore();
    return;
  }
  const QPoint point = event->position().toPoint();
  const Position at = PositionAt(point);
  ClearMouseSelections();
  const auto& layout = lines_->Layout();
  const auto line = layout.LineAt(layout.LineOf(at));
  if (line.end > line.start) {
    const auto word = WordAt(at);
    MoveTo(word.first, word.second, true);
    SetPrimarySelection();
  } else {
    MoveTo(at, at, true);
  }
  wordSelection_ = {std::min(anchor_, caret_), std::max(anchor_, caret_)};
  pressed_ = true;
  mightDrag_ = false;
  tripleClickPoint_ = point;
  tripleClick_.start(QApplication::doubleClickInterval(), this);
  event->accept();
}

void TextView::contextMenuEvent(QContextMenuEvent* event) {
  QMenu* menu = createStandardContextMenu(event->pos());
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->popup(event->globalPos());
}

void TextView::dragEnterEvent(QDragEnterEvent* event) {
  if (readOnly_ || !canInsertFromMimeData(event->mimeData())) {
    event->ignore();
    return;
  }
  event->acceptProposedAction();
}

void TextView::dragMoveEvent(QDragMoveEvent* event) {
  mousePoint_ = event->position().toPoint();
  if (!autoScroll_.isActive()) {
    autoScroll_.start(100, this);
  }
  if (readOnly_ || !canInsertFromMimeData(event->mimeData())) {
    event->ignore();
    return;
  }
  // Only the drop caret follows the pointer: the selection is what is
  // dragged, and stays if the drag ends elsewhere or is given up.
  dropCaret_ = PositionAt(mousePoint_);
  viewport()->update();
  event->acceptProposedAction();
}

void TextView::dragLeaveEvent(QDragLeaveEvent*) { EndDragOver(); }

void TextView::EndDragOver() {
  autoScroll_.stop();
  if (dropCaret_) {
    dropCaret_.reset();
    viewport()->update();
  }
}

void TextView::dropEvent(QDropEvent* event) {
  EndDragOver();
  if (readOnly_ || !canInsertFromMimeData(event->mimeData())) {
    event->ignore();
    return;
  }
  const Position at = PositionAt(event->position().toPoint());
  if (event->source() == this && event->dropAction() == Qt::MoveAction && hasSelection()) {
    MoveSelection(at, event->mimeData()->text());
  } else {
    MoveTo(at, at, true);
    insertFromMimeData(event->mimeData());
  }
  event->acceptProposedAction();
}

// The selection dragged within the box leaves its place for the drop's, as
// one step to undo: the one edit from the nearer of the two places to the
// farther.
void TextView::MoveSelection(Position at, const QString& dropped) {
  bool pendingCr = false;
  const QString moved = ToQString(Paragraphs(dropped, pendingCr));
  const Position start = std::min(anchor_, caret_);
  const Position end = std::max(anchor_, caret_);
  Position caret = 0;
  if (at <= start) {
    Edit(at, end - at, moved + rawText(at, start - at), Step::kPaste);
    caret = at + moved.size();
  } else if (at >= end) {
    Edit(start, at - start, rawText(end, at - end) + moved, Step::kPaste);
    caret = at - (end - start) + moved.size();
  } else {
    Edit(start, end - start, moved, Step::kPaste);
    caret = start + moved.size();
  }
  MoveTo(caret, caret, true);
}

}  // namespace dorvexa
