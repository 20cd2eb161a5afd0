#include "textview/line_layout.h"

#include <algorithm>
#include <array>
#include <limits>

#include "textview/char_classes.h"

namespace dorvexa {

namespace {

using Position = LineLayout::Position;
using Advance = LineLayout::Advance;

// Whether Qt shapes the unit with its neighbours, so that kerning applies.
bool Kerns(char16_t unit) {
  const CharClass kind = ClassOf(unit);
  return kind == CharClass::kOrdinary || kind == CharClass::kSpace;
}

char32_t CharacterAt(char16_t unit, char16_t next) {
  return IsHighSurrogate(unit) && IsLowSurrogate(next) ? CodePoint(unit, next) : unit;
}

bool IsWhiteSpace(CharClass kind) { return kind == CharClass::kSpace || kind == CharClass::kTab; }

// Results of UniformAdvance besides an advance.
constexpr Advance kNotUniform = -1;
constexpr Advance kAnyAdvance = -2;

// Kernings of units beyond the first 255, a slot per pair of units alike in
// their low 7 bits.
constexpr unsigned kKerningBits = 7;
constexpr std::size_t kKerningSlots = std::size_t{1} << (2 * kKerningBits);
constexpr Advance kUnknownAdvance = std::numeric_limits<Advance>::min();

}  // namespace

// Reads the store forward from a position, a piece at a time.
class LineLayout::Reader {
 public:
  Reader(const TextStore& store, Position position) : store_(store) { Seek(position); }

  char16_t operator[](Position position) {
    if (position < start_ || position >= end_) {
      Seek(position);
    }
    return chunk_[static_cast<std::size_t>(position - start_)];
  }

 private:
  void Seek(Position position) {
    chunk_ = store_.Chunk(position);
    start_ = position;
    end_ = position + static_cast<Position>(chunk_.size());
  }

