/*
 * Keeps a list, in text order, of the runs (stretches between break characters) that are wider
 * than a line in at least one of two fonts, with a count per font. Measure scans the whole text
 * and has to come first, since it sets the fonts, line width and width tables the rest reads.
 * Change, called once the text has changed, rescans only around the edit and shifts the later
 * runs. Both feed a Walk, which adds up character widths and files a run as it closes. WideIn
 * tests a separate text against the same widths and leaves the list alone.
 */
#include "ui/long_runs.h"

#include <QFontMetricsF>
#include <algorithm>

#include "textview/text_view.h"

namespace dorvexa {

namespace {

constexpr std::size_t kCodeUnits = 0x10000;
// One bit per face, so 3 for two faces; a run that reaches it needs no more measuring.
constexpr std::uint8_t kWideInAll = (1U << LongRuns::kFaces) - 1;

// Looked up once per character of every text set, so made once.
const std::vector<std::uint8_t>& BreakTable() {
  static const std::vector<std::uint8_t> table = [] {
    std::vector<std::uint8_t> breaks(kCodeUnits);
    for (std::size_t unit = 0; unit < kCodeUnits; ++unit) {
      breaks[unit] = LongRuns::IsBreak(QChar(static_cast<char16_t>(unit))) ? 1 : 0;
    }
    return breaks;
  }();
  return table;
}

}  // namespace

// Splits the characters it is fed into runs and keeps the long ones, from
// one insertion point in the list on.
class LongRuns::Walk {
 public:
  Walk(LongRuns& owner, qsizetype from)
      : owner_(owner),
        insertAt_(std::lower_bound(owner.runs_.begin(), owner.runs_.end(), from,
                                   [](const Run& run, qsizetype at) { return run.start < at; })),
        runStart_(from) {}

  void Feed(QChar c, qsizetype position) {
    if (breaks_[c.unicode()]) {
      Close(position);
      runStart_ = position + 1;
      width_.fill(0);
      wideIn_ = 0;
    } else if (wideIn_ != kWideInAll) {
      Widen(c);
    }
  }

  // The same for a whole text, which may be all of a big one: kept in locals.
  void Feed(QStringView text, qsizetype from) {
    static_assert(kFaces == 2);
    const char16_t* units = text.utf16();
    const std::uint8_t* breaks = breaks_.data();
    // Measured fills in these arrays without resizing them, so the pointers stay valid.
    float* morse = owner_.advances_[0].data();
    float* plain = owner_.advances_[1].data();
    float morseWidth = width_[0];
    float plainWidth = width_[1];
    std::uint8_t wideIn = wideIn_;
    for (qsizetype index = 0; index < text.size(); ++index) {
      const char16_t unit = units[index];
      if (breaks[unit] != 0) {
        wideIn_ = wideIn;
        Close(from + index);
        runStart_ = from + index + 1;
        morseWidth = plainWidth = 0;
        wideIn = 0;
      } else if (wideIn != kWideInAll) {
        morseWidth += morse[unit] >= 0 ? morse[unit] : owner_.Measured(0, unit);
        plainWidth += plain[unit] >= 0 ? plain[unit] : owner_.Measured(1, unit);
        // Within a run bits are only added. With a line of 100, widths of 104 and 96 give 1; a
        // width equal to the line still fits.
        wideIn = static_cast<std::uint8_t>(wideIn | (morseWidth > lineWidth_ ? 1U : 0U) |
                                           (plainWidth > lineWidth_ ? 2U : 0U));
      }
    }
    // Stored back so that a run cut by the end of one piece goes on in the next.
    width_ = {morseWidth, plainWidth};
    wideIn_ = wideIn;
  }

  // A stretch known to hold no break: read only until its run is wide in every face.
  void FeedQuiet(qsizetype from, qsizetype to) {
    for (qsizetype position = from; position < to && wideIn_ != kWideInAll; ++position) {
      Widen(owner_.text_.characterAt(position));
    }
  }

  void Close(qsizetype end) {
    if (wideIn_ != 0) {
      // Each run goes in right behind the last, which keeps the list sorted. The insert may
      // reallocate, so only the iterator it returns is good afterwards.
      insertAt_ = std::next(owner_.runs_.insert(insertAt_, Run{runStart_, end, wideIn_}));
      for (int face = 0; face < kFaces; ++face) {
        owner_.wideCount_[static_cast<std::size_t>(face)] += (wideIn_ >> face) & 1U;
      }
    }
  }

 private:
  void Widen(QChar c) {
    for (std::size_t face = 0; face < kFaces; ++face) {
      const float advance = owner_.advances_[face][c.unicode()];
      width_[face] += advance >= 0 ? advance : owner_.Measured(face, c.unicode());
      if (width_[face] > lineWidth_) {
        wideIn_ = static_cast<std::uint8_t>(wideIn_ | (1U << face));
      }
    }
  }

