#include "textview/line_breaker.h"

#include <algorithm>
#include <array>
#include <limits>
#include <utility>

#include "textview/char_classes.h"

namespace textview {

// Reads the store forward from a position, a piece at a time.
class LineBreaker::Reader {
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

namespace {

// Ordinary units whose line-break class is AL: letters of most scripts' prose.
const std::array<bool, 0x10000> kPlainLetters = [] {
  std::array<bool, 0x10000> letters{};
  for (std::size_t unit = 0; unit < letters.size(); ++unit) {
    letters[unit] = kCharClasses[unit] == CharClass::kOrdinary &&
                    kBmpLineBreakClasses[unit] == LineBreakClass::kAL;
  }
  return letters;
}();

bool IsPlainLetter(char16_t unit) { return kPlainLetters[unit]; }

}  // namespace

LineBreaker::LineBreaker(const TextStore& store, FaceAdvances advances, Advance width,
                         Advance tabStop, Wrap wrap)
    : store_(&store),
      advances_(std::move(advances)),
      width_(width),
      tabStop_(tabStop > 0 ? tabStop : 1),
      wrap_(wrap) {}

LineBreaker LineBreaker::Frozen() const {
  return LineBreaker(*store_, advances_.Frozen(), width_, tabStop_, wrap_);
}

LineBreaker::Position LineBreaker::UnitsPerLine(Advance advance) const {
  if (advance <= 0) {
    return std::numeric_limits<Position>::max();
  }
  return std::max<Position>(1, width_ / advance);
}

LineBreaker::Position LineBreaker::ArithmeticLines(Position length, Advance advance) const {
  if (length == 0) {
    return 1;
  }
  const Position perLine = UnitsPerLine(advance);
  return length / perLine + (length % perLine != 0 ? 1 : 0);
}

LineBreaker::Advance LineBreaker::UniformAdvance(Position from, Position to, Advance advance) {
  if (from >= to) {
    return advance;
  }
  if (advance == kAnyAdvance) {
    advance = advances_.OfUnit(store_->At(from));
  }
  // A line holds as many such units as fit, so the last one's ink must fit
  // in what they leave, unless even one is wider than the line.
  const Position perLine = UnitsPerLine(advance);
  const bool oneALine = advance > width_ || perLine == std::numeric_limits<Position>::max();
  const Advance room = oneALine ? std::numeric_limits<Advance>::max()
                                : width_ - static_cast<Advance>(perLine) * advance;
  const auto regular = [&](char16_t unit) {
    return ClassOf(unit) == CharClass::kOrdinary && advances_.OfUnit(unit) == advance &&
           advances_.InkPast(unit) <= room;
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
        if (!regular(unit) || advances_.OfPair(previous, unit) != advance) {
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

LineBreaker::Position LineBreaker::BreakLine(Position start, Position paragraphEnd) {
  return BreakFrom<true>(start, paragraphEnd, wrap_ == Wrap::kAnywhere);
}

LineBreaker::Position LineBreaker::BreakLinePlain(Position start, Position paragraphEnd) {
  return BreakFrom<false>(start, paragraphEnd, wrap_ == Wrap::kAnywhere);
}

template <bool kLetterRuns>
LineBreaker::Position LineBreaker::BreakFrom(Position start, Position paragraphEnd, bool anywhere) {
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
      spaces = std::min(spaces + advances_.OfPair(unit, next), width_);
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
        hyphen = advances_.OfUnit(unit);
      } else {
        advance += advances_.OfPair(unit, next);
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
      // Between two letters of the class most prose is (AL), fed one after
      // the other, the rules never break, and the second leaves the rules'
      // state as the first left it, but for the class before the last,
      // which they read only after a hyphen: the letter need not be fed.
      const bool inLetters = kLetterRuns && IsPlainLetter(last) && IsPlainLetter(unit);
      if (!inLetters) {
        if (IsWhiteSpace(following) || following == CharClass::kLineBreak) {
          break;
        }
        // Or where the Unicode rules let a line break between two characters.
        if (following != CharClass::kJoin && breaks.Before(CharacterAt(unit, next))) {
          break;
        }
      }
      // Only the first word of a line is ever broken anywhere.
      if (!holds && following != CharClass::kJoin) {
        if (brokenAt < 0 && cluster > word && spaces + advance + advances_.InkPast(last) > width_) {
          brokenAt = cluster;
        }
        cluster = position;
      }
    }
    if (committed + spaces + advance + hyphen + advances_.InkPast(last) > width_) {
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
        return BreakFrom<kLetterRuns>(start, paragraphEnd, true);
      }
    }
    committed += spaces + advance;
    spaces = 0;
    spaceUnits = 0;
    holds = true;
  }
  return paragraphEnd;
}

LineBreaker::Paragraph LineBreaker::Lay(Position paragraphStart, Position paragraphEnd) {
  starts_.clear();
  Paragraph paragraph = LayOnto(paragraphStart, paragraphEnd, starts_);
  paragraph.starts.assign(starts_.begin(), starts_.end());
  // A huge paragraph's are not kept twice.
  constexpr std::size_t kKept = 4096;
  if (starts_.capacity() > kKept) {
    starts_ = {};
  }
  return paragraph;
}

LineBreaker::Paragraph LineBreaker::LayOnto(Position paragraphStart, Position paragraphEnd,
                                            std::vector<std::uint32_t>& starts) {
  Paragraph paragraph;
  paragraph.length = paragraphEnd - paragraphStart;
  const Advance advance = UniformAdvance(paragraphStart, paragraphEnd, kAnyAdvance);
  if (advance != kNotUniform) {
    paragraph.advance = std::max<Advance>(advance, 0);
    paragraph.lines = ArithmeticLines(paragraph.length, paragraph.advance);
    return paragraph;
  }
  const auto never = [](auto...) { return false; };
  const std::size_t before = starts.size();
  BreakOn(paragraphStart, paragraphEnd, paragraphStart, starts, never, never);
  paragraph.lines = static_cast<Position>(starts.size() - before) + 1;
  return paragraph;
}

LineBreaker::Position LineBreaker::WordStart(Position paragraphStart, Position position) {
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
    // A first half just before the edit may pair with what it added into a
    // character that the Unicode rules may break before: the part of the
    // word before that character is what may move up.
    const bool pairedByEdit = at == position && IsHighSurrogate(unit) && IsLowSurrogate(next);
    advance += pairedByEdit ? 0 : advances_.OfPair(unit, next);
    if (advance > width_ || position - at >= kFarthest) {
      return -1;
    }
    next = unit;
  }
  return paragraphStart;
}

}  // namespace textview