  const TextStore& store_;
  std::u16string_view chunk_;
  Position start_ = 0;
  Position end_ = 0;
};

LineLayout::LineLayout(const TextStore& store, AdvanceOf advanceOf, Advance width, Advance tabStop,
                       Wrap wrap, OverhangOf overhangOf, KerningOf kerningOf)
    : store_(&store),
      advanceOf_(std::move(advanceOf)),
      overhangOf_(std::move(overhangOf)),
      advances_(0x10000, -1),
      overhangs_(overhangOf_ ? 0x10000 : 0, -1),
      kerningOf_(std::move(kerningOf)),
      letters_(kerningOf_ ? 0x10000 : 0, 0),
      letterPairs_(kerningOf_ ? 0x10000 : 0, kUnknownAdvance),
      kernings_(kerningOf_ ? kKerningSlots : 0),
      width_(width),
      tabStop_(tabStop > 0 ? tabStop : 1),
      wrap_(wrap) {
  Rebuild();
}

LineLayout::~LineLayout() = default;

inline LineLayout::Advance LineLayout::AdvanceOfUnit(char16_t unit) {
  Advance& advance = advances_[unit];
  if (advance < 0) {
    advance = std::max<Advance>(advanceOf_(unit), 0);
  }
  return advance;
}

inline LineLayout::Advance LineLayout::OverhangOfUnit(char16_t unit) {
  if (overhangs_.empty()) {
    return 0;
  }
  Advance& overhang = overhangs_[unit];
  if (overhang < 0) {
    overhang = std::max<Advance>(overhangOf_(unit), 0);
  }
  return overhang;
}

LineLayout::Advance LineLayout::KernedAdvance(char16_t unit, char16_t next) {
  return AdvanceOfUnit(unit) + (Kerns(unit) && Kerns(next) ? kerningOf_(unit, next) : 0);
}

LineLayout::Advance LineLayout::SurrogateAdvance(char16_t unit, char16_t next) {
  // A character beyond the Basic Multilingual Plane is measured whole, its
  // advance on its first unit and none on its second; a first half alone is
  // measured as it stands.
  if (IsLowSurrogate(unit)) {
    return 0;
  }
  if (!IsLowSurrogate(next)) {
    return AdvanceOfUnit(unit);
  }
  const char32_t character = CodePoint(unit, next);
  const auto known = astralAdvances_.find(character);
  if (known != astralAdvances_.end()) {
    return known->second;
  }
  const Advance advance = std::max<Advance>(advanceOf_(character), 0);
  astralAdvances_.emplace(character, advance);
  return advance;
}

inline LineLayout::Advance LineLayout::PairAdvance(char16_t unit, char16_t next) {
  if (IsHighSurrogate(unit) || IsLowSurrogate(unit)) {
    return SurrogateAdvance(unit, next);
  }
  if (kernings_.empty() || next == 0) {
    return AdvanceOfUnit(unit);
  }
  const auto letter = [this](char16_t of) -> unsigned {
    std::uint8_t& number = letters_[of];
    if (number == 0 && letterCount_ < 255) {
      number = static_cast<std::uint8_t>(++letterCount_);
    }
    return number;
  };
  const unsigned first = letter(unit);
  const unsigned second = letter(next);
  if (first != 0 && second != 0) {
    Advance& advance = letterPairs_[first << 8 | second];
    if (advance == kUnknownAdvance) {
      advance = KernedAdvance(unit, next);
    }
    return advance;
  }
  constexpr unsigned kMask = (1u << kKerningBits) - 1;
  const std::uint32_t key = (std::uint32_t{unit} << 16 | next) + 1;
  Kerning& slot = kernings_[(unit & kMask) << kKerningBits | (next & kMask)];
  if (slot.key != key) {
    slot = {key, KernedAdvance(unit, next)};
  }
  return slot.advance;
}

LineLayout::Position LineLayout::UnitsPerLine(Advance advance) const {
  if (advance <= 0) {
    return std::numeric_limits<Position>::max();
  }
  return std::max<Position>(1, width_ / advance);
}

LineLayout::Position LineLayout::ArithmeticLines(Position length, Advance advance) const {
  if (length == 0) {
    return 1;
  }
  const Position perLine = UnitsPerLine(advance);
  return length / perLine + (length % perLine != 0 ? 1 : 0);
}

LineLayout::Advance LineLayout::UniformAdvance(Position from, Position to, Advance advance) {
  if (from >= to) {
    return advance;
  }
  if (advance == kAnyAdvance) {
    advance = AdvanceOfUnit(store_->At(from));
  }
  // A line holds as many such units as fit, so the last one's ink must fit
  // in what they leave, unless even one is wider than the line.
  const Position perLine = UnitsPerLine(advance);
  const bool oneALine = advance > width_ || perLine == std::numeric_limits<Position>::max();
  const Advance room = oneALine ? std::numeric_limits<Advance>::max()
                                : width_ - static_cast<Advance>(perLine) * advance;
  const auto regular = [&](char16_t unit) {
    return ClassOf(unit) == CharClass::kOrdinary && AdvanceOfUnit(unit) == advance &&
           OverhangOfUnit(unit) <= room;
  };
  const bool words = wrap_ != Wrap::kAnywhere;
  char16_t previous = store_->At(from);
  if (!regular(previous)) {
    return kNotUniform;
  }
  // Each pair is checked once: a long paragraph of one advance has few.
  std::array<std::uint32_t, 256> checked{};
  for (Position at = from + 1; at < to;) {
    const std::u16string_view chunk =
        store_->Chunk(at).substr(0, static_cast<std::size_t>(to - at));
    for (const char16_t unit : chunk) {
      const std::uint32_t key = (std::uint32_t{previous} << 16 | unit) + 1;
      std::uint32_t& slot = checked[(key * 2654435761u) >> 24];
      if (slot != key) {
        if (!regular(unit) || PairAdvance(previous, unit) != advance) {
          return kNotUniform;
        }
        // Lines by arithmetic fill to the edge: with word wrapping, only
        // where no two units may break apart.
        if (words && MayBreakBetween(previous, unit)) {
          return kNotUniform;
        }
        slot = key;
      }
      previous = unit;
    }
    at += static_cast<Position>(chunk.size());
  }
  return advance;
}

LineLayout::Position LineLayout::BreakLine(Position start, Position paragraphEnd) {
  return BreakFrom(start, paragraphEnd, wrap_ == Wrap::kAnywhere);
}

LineLayout::Position LineLayout::BreakFrom(Position start, Position paragraphEnd, bool anywhere) {
  Reader text(*store_, start);
  // The unit at `position` and the one after it, 0 past the paragraph.
  Position position = start;
  char16_t unit = position < paragraphEnd ? text[position] : 0;
  char16_t next = position + 1 < paragraphEnd ? text[position + 1] : 0;
  const auto step = [&] {
    ++position;
    unit = next;
    next = position + 1 < paragraphEnd ? text[position + 1] : 0;
  };
  Advance committed = 0;  // what the line holds so far
  Advance spaces = 0;     // white space after it, which may hang past the width
  Position spaceUnits = 0;
  bool holds = false;  // a unit, even white space before a tab
  while (position < paragraphEnd) {
    const CharClass kind = ClassOf(unit);
    if (kind == CharClass::kLineBreak) {
      return position + 1;
    }
    if (kind == CharClass::kSpace) {
      spaces = std::min(spaces + PairAdvance(unit, next), width_);
      ++spaceUnits;
      step();
      continue;
    }
    if (kind == CharClass::kTab) {
      // The white space before a tab joins the line if it fits; a tab that
      // passes the width still ends the line, after it.
      if (holds && committed + spaces > width_) {
        return position;
      }
      committed += spaces;
      holds = holds || spaceUnits > 0;
      spaces = 0;
      spaceUnits = 0;
      const Advance tab = (committed / tabStop_ + 1) * tabStop_ - committed;
      if (holds && committed + tab > width_) {
        return position + 1;
      }
      committed += tab;
      holds = true;
      step();
      continue;
    }
    // With word wrapping, a word runs to white space, a line break or just
    // after a U+200B; else a letter with the marks that join it. The first
    // word of a line that is wider than the line breaks anywhere: before the
    // first of its letters with its marks that does not fit.
    const Position word = position;
    Advance advance = 0;
    Advance hyphen = 0;  // a soft hyphen's, counted only where the line ends after it
    char16_t last = unit;
    Position cluster = position;  // where the letter being read starts
    Position brokenAt = -1;
    BreakOpportunities breaks;
    if (!anywhere) {
      breaks.Start(CharacterAt(unit, next));
    }
    while (true) {
      const CharClass read = ClassOf(unit);
      last = unit;
      if (read == CharClass::kSoftHyphen) {
        hyphen = AdvanceOfUnit(unit);
      } else {
        advance += PairAdvance(unit, next);
      }
      step();
      if (position >= paragraphEnd || read == CharClass::kBreakAfter ||
          read == CharClass::kSoftHyphen) {
        break;
      }
      // Known not to fit before its end: a long word is not read to its end.
      if (!anywhere && committed + spaces + advance > width_) {
        break;
      }
      const CharClass following = ClassOf(unit);
      if (anywhere) {
        if (following != CharClass::kJoin) {
          break;
        }
        continue;
      }
      if (IsWhiteSpace(following) || following == CharClass::kLineBreak) {
        break;
      }
      // Or where the Unicode rules let a line break between two characters.
      if (following != CharClass::kJoin && breaks.Before(CharacterAt(unit, next))) {
        break;
      }
      // Only the first word of a line is ever broken anywhere.
      if (!holds && following != CharClass::kJoin) {
        if (brokenAt < 0 && cluster > word && spaces + advance + OverhangOfUnit(last) > width_) {
          brokenAt = cluster;
        }
        cluster = position;
      }
    }
    if (committed + spaces + advance + hyphen + OverhangOfUnit(last) > width_) {
      if (holds) {
        return word;
      }
      if (!anywhere) {
        if (brokenAt < 0 && cluster > word) {
          brokenAt = cluster;
        }
        if (brokenAt >= 0) {
          return brokenAt;
        }
        // One letter wider than the line: laid as a line of its own.
        return BreakFrom(start, paragraphEnd, true);
      }
    }
    committed += spaces + advance;
    spaces = 0;
    spaceUnits = 0;
    holds = true;
  }
  return paragraphEnd;
}

LineLayout::Paragraph LineLayout::Lay(Position paragraphStart, Position paragraphEnd) {
  Paragraph paragraph;
  paragraph.length = paragraphEnd - paragraphStart;
  const Advance advance = UniformAdvance(paragraphStart, paragraphEnd, kAnyAdvance);
  if (advance != kNotUniform) {
    paragraph.advance = std::max<Advance>(advance, 0);
    paragraph.lines = ArithmeticLines(paragraph.length, paragraph.advance);
    return paragraph;
  }
  Position line = paragraphStart;
  while (true) {
    const Position next = BreakLine(line, paragraphEnd);
    if (next >= paragraphEnd) {
      // A line break that ends the paragraph leaves an empty line after it.
      if (line < paragraphEnd && store_->At(paragraphEnd - 1) == u'\u2028') {
        paragraph.starts.push_back(static_cast<std::uint32_t>(paragraph.length));
      }
      break;
    }
    paragraph.starts.push_back(static_cast<std::uint32_t>(next - paragraphStart));
    line = next;
  }
  paragraph.starts.shrink_to_fit();
  paragraph.lines = static_cast<Position>(paragraph.starts.size()) + 1;
  return paragraph;
}

void LineLayout::Rebuild() {
  unsettled_ = {};
  std::vector<Paragraph> paragraphs;
  const Position count = store_->ParagraphCount();
  paragraphs.reserve(static_cast<std::size_t>(count));
  for (Position paragraph = 0; paragraph < count; ++paragraph) {
    paragraphs.push_back(Lay(store_->ParagraphStart(paragraph), store_->ParagraphEnd(paragraph)));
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
  const Position firstPerLine = UnitsPerLine(oldFirst.advance);
  const Position lastPerLine = UnitsPerLine(oldLast.advance);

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

    // Arithmetic when the units kept on either side and those added are all
    // ordinary units of one advance.
    const bool head = first && edit.position > start;
    const bool tail = last && editEnd < end;
    Advance advance = kAnyAdvance;
    if (head) {
      advance = oldFirst.Arithmetic() ? oldFirst.advance : kNotUniform;
    }
    if (tail && advance != kNotUniform) {
      const bool same =
          oldLast.Arithmetic() && (advance == kAnyAdvance || advance == oldLast.advance);
      advance = same ? oldLast.advance : kNotUniform;
    }
    if (advance != kNotUniform) {
      // With the units on either side, for the kerning of the pairs across.
      const Position from = first ? std::max(edit.position - 1, start) : start;
      const Position to = last ? std::min(editEnd + 1, end) : end;
      advance = UniformAdvance(from, to, advance);
    }
    if (advance != kNotUniform) {
      if (touchesUnsettled && alone) {
        unsettled_ = {};
      }
      paragraph.advance = advance == kAnyAdvance ? 0 : advance;
      paragraph.lines = ArithmeticLines(paragraph.length, paragraph.advance);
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
      const Position word = WordStart(firstStart, edit.position);
      if (word >= 0) {
        edited = std::min(edited, oldFirst.LineOf(word - firstStart, firstPerLine));
      }
      kept = std::max<Position>(edited - 1, 0);
      line = firstStart + oldFirst.StartOf(kept, firstPerLine);
    }
    std::vector<std::uint32_t> fresh;  // the starts of the lines broken again
    Position resumed = 0;  // the old last paragraph's line whose start the last fresh one is
    const bool inPlace = alone && !oldFirst.Arithmetic();
    // Cut short only where the unsettled lines stay in one paragraph.
    const bool mayCut = inPlace && (Settled() || touchesUnsettled);
    bool cut = false;  // after kLinesAtOnce lines, unsettled
    while (true) {
      const Position next = BreakLine(line, end);
      if (next >= end) {
        if (line < end && store_->At(end - 1) == u'\u2028') {
          fresh.push_back(static_cast<std::uint32_t>(paragraph.length));
        }
        break;
      }
      fresh.push_back(static_cast<std::uint32_t>(next - start));
      line = next;
      if (!last || next < editEnd) {
        continue;
      }
      const Position oldOffset = next - delta - oldLastStart;
      const Position oldLine = oldLast.LineOf(oldOffset, lastPerLine);
      if (oldLine > 0 && oldLast.StartOf(oldLine, lastPerLine) == oldOffset) {
        resumed = oldLine;
        break;
      }
      if (mayCut && static_cast<Position>(fresh.size()) >= linesAtOnce_) {
        cut = true;
        break;
      }
    }
    // The old last paragraph's lines after `resumed`, moved by the edit.
    const Position shift = oldLastStart + delta - start;
    auto& starts = paragraph.starts;
    if (inPlace) {
      // One paragraph before and after: its starts change in place. Cut
      // short, the old lines that start after the last new one stay.
      starts = std::move(lines_.At(firstParagraph).starts);
      const auto from = starts.begin() + static_cast<std::ptrdiff_t>(kept);
      auto to = resumed > 0 ? starts.begin() + static_cast<std::ptrdiff_t>(resumed) : starts.end();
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
        std::vector<std::uint32_t> cuts;
        if (touchesUnsettled) {
          cuts.swap(unsettled_.cuts);
        }
        const auto firstGone = std::lower_bound(cuts.begin(), cuts.end(), brokenFrom);
        const auto firstKept = std::lower_bound(firstGone, cuts.end(), keptFrom);
        for (auto c = firstKept; c != cuts.end(); ++c) {
          *c += moved;
        }
        const auto at = cuts.erase(firstGone, firstKept);
        if (cut) {
          cuts.insert(at, fresh.back());
        }
        unsettled_ = {cuts.empty() ? -1 : firstParagraph, std::move(cuts)};
      }
      const auto after = static_cast<std::size_t>(kept) + fresh.size();
      starts.erase(from, to);
      starts.insert(starts.begin() + static_cast<std::ptrdiff_t>(kept), fresh.begin(), fresh.end());
      for (std::size_t i = after; i < starts.size(); ++i) {
        starts[i] += moved;
      }
    } else {
      const Position later = resumed > 0 ? oldLast.lines - 1 - resumed : 0;
      starts.reserve(static_cast<std::size_t>(kept + later) + fresh.size());
      for (Position i = 1; i <= kept; ++i) {
        starts.push_back(static_cast<std::uint32_t>(oldFirst.StartOf(i, firstPerLine)));
      }
      starts.insert(starts.end(), fresh.begin(), fresh.end());
      for (Position i = resumed + 1; resumed > 0 && i < oldLast.lines; ++i) {
        starts.push_back(static_cast<std::uint32_t>(oldLast.StartOf(i, lastPerLine) + shift));
      }
    }
    paragraph.lines = static_cast<Position>(starts.size()) + 1;
    start = end + 1;
  }
  if (touchesUnsettled && !alone) {
    // Joined or split, what an unsettled paragraph leaves is broken again whole.
    if (unsettled_.paragraph == firstParagraph) {
      made.front() = Lay(firstStart, store_->ParagraphEnd(firstParagraph));
    }
    if (unsettled_.paragraph == firstParagraph + edit.removedSeparators) {
      made.back() = Lay(store_->ParagraphStart(lastParagraph), store_->ParagraphEnd(lastParagraph));
    }
    unsettled_ = {};
  }
  lines_.Replace(firstParagraph, edit.removedSeparators + 1, std::move(made));
}

