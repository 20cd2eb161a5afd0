#include "textview/line_layout.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace textview {

LineLayout::LineLayout(const TextStore& store, AdvanceOf advanceOf, Advance width, Advance tabStop,
                       Wrap wrap, OverhangOf overhangOf, KerningOf kerningOf)
    : store_(&store),
      breaker_(store,
               FaceAdvances(std::move(advanceOf), std::move(overhangOf), std::move(kerningOf)),
               width, tabStop, wrap) {
  Rebuild();
}

LineLayout::~LineLayout() = default;

void LineLayout::Rebuild() {
  unsettled_ = {};
  std::vector<Paragraph> paragraphs;
  const Position count = store_->ParagraphCount();
  paragraphs.reserve(static_cast<std::size_t>(count));
  for (Position paragraph = 0; paragraph < count; ++paragraph) {
    paragraphs.push_back(
        breaker_.Lay(store_->ParagraphStart(paragraph), store_->ParagraphEnd(paragraph)));
  }
  lines_.Assign(std::move(paragraphs));
}

void LineLayout::Apply(const TextStore::Edit& edit) {
  if (edit.removed == 0 && edit.added == 0) {
    return;
  }
  const Position delta = edit.added - edit.removed;
  const Position editEnd = edit.position + edit.added;  // in the text as it is now
  const Position firstParagraph = edit.paragraph;
  const Position lastParagraph = firstParagraph + edit.addedSeparators;
  const Paragraph& oldFirst = lines_.At(firstParagraph);
  const Paragraph& oldLast = lines_.At(firstParagraph + edit.removedSeparators);
  const Position firstStart = store_->ParagraphStart(firstParagraph);
  // Where the last paragraph the edit touched began, in the text as it was.
  const Position oldLastStart = store_->ParagraphEnd(lastParagraph) - delta - oldLast.length;
  const Position firstPerLine = breaker_.UnitsPerLine(oldFirst.advance);
  const Position lastPerLine = breaker_.UnitsPerLine(oldLast.advance);

  // An unsettled paragraph the edit touches: where its lines stop being
  // broken again, in the text as it was.
  const bool touchesUnsettled = !Settled() && unsettled_.paragraph >= firstParagraph &&
                                unsettled_.paragraph <= firstParagraph + edit.removedSeparators;
  if (!Settled() && unsettled_.paragraph > firstParagraph + edit.removedSeparators) {
    unsettled_.paragraph += edit.addedSeparators - edit.removedSeparators;
  }
  const bool alone = edit.removedSeparators == 0 && edit.addedSeparators == 0;

  std::vector<Paragraph> made(static_cast<std::size_t>(edit.addedSeparators + 1));
  Position start = firstStart;
  for (Position k = firstParagraph; k <= lastParagraph; ++k) {
    const bool first = k == firstParagraph;
    const bool last = k == lastParagraph;
    const Position end = store_->ParagraphEnd(k);
    Paragraph& paragraph = made[static_cast<std::size_t>(k - firstParagraph)];
    paragraph.length = end - start;

    const bool head = first && edit.position > start;
    const Advance advance = EditedAdvance(edit, start, end, head, last && editEnd < end);
    if (advance != LineBreaker::kNotUniform) {
      if (touchesUnsettled && alone) {
        unsettled_ = {};
      }
      paragraph.advance = advance == LineBreaker::kAnyAdvance ? 0 : advance;
      paragraph.lines = breaker_.ArithmeticLines(paragraph.length, paragraph.advance);
      start = end + 1;
      continue;
    }

    // Otherwise the lines before the edited one stay, and those after it
    // from where a new break meets an old one.
    Position kept = 0;  // lines of the old first paragraph kept after its first
    Position line = start;
    if (head) {
      // The unit before the edit changes too: its kerning goes by the unit
      // that now follows it, and a narrower one may move up a line.
      Position edited = oldFirst.LineOf(edit.position - 1 - firstStart, firstPerLine);
      // With word wrapping, a word that the edit shortens or splits may move
      // up to the line before the one it starts on, if what of it comes
      // before the edit is narrower than a line.
      const Position word = breaker_.WordStart(firstStart, edit.position);
      if (word >= 0) {
        edited = std::min(edited, oldFirst.LineOf(word - firstStart, firstPerLine));
      }
      kept = std::max<Position>(edited - 1, 0);
      line = firstStart + oldFirst.StartOf(kept, firstPerLine);
    }
    std::vector<std::uint32_t> fresh;  // the starts of the lines broken again
    Position resumed = 0;  // the old last paragraph's line that starts where the fresh ones end
    const bool inPlace = alone && !oldFirst.Arithmetic();
    // Cut short only where the unsettled lines stay in one paragraph.
    const bool mayCut = inPlace && (Settled() || touchesUnsettled);
    // Past the edit, a new line start meets an old one moved by it.
    const auto meets = [&](Position next) {
      if (!last || next < editEnd) {
        return false;
      }
      const Position oldOffset = next - delta - oldLastStart;
      const Position oldLine = oldLast.LineOf(oldOffset, lastPerLine);
      if (oldLine > 0 && oldLast.StartOf(oldLine, lastPerLine) == oldOffset) {
        resumed = oldLine;
        return true;
      }
      return false;
    };
    const auto enough = [&](Position next, Position count) {
      return mayCut && last && next >= editEnd && count >= linesAtOnce_;
    };
    // After kLinesAtOnce lines, unsettled.
    const bool cut =
        breaker_.BreakOn(start, end, line, fresh, meets, enough).end == LineBreaker::End::kCut;
    // The old last paragraph's lines after `resumed`, moved by the edit.
    const Position shift = oldLastStart + delta - start;
    auto& starts = paragraph.starts;
    if (inPlace) {
      // One paragraph before and after: its starts change in place. Cut
      // short, the old lines that start after the last new one stay.
      starts = std::move(lines_.At(firstParagraph).starts);
      const auto from = starts.begin() + static_cast<std::ptrdiff_t>(kept);
      auto to =
          resumed > 0 ? starts.begin() + static_cast<std::ptrdiff_t>(resumed - 1) : starts.end();
      if (cut) {
        to = std::upper_bound(from, starts.end(), fresh.back() - shift,
                              [](Position a, std::uint32_t b) { return a < b; });
      }
      // Wraps modulo 2^32 to the moved offset, which fits.
      const auto moved = static_cast<std::uint32_t>(shift);
      if (touchesUnsettled || cut) {
        // The cuts among the lines broken again are gone; those after them move.
        const std::uint32_t brokenFrom = kept > 0 ? starts[static_cast<std::size_t>(kept - 1)] : 0;
        // A cut where the new lines meet the old ones stays.
        std::uint32_t keptFrom = std::numeric_limits<std::uint32_t>::max();
        if (resumed > 0) {
          keptFrom = starts[static_cast<std::size_t>(resumed - 1)];
        } else if (to != starts.end()) {
          keptFrom = *to;
        }
        MoveCuts(firstParagraph, touchesUnsettled, brokenFrom, keptFrom, moved,
                 cut ? fresh.back() : kNoCut);
      }
      const auto after = static_cast<std::size_t>(kept) + fresh.size();
      starts.erase(from, to);
      starts.insert(starts.begin() + static_cast<std::ptrdiff_t>(kept), fresh.begin(), fresh.end());
      for (std::size_t i = after; i < starts.size(); ++i) {
        starts[i] += moved;
      }
    } else {
      const Position later = resumed > 0 ? oldLast.lines - resumed : 0;
      starts.reserve(static_cast<std::size_t>(kept + later) + fresh.size());
      for (Position i = 1; i <= kept; ++i) {
        starts.push_back(static_cast<std::uint32_t>(oldFirst.StartOf(i, firstPerLine)));
      }
      starts.insert(starts.end(), fresh.begin(), fresh.end());
      for (Position i = resumed; resumed > 0 && i < oldLast.lines; ++i) {
        starts.push_back(static_cast<std::uint32_t>(oldLast.StartOf(i, lastPerLine) + shift));
      }
    }
    paragraph.lines = static_cast<Position>(starts.size()) + 1;
    start = end + 1;
  }
  if (touchesUnsettled && !alone) {
    // Joined or split, what an unsettled paragraph leaves is broken again whole.
    if (unsettled_.paragraph == firstParagraph) {
      made.front() = breaker_.Lay(firstStart, store_->ParagraphEnd(firstParagraph));
    }
    if (unsettled_.paragraph == firstParagraph + edit.removedSeparators) {
      made.back() =
          breaker_.Lay(store_->ParagraphStart(lastParagraph), store_->ParagraphEnd(lastParagraph));
    }
    unsettled_ = {};
  }
  lines_.Replace(firstParagraph, edit.removedSeparators + 1, std::move(made));
}