  LongRuns& owner_;
  const std::vector<std::uint8_t>& breaks_ = BreakTable();
  std::vector<Run>::iterator insertAt_;
  qsizetype runStart_;
  // Its initialiser reads owner_, which therefore has to stay declared above it.
  const float lineWidth_ = static_cast<float>(owner_.lineWidth_);
  std::array<float, kFaces> width_{};
  std::uint8_t wideIn_ = 0;
};

LongRuns::LongRuns(const TextView& text) : text_(text) {}

float LongRuns::Measured(std::size_t face, char16_t unit) {
  const QFontMetricsF metrics(faces_[face]);
  const QChar c(unit);
  // A surrogate half alone has no glyph; its pair is about a character wide.
  const auto advance = static_cast<float>(c.isSurrogate() ? metrics.averageCharWidth()
                                                          : metrics.horizontalAdvance(c));
  advances_[face][unit] = advance;
  return advance;
}

void LongRuns::FeedInPieces(Walk& walk, qsizetype from, qsizetype to) const {
  // A piece at a time, so a text being set is never copied whole once more.
  constexpr qsizetype kPiece = qsizetype{1} << 20;
  for (qsizetype at = from; at < to; at += kPiece) {
    walk.Feed(text_.rawText(at, std::min(kPiece, to - at)), at);
  }
}

std::uint8_t LongRuns::WideIn(QStringView text) {
  static_assert(kFaces == 2);
  const std::uint8_t* breaks = BreakTable().data();
  const auto lineWidth = static_cast<float>(lineWidth_);
  std::array<float, kFaces> width{};
  std::uint8_t wideIn = 0;
  for (const QChar c : text) {
    const char16_t unit = c.unicode();
    if (breaks[unit] != 0) {
      // The widths start again but wideIn stays, so one wide run anywhere in the text sets a
      // face's bit.
      width.fill(0);
      continue;
    }
    for (std::size_t face = 0; face < kFaces; ++face) {
      const float advance = advances_[face][unit];
      width[face] += advance >= 0 ? advance : Measured(face, unit);
      if (width[face] > lineWidth) {
        wideIn = static_cast<std::uint8_t>(wideIn | (1U << face));
      }
    }
    if (wideIn == kWideInAll) {
      break;
    }
  }
  return wideIn;
}

void LongRuns::Measure(const std::array<QFont, kFaces>& faces, qreal lineWidth) {
  faces_ = faces;
  lineWidth_ = lineWidth;
  for (auto& advances : advances_) {
    // -1 marks a character not yet measured in this font; Measured replaces it at first use.
    advances.assign(kCodeUnits, -1.0F);
  }
  runs_.clear();
  wideCount_.fill(0);
  Walk walk(*this, 0);
  const qsizetype end = text_.characterCount();
  FeedInPieces(walk, 0, end);
  // No break follows the last run, so the end of the text closes it.
  walk.Close(end);
}

void LongRuns::Change(qsizetype position, qsizetype removed, qsizetype added) {
  const qsizetype delta = added - removed;
  // Every run the change touches is scanned again, with what it now joins.
  auto first = std::lower_bound(runs_.begin(), runs_.end(), position,
                                [](const Run& run, qsizetype at) { return run.end < at; });
  // Runs that only meet the edge of the change count too. Take runs 0 to 50 and 51 to 100 and
  // remove the break at 50: the first ends at 50, the second starts at 50 + 1, so both are dropped
  // and come back as one run, 0 to 99.
  auto last = first;
  while (last != runs_.end() && last->start <= position + removed) {
    for (int face = 0; face < kFaces; ++face) {
      // Taken off here, as Close counts the run again if it is still wide.
      wideCount_[static_cast<std::size_t>(face)] -= (last->wideIn >> face) & 1U;
    }
    ++last;
  }
  qsizetype from = position;
  qsizetype to = position + removed;
  if (first != last) {
    from = std::min(from, first->start);
    to = std::max(to, std::prev(last)->end);
  }
  for (auto after = runs_.erase(first, last); after != runs_.end(); ++after) {
    after->start += delta;
    after->end += delta;
  }

  // From here on positions are those of the changed text, held to its end so that no read goes
  // past it.
  const qsizetype end = text_.characterCount();
  const qsizetype addedFrom = std::min(position, end);
  const qsizetype addedTo = std::min(position + added, end);
  const qsizetype touchedFrom = from;
  const qsizetype touchedTo = std::clamp(to + delta, addedTo, end);
  // Outside the touched runs the text's runs are short, so these walks are too.
  while (from > 0 && !IsBreak(text_.characterAt(from - 1))) {
    --from;
  }
  to = touchedTo;
  while (to < end && !IsBreak(text_.characterAt(to))) {
    ++to;
  }

  // Made only after the erase and the shift: it finds its insertion point by the new positions,
  // and the erase invalidates older iterators.
  Walk walk(*this, from);
  const qsizetype quietFrom = std::min(touchedFrom, addedFrom);
  for (qsizetype at = from; at < quietFrom; ++at) {
    walk.Feed(text_.characterAt(at), at);
  }
  // What is left of a touched run in front of the change holds no break.
  walk.FeedQuiet(quietFrom, addedFrom);
  constexpr int kTyped = 64;
  if (addedTo - addedFrom <= kTyped) {
    for (qsizetype at = addedFrom; at < addedTo; ++at) {
      walk.Feed(text_.characterAt(at), at);
    }
  } else {
    FeedInPieces(walk, addedFrom, addedTo);
  }
  walk.FeedQuiet(addedTo, touchedTo);
  for (qsizetype at = touchedTo; at < to; ++at) {
    walk.Feed(text_.characterAt(at), at);
  }
  // The walk stops at a break or the end of the text without feeding it, so the last run is closed
  // by hand.
  walk.Close(to);
}

}  // namespace dorvexa
