#include "textview/line_layout.h"

#include <algorithm>
#include <array>
#include <limits>

namespace dorvexa {

namespace {

using Position = LineLayout::Position;
using Advance = LineLayout::Advance;

// What a code unit does to line breaking.
enum class Kind : std::uint8_t {
  kOrdinary,
  kSpace,       // breakable white space: a break may follow, and it hangs
  kTab,         // white space that advances to the next tab stop
  kLineBreak,   // U+2028: the line ends after it
  kBreakAfter,  // U+200B: a break may follow, though it is not white space
  kJoin,        // a low surrogate or a combining mark: never broken from the unit before
};

const std::array<Kind, 0x10000>& Kinds() {
  static const std::array<Kind, 0x10000> kinds = [] {
    std::array<Kind, 0x10000> table{};
    // White space as Qt breaks at it; U+00A0, U+2007 and U+202F do not break.
    for (const char16_t unit : {u'\n', u'\v', u'\f', u'\r', u' ', u'\u0085', u'\u1680', u'\u2008',
                                u'\u2009', u'\u200A', u'\u205F', u'\u3000'}) {
      table[unit] = Kind::kSpace;
    }
    for (char16_t unit = u'\u2000'; unit <= u'\u2006'; ++unit) table[unit] = Kind::kSpace;
    table[u'\t'] = Kind::kTab;
    table[u'\u2028'] = Kind::kLineBreak;
    table[u'\u200B'] = Kind::kBreakAfter;
    for (char32_t unit = 0xDC00; unit <= 0xDFFF; ++unit) table[unit] = Kind::kJoin;
    for (char16_t unit = u'\u0300'; unit <= u'\u036F'; ++unit) table[unit] = Kind::kJoin;
    return table;
  }();
  return kinds;
}

Kind KindOf(char16_t unit) { return Kinds()[unit]; }

bool IsWhiteSpace(Kind kind) { return kind == Kind::kSpace || kind == Kind::kTab; }

// Results of UniformAdvance besides an advance.
constexpr Advance kNotUniform = -1;
constexpr Advance kAnyAdvance = -2;

// Paragraphs per block: a block is moved whole when its paragraphs change.
constexpr std::size_t kMaxBlock = 512;
constexpr std::size_t kMinBlock = kMaxBlock / 4;

}  // namespace

// Reads the store forward from a position, a piece at a time.
class LineLayout::Reader {
 public:
  Reader(const TextStore& store, Position position) : store_(store) { Seek(position); }