LineLayout::Advance LineLayout::EditedAdvance(const TextStore::Edit& edit, Position start,
                                              Position end, bool head, bool tail) {
  // Arithmetic when the units kept on either side and those added are all
  // ordinary units of one advance: the kept ones are known to be if their
  // paragraph's lines were by arithmetic.
  const Paragraph& oldFirst = lines_.At(edit.paragraph);
  const Paragraph& oldLast = lines_.At(edit.paragraph + edit.removedSeparators);
  Advance advance = LineBreaker::kAnyAdvance;
  if (head) {
    advance = oldFirst.Arithmetic() ? oldFirst.advance : LineBreaker::kNotUniform;
  }
  if (tail && advance != LineBreaker::kNotUniform) {
    const bool same =
        oldLast.Arithmetic() && (advance == LineBreaker::kAnyAdvance || advance == oldLast.advance);
    advance = same ? oldLast.advance : LineBreaker::kNotUniform;
  }
  if (advance == LineBreaker::kNotUniform) {
    return advance;
  }
  // With the units on either side, for the kerning of the pairs across.
  const Position editEnd = edit.position + edit.added;
  const bool first = start <= edit.position;
  const bool last = editEnd <= end;
  const Position from = first ? std::max(edit.position - 1, start) : start;
  const Position to = last ? std::min(editEnd + 1, end) : end;
  return breaker_.UniformAdvance(from, to, advance);
}

