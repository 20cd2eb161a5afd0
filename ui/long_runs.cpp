#include "ui/long_runs.h"

#include <QFontMetricsF>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>

namespace dorvexa {

namespace {

constexpr std::size_t kCodeUnits = 0x10000;

}  // namespace

LongRuns::LongRuns(QTextDocument& document) : document_(document) {}

bool LongRuns::IsBreak(QChar c) {
  return c != QChar::Nbsp && c != u'\u202F' && c != u'\u2007' && (c.isSpace() || c == u'\u200B');
}

void LongRuns::Measure(const QFont& font, qreal lineWidth) {
  font_ = font;
  lineWidth_ = lineWidth;
  advances_.assign(kCodeUnits, -1.0F);
  runs_.clear();
  Scan(0, TextEnd(), {}, 0, document_.toRawText());
}

qreal LongRuns::Advance(QChar c) {
  float& advance = advances_[c.unicode()];
  if (advance < 0) {
    const QFontMetricsF metrics(font_);
    // A surrogate half alone has no glyph; its pair is about a character wide.
    advance = static_cast<float>(c.isSurrogate() ? metrics.averageCharWidth()
                                                 : metrics.horizontalAdvance(c));
  }
  return advance;
}

int LongRuns::TextEnd() const {
  // The document's count includes the paragraph separator that ends its last block.
  return std::max(0, document_.characterCount() - 1);
}

void LongRuns::Change(int position, int removed, int added) {
  const int delta = added - removed;
  // Every run the change touches is scanned again, with what it now joins.
  auto first = std::lower_bound(runs_.begin(), runs_.end(), position,
                                [](const Run& run, int at) { return run.end < at; });
  auto last = first;
  while (last != runs_.end() && last->start <= position + removed) {
    ++last;
  }
  int from = position;
  int to = position + removed;
  if (first != last) {
    from = std::min(from, first->start);
    to = std::max(to, std::prev(last)->end);
  }
  for (auto after = runs_.erase(first, last); after != runs_.end(); ++after) {
    after->start += delta;
    after->end += delta;
  }

  const int end = TextEnd();
  const int addedFrom = std::min(position, end);
  const int addedTo = std::min(position + added, end);
  to = std::clamp(to + delta, addedTo, end);
  // Outside the touched runs the text's runs are short, so these walks are too.
  while (from > 0 && !IsBreak(document_.characterAt(from - 1))) {
    --from;
  }
  while (to < end && !IsBreak(document_.characterAt(to))) {
    ++to;
  }
  QString text;
  if (addedTo > addedFrom) {
    QTextCursor cursor(&document_);
    cursor.setPosition(addedFrom);
    cursor.setPosition(addedTo, QTextCursor::KeepAnchor);
    text = cursor.selectedText();
  }
  Scan(from, to, {Run{std::min(from, addedFrom), addedFrom}, Run{addedTo, to}}, addedFrom, text);
}

void LongRuns::Scan(int from, int to, const std::array<Run, 2>& quiet, int addedFrom,
                    const QString& added) {
  const auto at = [&](int position) {
    const int inAdded = position - addedFrom;
    return inAdded >= 0 && inAdded < added.size() ? added[inAdded]
                                                  : document_.characterAt(position);
  };
  auto insertAt =
      std::lower_bound(runs_.begin(), runs_.end(), from,
                       [](const Run& run, int position) { return run.start < position; });
  int runStart = from;
  qreal width = 0;
  bool wide = false;
  const auto close = [&](int runEnd) {
    if (wide) {
      insertAt = std::next(runs_.insert(insertAt, Run{runStart, runEnd}));
    }
  };
  for (int position = from; position < to;) {
    const auto stretch = std::find_if(quiet.begin(), quiet.end(), [&](const Run& part) {
      return part.start == position && part.end > position;
    });
    if (stretch != quiet.end()) {
      // Part of a run that was long and holds no break: read only until the
      // run is long again.
      for (int inside = position; inside < stretch->end && !wide; ++inside) {
        width += Advance(at(inside));
        wide = width > lineWidth_;
      }
      position = stretch->end;
      continue;
    }
    const QChar c = at(position);
    if (IsBreak(c)) {
      close(position);
      runStart = position + 1;
      width = 0;
      wide = false;
    } else if (!wide) {
      width += Advance(c);
      wide = width > lineWidth_;
    }
    ++position;
  }
  close(to);
}

}  // namespace dorvexa