LineLayout::Position LineLayout::WordStart(Position paragraphStart, Position position) {
  if (wrap_ == Wrap::kAnywhere) {
    return -1;
  }
  // Bounded, for a word of zero-width units too.
  constexpr Position kFarthest = 4096;
  Advance advance = 0;
  char16_t next = store_->At(position);
  for (Position at = position; at > paragraphStart; --at) {
    const char16_t unit = store_->At(at - 1);
    if (BreaksAfter(ClassOf(unit))) {
      return at;
    }
    advance += PairAdvance(unit, next);
    if (advance > width_ || position - at >= kFarthest) {
      return -1;
    }
    next = unit;
  }
  return paragraphStart;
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
  Position line = start + cut;
  std::size_t old = verified;  // the first old start not passed yet
  std::vector<std::uint32_t> fresh;
  bool met = false;
  Position broken = 0;
  while (broken < lines) {
    ++broken;
    const Position next = BreakLine(line, end);
    if (next >= end) {
      old = starts.size();
      if (line < end && store_->At(end - 1) == u'\u2028') {
        fresh.push_back(static_cast<std::uint32_t>(paragraph.length));
      }
      met = true;
      break;
    }
    while (old < starts.size() && starts[old] < next - start) {
      ++old;
    }
    if (old < starts.size() && starts[old] == next - start) {
      met = true;
      break;
    }
    fresh.push_back(static_cast<std::uint32_t>(next - start));
    line = next;
  }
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
  return broken;
}

LineLayout::Position LineLayout::LineCount() const { return lines_.LineCount(); }

LineLayout::Position LineLayout::FirstLineOf(Position paragraph) const {
  return lines_.FirstLineOf(paragraph);
}

LineLayout::Line LineLayout::LineAt(Position line) const {
  const auto [number, rest] = lines_.Find(line);
  const Paragraph& paragraph = lines_.At(number);
  const Position start = store_->ParagraphStart(number);
  const Position perLine = UnitsPerLine(paragraph.advance);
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
  return FirstLineOf(number) + paragraph.LineOf(offset, UnitsPerLine(paragraph.advance));
}

}  // namespace dorvexa