  char16_t operator[](Position position) {
    if (position < start_ || position >= end_) Seek(position);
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
                       Wrap wrap)
    : store_(store),
      advanceOf_(std::move(advanceOf)),
      advances_(0x10000, -1),
      width_(width),
      tabStop_(tabStop > 0 ? tabStop : 1),
      wrap_(wrap) {
  Rebuild();
}

LineLayout::~LineLayout() = default;

LineLayout::Advance LineLayout::AdvanceOfUnit(char16_t unit) {
  Advance& advance = advances_[unit];
  if (advance < 0) advance = std::max<Advance>(advanceOf_(unit), 0);
  return advance;
}

LineLayout::Position LineLayout::UnitsPerLine(Advance advance) const {
  if (advance <= 0) return std::numeric_limits<Position>::max();
  return std::max<Position>(1, width_ / advance);
}

LineLayout::Position LineLayout::ArithmeticLines(Position length, Advance advance) const {
  if (length == 0) return 1;
  const Position perLine = UnitsPerLine(advance);
  return length / perLine + (length % perLine != 0 ? 1 : 0);
}

LineLayout::Advance LineLayout::UniformAdvance(Position from, Position to, Advance advance) {
  while (from < to) {
    const std::u16string_view chunk =
        store_.Chunk(from).substr(0, static_cast<std::size_t>(to - from));
    for (const char16_t unit : chunk) {
      if (KindOf(unit) != Kind::kOrdinary) return kNotUniform;
      const Advance unitAdvance = AdvanceOfUnit(unit);
      if (advance == kAnyAdvance) advance = unitAdvance;
      if (unitAdvance != advance) return kNotUniform;
    }
    from += static_cast<Position>(chunk.size());
  }
  return advance;
}

LineLayout::Position LineLayout::BreakAnywhere(Position start, Position paragraphEnd) {
  Reader text(store_, start);
  Advance committed = 0;  // what the line shows so far
  Advance spaces = 0;     // white space after it, which may hang past the width
  bool shows = false;
  Position position = start;
  while (position < paragraphEnd) {
    const char16_t unit = text[position];
    const Kind kind = KindOf(unit);
    if (kind == Kind::kLineBreak) return position + 1;
    if (IsWhiteSpace(kind)) {
      const Advance x = committed + spaces;
      spaces += kind == Kind::kTab ? (x / tabStop_ + 1) * tabStop_ - x : AdvanceOfUnit(unit);
      spaces = std::min(spaces, width_);
      ++position;
      continue;
    }
    Advance cluster = AdvanceOfUnit(unit);
    Position end = position + 1;
    while (end < paragraphEnd && KindOf(text[end]) == Kind::kJoin) {
      cluster += AdvanceOfUnit(text[end]);
      ++end;
    }
    if (shows && committed + spaces + cluster > width_) return position;
    committed += spaces + cluster;
    spaces = 0;
    shows = true;
    position = end;
  }
  return paragraphEnd;
}

LineLayout::Position LineLayout::BreakLine(Position start, Position paragraphEnd) {
  if (wrap_ == Wrap::kAnywhere) return BreakAnywhere(start, paragraphEnd);
  Reader text(store_, start);
  Advance committed = 0;  // the words on the line and the white space between them
  Advance spaces = 0;     // white space after them, which may hang past the width
  bool shows = false;
  Position position = start;
  while (position < paragraphEnd) {
    const char16_t unit = text[position];
    const Kind kind = KindOf(unit);
    if (kind == Kind::kLineBreak) return position + 1;
    if (IsWhiteSpace(kind)) {
      const Advance x = committed + spaces;
      spaces += kind == Kind::kTab ? (x / tabStop_ + 1) * tabStop_ - x : AdvanceOfUnit(unit);
      spaces = std::min(spaces, width_);
      ++position;
      continue;
    }
    // A word runs to white space, a line break or just after a U+200B. One
    // that does not fit goes to the next line; the first on a line that is
    // wider than the line is broken anywhere.
    Advance word = 0;
    Position end = position;
    while (end < paragraphEnd) {
      const char16_t next = text[end];
      const Kind nextKind = KindOf(next);
      if (IsWhiteSpace(nextKind) || nextKind == Kind::kLineBreak) break;
      word += AdvanceOfUnit(next);
      ++end;
      if (committed + spaces + word > width_) {
        if (shows) return position;
        return BreakAnywhere(start, paragraphEnd);
      }
      if (nextKind == Kind::kBreakAfter) break;
    }
    committed += spaces + word;
    spaces = 0;
    shows = true;
    position = end;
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
      if (line < paragraphEnd && store_.At(paragraphEnd - 1) == u'\u2028') {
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
  std::vector<Paragraph> paragraphs;
  const Position count = store_.ParagraphCount();
  paragraphs.reserve(static_cast<std::size_t>(count));
  for (Position paragraph = 0; paragraph < count; ++paragraph) {
    paragraphs.push_back(Lay(store_.ParagraphStart(paragraph), store_.ParagraphEnd(paragraph)));
  }
  blocks_.clear();
  blockParagraphs_.assign(1, 0);
  blockLines_.assign(1, 0);
  const std::size_t blockCount = (paragraphs.size() + kMaxBlock - 1) / kMaxBlock;
  blocks_.resize(blockCount);
  std::size_t next = 0;
  for (std::size_t b = 0; b < blockCount; ++b) {
    const std::size_t size =
        paragraphs.size() / blockCount + (b < paragraphs.size() % blockCount ? 1 : 0);
    auto from = paragraphs.begin() + static_cast<std::ptrdiff_t>(next);
    blocks_[b].paragraphs.assign(std::make_move_iterator(from),
                                 std::make_move_iterator(from + static_cast<std::ptrdiff_t>(size)));
    next += size;
  }
  RecountFrom(0);
}

namespace {

// The lines of a paragraph as it was laid out.
Position StartOf(const auto& paragraph, Position line, Position perLine) {
  if (line == 0) return 0;
  if (paragraph.Arithmetic()) return line * perLine;
  return paragraph.starts[static_cast<std::size_t>(line - 1)];
}

Position LineIndexOf(const auto& paragraph, Position offset, Position perLine) {
  if (paragraph.Arithmetic()) return std::min(offset / perLine, paragraph.lines - 1);
  return std::upper_bound(paragraph.starts.begin(), paragraph.starts.end(), offset) -
         paragraph.starts.begin();
}

}  // namespace

void LineLayout::Apply(const TextStore::Edit& edit) {
  if (edit.removed == 0 && edit.added == 0) return;
  const Position delta = edit.added - edit.removed;
  const Position editEnd = edit.position + edit.added;  // in the text as it is now
  const Position firstParagraph = edit.paragraph;
  const Position lastParagraph = firstParagraph + edit.addedSeparators;
  const Paragraph& oldFirst = ParagraphAt(firstParagraph);
  const Paragraph& oldLast = ParagraphAt(firstParagraph + edit.removedSeparators);
  const Position firstStart = store_.ParagraphStart(firstParagraph);
  // Where the last paragraph the edit touched began, in the text as it was.
  const Position oldLastStart = store_.ParagraphEnd(lastParagraph) - delta - oldLast.length;
  const Position firstPerLine = UnitsPerLine(oldFirst.advance);
  const Position lastPerLine = UnitsPerLine(oldLast.advance);

  std::vector<Paragraph> made(static_cast<std::size_t>(edit.addedSeparators + 1));
  Position start = firstStart;
  for (Position k = firstParagraph; k <= lastParagraph; ++k) {
    const bool first = k == firstParagraph;
    const bool last = k == lastParagraph;
    const Position end = store_.ParagraphEnd(k);
    Paragraph& paragraph = made[static_cast<std::size_t>(k - firstParagraph)];
    paragraph.length = end - start;

    // Arithmetic when the units kept on either side and those added are all
    // ordinary units of one advance.
    const bool head = first && edit.position > start;
    const bool tail = last && editEnd < end;
    Advance advance = kAnyAdvance;
    if (head) advance = oldFirst.Arithmetic() ? oldFirst.advance : kNotUniform;
    if (tail && advance != kNotUniform) {
      const bool same =
          oldLast.Arithmetic() && (advance == kAnyAdvance || advance == oldLast.advance);
      advance = same ? oldLast.advance : kNotUniform;
    }
    if (advance != kNotUniform) {
      advance = UniformAdvance(first ? edit.position : start, last ? editEnd : end, advance);
    }
    if (advance != kNotUniform) {
      paragraph.advance = advance == kAnyAdvance ? 0 : advance;
      paragraph.lines = ArithmeticLines(paragraph.length, paragraph.advance);
      start = end + 1;
      continue;
    }

    // Otherwise the lines before the edited one stay, and those after it
    // from where a new break meets an old one.
    Position line = start;
    if (head) {
      const Position edited = LineIndexOf(oldFirst, edit.position - firstStart, firstPerLine);
      const Position kept = std::max<Position>(edited - 1, 0);
      paragraph.starts.reserve(static_cast<std::size_t>(kept));
      for (Position i = 1; i <= kept; ++i) {
        paragraph.starts.push_back(static_cast<std::uint32_t>(StartOf(oldFirst, i, firstPerLine)));
      }
      line = firstStart + StartOf(oldFirst, kept, firstPerLine);
    }
    while (true) {
      const Position next = BreakLine(line, end);
      if (next >= end) {
        if (line < end && store_.At(end - 1) == u'\u2028') {
          paragraph.starts.push_back(static_cast<std::uint32_t>(paragraph.length));
        }
        break;
      }
      paragraph.starts.push_back(static_cast<std::uint32_t>(next - start));
      line = next;
      if (!last || next < editEnd) continue;
      const Position oldOffset = next - delta - oldLastStart;
      const Position oldLine = LineIndexOf(oldLast, oldOffset, lastPerLine);
      if (oldLine == 0 || StartOf(oldLast, oldLine, lastPerLine) != oldOffset) continue;
      const Position shift = oldLastStart + delta - start;
      for (Position i = oldLine + 1; i < oldLast.lines; ++i) {
        paragraph.starts.push_back(
            static_cast<std::uint32_t>(StartOf(oldLast, i, lastPerLine) + shift));
      }
      break;
    }
    paragraph.lines = static_cast<Position>(paragraph.starts.size()) + 1;
    start = end + 1;
  }
  ReplaceParagraphs(firstParagraph, edit.removedSeparators + 1, std::move(made));
}

std::pair<std::size_t, std::size_t> LineLayout::Locate(Position paragraph) const {
  const auto after = std::upper_bound(blockParagraphs_.begin(), blockParagraphs_.end(), paragraph);
  const auto block =
      std::min(static_cast<std::size_t>(after - blockParagraphs_.begin()) - 1, blocks_.size() - 1);
  return {block, static_cast<std::size_t>(paragraph - blockParagraphs_[block])};
}

const LineLayout::Paragraph& LineLayout::ParagraphAt(Position paragraph) const {
  const auto [block, index] = Locate(paragraph);
  return blocks_[block].paragraphs[index];
}

void LineLayout::ReplaceParagraphs(Position first, Position count, std::vector<Paragraph> made) {
  auto [firstBlock, firstIndex] = Locate(first);
  auto lastBlock = Locate(first + count - 1).first;
  if (firstBlock == lastBlock && made.size() == static_cast<std::size_t>(count)) {
    // As many paragraphs as before: in place.
    std::move(made.begin(), made.end(),
              blocks_[firstBlock].paragraphs.begin() + static_cast<std::ptrdiff_t>(firstIndex));
    RecountFrom(firstBlock);
    return;
  }
  // The touched blocks' paragraphs, with a neighbour's if they are few, cut
  // into blocks again.
  const Position kept = blockParagraphs_[lastBlock + 1] - blockParagraphs_[firstBlock] - count;
  if (kept + static_cast<Position>(made.size()) < static_cast<Position>(kMinBlock)) {
    if (lastBlock + 1 < blocks_.size()) {
      ++lastBlock;
    } else if (firstBlock > 0) {
      --firstBlock;
    }
  }
  std::vector<Paragraph> all;
  Position number = blockParagraphs_[firstBlock];
  for (std::size_t b = firstBlock; b <= lastBlock; ++b) {
    for (Paragraph& paragraph : blocks_[b].paragraphs) {
      if (number == first) {
        for (Paragraph& replacement : made) all.push_back(std::move(replacement));
      }
      if (number < first || number >= first + count) all.push_back(std::move(paragraph));
      ++number;
    }
  }
  const std::size_t blockCount = (all.size() + kMaxBlock - 1) / kMaxBlock;
  std::vector<Block> cut(blockCount);
  std::size_t next = 0;
  for (std::size_t b = 0; b < blockCount; ++b) {
    const std::size_t size = all.size() / blockCount + (b < all.size() % blockCount ? 1 : 0);
    const auto from = all.begin() + static_cast<std::ptrdiff_t>(next);
    cut[b].paragraphs.assign(std::make_move_iterator(from),
                             std::make_move_iterator(from + static_cast<std::ptrdiff_t>(size)));
    next += size;
  }
  const auto at = blocks_.erase(blocks_.begin() + static_cast<std::ptrdiff_t>(firstBlock),
                                blocks_.begin() + static_cast<std::ptrdiff_t>(lastBlock) + 1);
  blocks_.insert(at, std::make_move_iterator(cut.begin()), std::make_move_iterator(cut.end()));
  RecountFrom(firstBlock);
}

void LineLayout::RecountFrom(std::size_t block) {
  blockParagraphs_.resize(blocks_.size() + 1);
  blockLines_.resize(blocks_.size() + 1);
  for (std::size_t b = block; b < blocks_.size(); ++b) {
    Position lines = 0;
    for (const Paragraph& paragraph : blocks_[b].paragraphs) lines += paragraph.lines;
    blocks_[b].lines = lines;
    blockParagraphs_[b + 1] =
        blockParagraphs_[b] + static_cast<Position>(blocks_[b].paragraphs.size());
    blockLines_[b + 1] = blockLines_[b] + lines;
  }
}

LineLayout::Position LineLayout::LineCount() const { return blockLines_.back(); }

LineLayout::Position LineLayout::FirstLineOf(Position paragraph) const {
  paragraph = std::clamp<Position>(paragraph, 0, blockParagraphs_.back() - 1);
  const auto [block, index] = Locate(paragraph);
  Position line = blockLines_[block];
  const auto& paragraphs = blocks_[block].paragraphs;
  for (std::size_t i = 0; i < index; ++i) line += paragraphs[i].lines;
  return line;
}

LineLayout::Line LineLayout::LineAt(Position line) const {
  line = std::clamp<Position>(line, 0, LineCount() - 1);
  const auto after = std::upper_bound(blockLines_.begin(), blockLines_.end(), line);
  const auto block = static_cast<std::size_t>(after - blockLines_.begin()) - 1;
  Position rest = line - blockLines_[block];
  const auto& paragraphs = blocks_[block].paragraphs;
  std::size_t index = 0;
  while (rest >= paragraphs[index].lines) rest -= paragraphs[index++].lines;
  const Paragraph& paragraph = paragraphs[index];
  const Position number = blockParagraphs_[block] + static_cast<Position>(index);
  const Position start = store_.ParagraphStart(number);
  const Position perLine = UnitsPerLine(paragraph.advance);
  Line result;
  result.paragraph = number;
  result.start = start + StartOf(paragraph, rest, perLine);
  result.end = rest + 1 < paragraph.lines ? start + StartOf(paragraph, rest + 1, perLine)
                                          : start + paragraph.length;
  return result;
}

LineLayout::Position LineLayout::LineOf(Position position) const {
  const Position number = store_.ParagraphOf(position);
  const Paragraph& paragraph = ParagraphAt(number);
  const Position offset =
      std::clamp<Position>(position - store_.ParagraphStart(number), 0, paragraph.length);
  return FirstLineOf(number) + LineIndexOf(paragraph, offset, UnitsPerLine(paragraph.advance));
}

}  // namespace dorvexa