void LineLayout::MoveCuts(Position paragraph, bool touched, std::uint32_t brokenFrom,
                          std::uint32_t keptFrom, std::uint32_t moved, std::uint32_t cutAt) {
  std::vector<std::uint32_t> cuts;
  if (touched) {
    cuts.swap(unsettled_.cuts);
  }
  const auto firstGone = std::lower_bound(cuts.begin(), cuts.end(), brokenFrom);
  const auto firstKept = std::lower_bound(firstGone, cuts.end(), keptFrom);
  for (auto c = firstKept; c != cuts.end(); ++c) {
    *c += moved;
  }
  const auto at = cuts.erase(firstGone, firstKept);
  if (cutAt != kNoCut) {
    cuts.insert(at, cutAt);
  }
  unsettled_ = {cuts.empty() ? -1 : paragraph, std::move(cuts)};
}

bool LineLayout::Settle(Position lines) {
  while (!Settled() && lines > 0) {
    lines -= SettleCut(lines);
  }
  return Settled();
}

LineLayout::Position LineLayout::SettleCut(Position lines) {
  const Position number = unsettled_.paragraph;
  Paragraph& paragraph = lines_.At(number);
  const Position start = store_->ParagraphStart(number);
  const Position end = start + paragraph.length;
  auto& starts = paragraph.starts;
  auto& cuts = unsettled_.cuts;
  // Break on from the first cut until a break meets an old line start: the
  // old lines after it follow one another as they should, up to the next cut.
  const std::uint32_t cut = cuts.front();
  const auto verified = static_cast<std::size_t>(paragraph.LineOf(cut, 0));
  std::size_t old = verified;  // the first old start not passed yet
  const auto meets = [&](Position next) {
    while (old < starts.size() && starts[old] < next - start) {
      ++old;
    }
    return old < starts.size() && starts[old] == next - start;
  };
  const auto enough = [&](Position, Position count) { return count >= lines; };
  std::vector<std::uint32_t> fresh;
  const LineBreaker::Run run = breaker_.BreakOn(start, end, start + cut, fresh, meets, enough);
  if (run.end == LineBreaker::End::kParagraph) {
    old = starts.size();
  }
  const bool met = run.end != LineBreaker::End::kCut;
  // The cuts passed are gone; broken short, the last new line is one.
  const std::uint32_t reached =
      old < starts.size() ? starts[old] : std::numeric_limits<std::uint32_t>::max();
  const auto at = cuts.erase(cuts.begin(), std::lower_bound(cuts.begin(), cuts.end(), reached));
  if (!met) {
    cuts.insert(at, fresh.back());
  }
  starts.erase(starts.begin() + static_cast<std::ptrdiff_t>(verified),
               starts.begin() + static_cast<std::ptrdiff_t>(old));
  starts.insert(starts.begin() + static_cast<std::ptrdiff_t>(verified), fresh.begin(), fresh.end());
  paragraph.lines = static_cast<Position>(starts.size()) + 1;
  lines_.Recount(number);
  if (cuts.empty()) {
    unsettled_ = {};
  }
  return run.broken;
}

LineLayout::Position LineLayout::LineCount() const { return lines_.LineCount(); }

LineLayout::Position LineLayout::FirstLineOf(Position paragraph) const {
  return lines_.FirstLineOf(paragraph);
}

LineLayout::Line LineLayout::LineAt(Position line) const {
  const auto [number, rest] = lines_.Find(line);
  const Paragraph& paragraph = lines_.At(number);
  const Position start = store_->ParagraphStart(number);
  const Position perLine = breaker_.UnitsPerLine(paragraph.advance);
  Line result;
  result.paragraph = number;
  result.start = start + paragraph.StartOf(rest, perLine);
  result.end = rest + 1 < paragraph.lines ? start + paragraph.StartOf(rest + 1, perLine)
                                          : start + paragraph.length;
  return result;
}

LineLayout::Position LineLayout::LineOf(Position position) const {
  const Position number = store_->ParagraphOf(position);
  const Paragraph& paragraph = lines_.At(number);
  const Position offset =
      std::clamp<Position>(position - store_->ParagraphStart(number), 0, paragraph.length);
  return FirstLineOf(number) + paragraph.LineOf(offset, breaker_.UnitsPerLine(paragraph.advance));
}

}  // namespace textview
