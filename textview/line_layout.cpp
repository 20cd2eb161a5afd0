#include "textview/line_layout.h"

#include <algorithm>
#include <exception>
#include <functional>
#include <limits>
#include <thread>
#include <utility>

namespace textview {

namespace {

using Position = LineLayout::Position;
constexpr Position kEnd = std::numeric_limits<Position>::max();

// Appends the offsets of `sorted` in [from, to], moved by `moved`.
void AppendRange(const std::vector<std::uint32_t>& sorted, Position from, Position to,
                 Position moved, std::vector<std::uint32_t>& out) {
  const auto begin = std::lower_bound(sorted.begin(), sorted.end(), from,
                                      [](std::uint32_t a, Position b) { return a < b; });
  const auto end =
      std::upper_bound(begin, sorted.end(), to, [](Position a, std::uint32_t b) { return a < b; });
  for (auto at = begin; at != end; ++at) {
    out.push_back(static_cast<std::uint32_t>(*at + moved));
  }
}

// Appends where the lines of `paragraph` after its first start, in [from,
// to], moved by `moved`; `perLine` units make a line by arithmetic.
void AppendStarts(const LineIndex::Paragraph& paragraph, Position perLine, Position from,
                  Position to, Position moved, std::vector<std::uint32_t>& out) {
  if (!paragraph.Arithmetic()) {
    AppendRange(paragraph.starts, from, to, moved, out);
    return;
  }
  if (paragraph.lines <= 1) {
    return;
  }
  for (Position line = std::max<Position>(1, (from + perLine - 1) / perLine);
       line < paragraph.lines && line * perLine <= to; ++line) {
    out.push_back(static_cast<std::uint32_t>(line * perLine + moved));
  }
}

}  // namespace

LineLayout::LineLayout(const TextStore& store, AdvanceOf advanceOf, Advance width, Advance tabStop,
                       Wrap wrap, OverhangOf overhangOf, KerningOf kerningOf)
    : store_(&store),
      breaker_(store,
               FaceAdvances(std::move(advanceOf), std::move(overhangOf), std::move(kerningOf)),
               width, tabStop, wrap) {
  Rebuild();
}

LineLayout::~LineLayout() = default;

void LineLayout::Rebuild() { RebuildOn(ThreadsFor(store_->Size())); }

unsigned LineLayout::ThreadsFor(Position units) {
  constexpr unsigned kMostThreads = 8;
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  return static_cast<unsigned>(
      std::clamp<Position>(units / kUnitsPerThread, 1, std::min(cores, kMostThreads)));
}

void LineLayout::RebuildOn(unsigned threads, Position warmUp) {
  threads = std::max(threads, 1u);
  unsettled_ = {};
  const Position count = store_->ParagraphCount();
  std::vector<Paragraph> paragraphs(static_cast<std::size_t>(count));
  const Position warm = threads > 1 ? store_->ParagraphOf(std::min(warmUp, store_->Size())) : count;
  for (Position paragraph = 0; paragraph < warm; ++paragraph) {
    Lay(breaker_, paragraph, paragraphs);
  }
  std::vector<Position> pending;
  pending.reserve(static_cast<std::size_t>(count - warm));
  for (Position paragraph = warm; paragraph < count; ++paragraph) {
    pending.push_back(paragraph);
  }
  // What the others hand back is broken again on them once this thread has
  // asked the face what they could not; a few rounds, then here.
  constexpr int kRounds = 3;
  for (int round = 0; round < kRounds && !pending.empty(); ++round) {
    if (Units(pending) < kUnitsPerThread) {
      break;
    }
    pending = LayOnThreads(threads, pending, paragraphs);
  }
  for (const Position paragraph : pending) {
    Lay(breaker_, paragraph, paragraphs);
  }
  lines_.Assign(std::move(paragraphs));
}

void LineLayout::Lay(LineBreaker& breaker, Position paragraph,
                     std::vector<Paragraph>& paragraphs) const {
  paragraphs[static_cast<std::size_t>(paragraph)] =
      breaker.Lay(store_->ParagraphStart(paragraph), store_->ParagraphEnd(paragraph));
}

LineLayout::Position LineLayout::Units(const std::vector<Position>& paragraphs) const {
  return paragraphs.empty()
             ? 0
             : store_->ParagraphEnd(paragraphs.back()) - store_->ParagraphStart(paragraphs.front());
}

std::vector<LineLayout::Position> LineLayout::LayOnThreads(unsigned threads,
                                                           const std::vector<Position>& pending,
                                                           std::vector<Paragraph>& paragraphs) {
  // Shares of about as many units; this thread breaks the first.
  struct Share {
    std::size_t from = 0;  // into `pending`
    std::size_t to = 0;
    bool broken = false;  // by its own thread, but for the paragraphs handed back
    // Its paragraphs as the thread broke them, their starts all in one, so
    // that it allocates seldom: the threads share the one heap.
    std::vector<Paragraph> laid;
    std::vector<std::uint32_t> starts;
    std::vector<Position> handedBack;
    std::vector<FaceAdvances::Unasked> unasked;
    std::exception_ptr error;
  };
  std::vector<Share> shares(threads);
  const Position start = store_->ParagraphStart(pending.front());
  const Position units = Units(pending);
  for (unsigned k = 0; k < threads; ++k) {
    Share& share = shares[k];
    share.from = k == 0 ? 0 : shares[k - 1].to;
    const Position until = start + units * (k + 1) / threads;
    share.to =
        k + 1 == threads
            ? pending.size()
            : static_cast<std::size_t>(
                  std::partition_point(pending.begin() + static_cast<std::ptrdiff_t>(share.from),
                                       pending.end(),
                                       [&](Position paragraph) {
                                         return store_->ParagraphStart(paragraph) < until;
                                       }) -
                  pending.begin());
  }
  // Every thread, this one too, reads the advances through a frozen view,
  // and none changes them until all are done.
  const auto work = [&](Share& share) {
    try {
      LineBreaker breaker = breaker_.Frozen();
      share.laid.resize(share.to - share.from);
      for (std::size_t k = share.from; k < share.to; ++k) {
        const Position paragraph = pending[k];
        const std::size_t before = share.starts.size();
        try {
          share.laid[k - share.from] = breaker.LayOnto(
              store_->ParagraphStart(paragraph), store_->ParagraphEnd(paragraph), share.starts);
        } catch (const FaceAdvances::Unasked& unasked) {
          share.starts.resize(before);
          share.laid[k - share.from].lines = 0;
          share.handedBack.push_back(paragraph);
          share.unasked.push_back(unasked);
        }
      }
      share.broken = true;
    } catch (...) {
      share.error = std::current_exception();
    }
  };
  std::vector<std::jthread> workers;
  workers.reserve(threads - 1);
  for (unsigned k = 1; k < threads; ++k) {
    // A share may hold no paragraph: one paragraph is broken on one thread.
    if (shares[k].from == shares[k].to) {
      shares[k].broken = true;
      continue;
    }
    try {
      workers.emplace_back(work, std::ref(shares[k]));
    } catch (...) {
      // No thread to be had: the share is broken here once the others are done.
    }
  }
  work(shares.front());
  workers.clear();
  std::vector<Position> handedBack;
  for (Share& share : shares) {
    if (share.error) {
      std::rethrow_exception(share.error);
    }
    if (!share.broken) {
      handedBack.insert(handedBack.end(), pending.begin() + static_cast<std::ptrdiff_t>(share.from),
                        pending.begin() + static_cast<std::ptrdiff_t>(share.to));
    }
    auto starts = share.starts.cbegin();
    for (std::size_t k = 0; k < share.laid.size(); ++k) {
      Paragraph& laid = share.laid[k];
      if (laid.lines == 0) {
        continue;
      }
      const auto after = laid.Arithmetic() ? starts : starts + (laid.lines - 1);
      laid.starts.assign(starts, after);
      starts = after;
      paragraphs[static_cast<std::size_t>(pending[share.from + k])] = std::move(laid);
    }
    handedBack.insert(handedBack.end(), share.handedBack.begin(), share.handedBack.end());
    for (const FaceAdvances::Unasked& unasked : share.unasked) {
      breaker_.Ask(unasked);
    }
  }
  return handedBack;
}

void LineLayout::Apply(const TextStore::Edit& edit) {
  if (edit.removed == 0 && edit.added == 0) {
    return;
  }
  std::vector<Dirty> dirty;
  std::vector<Paragraph> made = Splice(edit, dirty);
  // Only the paragraph that may stay unsettled stops within the budget.
  std::vector<std::uint32_t> noCuts;
  for (const Dirty& place : dirty) {
    const bool mayStop = place.paragraph == unsettled_.paragraph;
    BreakAgain(made[static_cast<std::size_t>(place.paragraph - edit.paragraph)],
               store_->ParagraphStart(place.paragraph), place.from, place.until,
               mayStop ? linesAtOnce_ : kEnd, mayStop ? unsettled_.cuts : noCuts);
  }
  if (unsettled_.cuts.empty()) {
    unsettled_ = {};
  }
  lines_.Replace(edit.paragraph, edit.removedSeparators + 1, std::move(made));
}

LineLayout::Position LineLayout::DirtyFrom(const TextStore::Edit& edit) {
  const Position start = store_->ParagraphStart(edit.paragraph);
  if (edit.position == start) {
    return 0;
  }
  // The unit before the edit changes too: its kerning goes by the unit that
  // now follows it, and a narrower one may move up a line. With word
  // wrapping, a word that the edit shortens or splits may move up to the
  // line before the one it starts on, if what of it comes before the edit
  // is narrower than a line.
  const Paragraph& old = lines_.At(edit.paragraph);
  const Position perLine = breaker_.UnitsPerLine(old.advance);
  Position edited = old.LineOf(edit.position - 1 - start, perLine);
  const Position word = breaker_.WordStart(start, edit.position);
  if (word >= 0) {
    edited = std::min(edited, old.LineOf(word - start, perLine));
  }
  return old.StartOf(std::max<Position>(edited - 1, 0), perLine);
}

std::vector<LineLayout::Paragraph> LineLayout::Splice(const TextStore::Edit& edit,
                                                      std::vector<Dirty>& dirty) {
  const Position delta = edit.added - edit.removed;
  const Position editEnd = edit.position + edit.added;  // in the text as it is now
  const Position first = edit.paragraph;
  const Position last = first + edit.addedSeparators;
  const Position oldLastNumber = first + edit.removedSeparators;
  const Position lastStart = store_->ParagraphStart(last);
  // How far what follows the edit in the old last paragraph moves within the
  // new last one, and where the edit ended in it: an old start that moves to
  // the paragraph's own start starts no line after its first.
  const Position oldLastStart =
      store_->ParagraphEnd(last) - delta - lines_.At(oldLastNumber).length;
  const Position moved = oldLastStart + delta - lastStart;
  const Position oldEnd = std::max(edit.position + edit.removed - oldLastStart, 1 - moved);
  // Split, an unsettled paragraph's first part is broken again whole, so
  // that only the last paragraph the edit makes may stay unsettled.
  const Position from = last != first && unsettled_.paragraph == first ? 0 : DirtyFrom(edit);

  // An unsettled paragraph the edit touched keeps its cuts around the edit,
  // moved as its starts are. They, and any cut the breaking leaves, belong to
  // the last paragraph the edit makes: the one that may stay unsettled.
  if (Settled() || (unsettled_.paragraph >= first && unsettled_.paragraph <= oldLastNumber)) {
    std::vector<std::uint32_t> cuts;
    if (unsettled_.paragraph == first) {
      AppendRange(unsettled_.cuts, 0, from, 0, cuts);
    }
    if (unsettled_.paragraph == oldLastNumber) {
      AppendRange(unsettled_.cuts, oldEnd, kEnd, moved, cuts);
    }
    unsettled_ = {last, std::move(cuts)};
  } else if (unsettled_.paragraph > oldLastNumber) {
    unsettled_.paragraph += edit.addedSeparators - edit.removedSeparators;
  }

  std::vector<Paragraph> made(static_cast<std::size_t>(edit.addedSeparators + 1));
  for (Position k = first; k <= last; ++k) {
    Paragraph& paragraph = made[static_cast<std::size_t>(k - first)];
    const Position start = store_->ParagraphStart(k);
    const Position end = store_->ParagraphEnd(k);
    paragraph.length = end - start;
    const Advance advance = EditedAdvance(edit, start, end, k == first && edit.position > start,
                                          k == last && editEnd < end);
    if (advance != LineBreaker::kNotUniform) {
      paragraph.advance = advance == LineBreaker::kAnyAdvance ? 0 : advance;
      paragraph.lines = breaker_.ArithmeticLines(paragraph.length, paragraph.advance);
      continue;
    }
    paragraph.starts = StartsLeft(edit, k, k == first ? from : 0, oldEnd, moved);
    paragraph.lines = static_cast<Position>(paragraph.starts.size()) + 1;
    dirty.push_back({k, k == first ? from : 0, editEnd - start});
  }
  return made;
}

std::vector<std::uint32_t> LineLayout::StartsLeft(const TextStore::Edit& edit, Position made,
                                                  Position from, Position oldEnd, Position moved) {
  Paragraph& oldFirst = lines_.At(edit.paragraph);
  const Paragraph& oldLast = lines_.At(edit.paragraph + edit.removedSeparators);
  std::vector<std::uint32_t> starts;
  if (edit.removedSeparators == 0 && edit.addedSeparators == 0 && !oldFirst.Arithmetic()) {
    // One paragraph before and after: its starts change in place, for a
    // long paragraph's sake.
    starts = std::move(oldFirst.starts);
    const auto keep = [](std::uint32_t a, Position b) { return a <= b; };
    const auto gone = std::lower_bound(starts.begin(), starts.end(), from, keep);
    const auto after = std::lower_bound(gone, starts.end(), oldEnd,
                                        [](std::uint32_t a, Position b) { return a < b; });
    for (auto at = after; at != starts.end(); ++at) {
      *at = static_cast<std::uint32_t>(*at + moved);
    }
    starts.erase(gone, after);
    return starts;
  }
  if (made == edit.paragraph) {
    AppendStarts(oldFirst, breaker_.UnitsPerLine(oldFirst.advance), 0, from, 0, starts);
  }
  if (made == edit.paragraph + edit.addedSeparators) {
    AppendStarts(oldLast, breaker_.UnitsPerLine(oldLast.advance), oldEnd, kEnd, moved, starts);
  }
  return starts;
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

LineLayout::Position LineLayout::BreakAgain(Paragraph& paragraph, Position start, Position from,
                                            Position until, Position budget,
                                            std::vector<std::uint32_t>& cuts) {
  const Position end = start + paragraph.length;
  auto& starts = paragraph.starts;
  // The old starts after `from` are where the old lines, which follow one
  // another as they should up to the next cut, may take over.
  const auto verified = static_cast<std::size_t>(paragraph.LineOf(from, 0));
  std::size_t old = verified;  // the first old start not passed yet
  const auto meets = [&](Position next) {
    while (old < starts.size() && starts[old] < next - start) {
      ++old;
    }
    return old < starts.size() && starts[old] == next - start;
  };
  const auto enough = [&](Position next, Position count) {
    return count >= budget && next - start >= until;
  };
  std::vector<std::uint32_t> fresh;
  const LineBreaker::Run run = breaker_.BreakOn(start, end, start + from, fresh, meets, enough);
  if (run.end == LineBreaker::End::kParagraph) {
    old = starts.size();
  }
  const Position reached = old < starts.size() ? starts[old] : kEnd;
  const auto passed = std::lower_bound(cuts.begin(), cuts.end(), from,
                                       [](std::uint32_t a, Position b) { return a < b; });
  const auto at =
      cuts.erase(passed, std::lower_bound(passed, cuts.end(), reached,
                                          [](std::uint32_t a, Position b) { return a < b; }));
  if (run.end == LineBreaker::End::kCut) {
    cuts.insert(at, fresh.back());
  }
  starts.erase(starts.begin() + static_cast<std::ptrdiff_t>(verified),
               starts.begin() + static_cast<std::ptrdiff_t>(old));
  starts.insert(starts.begin() + static_cast<std::ptrdiff_t>(verified), fresh.begin(), fresh.end());
  paragraph.lines = static_cast<Position>(starts.size()) + 1;
  return run.broken;
}

bool LineLayout::Settle(Position lines) {
  while (!Settled() && lines > 0) {
    const Position number = unsettled_.paragraph;
    lines -= BreakAgain(lines_.At(number), store_->ParagraphStart(number), unsettled_.cuts.front(),
                        0, lines, unsettled_.cuts);
    lines_.Recount(number);
    if (unsettled_.cuts.empty()) {
      unsettled_ = {};
    }
  }
  return Settled();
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
