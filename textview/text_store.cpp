/*
 * Keeps a text in pieces of at most 32768 units and answers positions and paragraphs by finding a
 * piece first and an offset within it second. An edit is clipped to the text and tried inside one
 * piece; when it crosses a boundary or would leave a piece too long or too short, the touched
 * pieces are joined and cut again. Each piece carries the offsets of its own separators, and the
 * sequence sums units and separators over the pieces, so a piece changed in place has to be
 * recounted before the next lookup.
 */
#include "textview/text_store.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace textview {

namespace {

using Position = TextStore::Position;

// 64 KB a piece: an edit inside one moves at most that much, and 200 M units
// make about six thousand pieces, whose running sizes are cheap to keep.
constexpr Position kMaxPiece = Position{1} << 15;
// A piece left shorter than this is cut again together with a neighbour.
constexpr Position kMinPiece = kMaxPiece / 4;

// The index of the first separator in units [from, size), or size. Four
// units at a time, as one 64-bit word: the text is scanned whenever a long
// one is set, and most of it has no separator.
std::size_t NextSeparator(const char16_t* units, std::size_t from, std::size_t size) {
  constexpr std::uint64_t kOnes = 0x0001'0001'0001'0001;
  constexpr std::uint64_t kHighs = 0x8000'8000'8000'8000;
  // The product repeats the separator in all four halfwords: 0x2029'2029'2029'2029.
  constexpr std::uint64_t kSeparators = kOnes * TextStore::kParagraphSeparator;
  std::size_t i = from;
  // A unit equal to the separator leaves a zero halfword in the difference.
  const auto hasSeparator = [&](std::size_t at) {
    std::uint64_t word;
    // Copied rather than read through a cast pointer, as the units need not be aligned for a
    // 64-bit word.
    std::memcpy(&word, units + at, sizeof word);
    const std::uint64_t difference = word ^ kSeparators;
    // Taking one from a zero halfword sets its high bit, and ~difference drops halfwords that had
    // it set already. A borrow can mark the halfword above a zero one as well, but only when there
    // is a real zero, so the yes or no holds although the marked place may not.
    return ((difference - kOnes) & ~difference & kHighs) != 0;
  };
  for (; i + 8 <= size; i += 8) {
    if (hasSeparator(i) || hasSeparator(i + 4)) {
      break;
    }
  }
  // Finds the exact unit in the block that stopped the loop above, or goes through the last units,
  // fewer than eight, that fill no block.
  for (; i < size; ++i) {
    if (units[i] == TextStore::kParagraphSeparator) {
      return i;
    }
  }
  return size;
}

// Appends the offsets of the separators among `units`, counted from `base`.
void FindSeparators(std::u16string_view units, Position base, std::vector<std::uint16_t>& out) {
  for (std::size_t i = NextSeparator(units.data(), 0, units.size()); i < units.size();
       i = NextSeparator(units.data(), i + 1, units.size())) {
    // The cast loses nothing while the units belong to one piece, whose offsets stay below 32768.
    out.push_back(static_cast<std::uint16_t>(base + static_cast<Position>(i)));
  }
}

Position SizeOf(std::u16string_view units) { return static_cast<Position>(units.size()); }

}  // namespace

TextStore::TextStore() = default;

TextStore::Position TextStore::Size() const { return pieces_.Total(kUnits); }

std::size_t TextStore::PieceOf(Position position) const {
  return pieces_.ChunkOf(kUnits, position);
}

char16_t TextStore::At(Position position) const {
  if (position < 0 || position >= Size()) {
    return u'\0';
  }
  const std::size_t piece = PieceOf(position);
  return pieces_[piece].units[static_cast<std::size_t>(position - pieces_.Before(kUnits, piece))];
}

std::u16string_view TextStore::Chunk(Position position) const {
  if (position < 0 || position >= Size()) {
    return {};
  }
  const std::size_t piece = PieceOf(position);
  return std::u16string_view(pieces_[piece].units)
      .substr(static_cast<std::size_t>(position - pieces_.Before(kUnits, piece)));
}

std::u16string TextStore::Text(Position position, Position count) const {
  // The end is taken from the unclipped position, so a start before the text shortens the count:
  // position -3 with count 5 gives [0, 2).
  const Position end = std::clamp<Position>(position + std::max<Position>(count, 0), 0, Size());
  position = std::clamp<Position>(position, 0, Size());
  count = std::max<Position>(end - position, 0);
  std::u16string text;
  text.reserve(static_cast<std::size_t>(count));
  // Each round ends at a piece boundary or at the count; the clipping above keeps the position
  // inside the text here, so a chunk is never empty and the loop advances.
  while (count > 0) {
    const std::u16string_view chunk = Chunk(position).substr(0, static_cast<std::size_t>(count));
    text.append(chunk);
    position += SizeOf(chunk);
    count -= SizeOf(chunk);
  }
  return text;
}

TextStore::Position TextStore::SeparatorsBefore(Position position) const {
  if (pieces_.Empty()) {
    return 0;
  }
  const std::size_t piece = PieceOf(position);
  const auto& separators = pieces_[piece].separators;
  const auto offset = position - pieces_.Before(kUnits, piece);
  // Only offsets strictly below the position count, so a separator standing at the position itself
  // is left out and falls in the paragraph it ends.
  const auto before = std::lower_bound(separators.begin(), separators.end(), offset,
                                       [](std::uint16_t a, Position b) { return a < b; });
  return pieces_.Before(kSeparators, piece) + (before - separators.begin());
}

// Separators are numbered from 0, and the number must be below the total; the paragraph methods
// clamp before they call.
TextStore::Position TextStore::SeparatorPosition(Position separator) const {
  const std::size_t piece = pieces_.ChunkOf(kSeparators, separator);
  const auto index = static_cast<std::size_t>(separator - pieces_.Before(kSeparators, piece));
  return pieces_.Before(kUnits, piece) + pieces_[piece].separators[index];
}

TextStore::Position TextStore::ParagraphCount() const { return pieces_.Total(kSeparators) + 1; }

TextStore::Position TextStore::ParagraphOf(Position position) const {
  return SeparatorsBefore(std::clamp<Position>(position, 0, Size()));
}

TextStore::Position TextStore::ParagraphStart(Position paragraph) const {
  paragraph = std::clamp<Position>(paragraph, 0, ParagraphCount() - 1);
  // Paragraph n starts just after separator n - 1: in "ab", separator, "cd", paragraph 1 starts at
  // 2 + 1 = 3.
  return paragraph == 0 ? 0 : SeparatorPosition(paragraph - 1) + 1;
}

TextStore::Position TextStore::ParagraphEnd(Position paragraph) const {
  paragraph = std::clamp<Position>(paragraph, 0, ParagraphCount() - 1);
  return paragraph == ParagraphCount() - 1 ? Size() : SeparatorPosition(paragraph);
}

TextStore::Edit TextStore::Replace(Position position, Position removed, std::u16string_view added) {
  const Position end = std::clamp<Position>(position + std::max<Position>(removed, 0), 0, Size());
  position = std::clamp<Position>(position, 0, Size());
  removed = std::max<Position>(end - position, 0);
  Edit edit;
  edit.position = position;
  edit.removed = removed;
  edit.added = SizeOf(added);
  edit.paragraph = SeparatorsBefore(position);
  // Both counts must be read before the pieces change, while the removed units are still there.
  edit.removedSeparators = SeparatorsBefore(position + removed) - edit.paragraph;
  if (removed == 0 && added.empty()) {
    return edit;
  }
  // If the total goes from 10 to 11 while 2 separators were removed, 11 - 10 + 2 = 3 were added.
  const Position separatorsBefore = pieces_.Total(kSeparators);
  if (!ReplaceInPiece(position, removed, added)) {
    ReplacePieces(position, removed, added);
  }
  // Counted from the pieces, not by a second pass over a long added text.
  edit.addedSeparators = pieces_.Total(kSeparators) - separatorsBefore + edit.removedSeparators;
  return edit;
}

bool TextStore::ReplaceInPiece(Position position, Position removed, std::u16string_view added) {
  if (pieces_.Empty()) {
    return false;
  }
  const std::size_t index = PieceOf(position);
  Piece& piece = pieces_[index];
  const Position offset = position - pieces_.Before(kUnits, index);
  const Position size = SizeOf(piece.units);
  const Position newSize = size - removed + SizeOf(added);
  if (offset + removed > size || newSize > kMaxPiece) {
    return false;
  }
  // A short piece is accepted only when it is the sole one, as it has no neighbour to be joined
  // with.
  if (newSize < kMinPiece && pieces_.Size() > 1) {
    return false;
  }
  if (newSize == 0) {
    return false;
  }

  // Everything that allocates comes before the first change, so that a
  // failed allocation leaves the piece as it was.
  std::vector<std::uint16_t> addedSeparators;
  FindSeparators(added, offset, addedSeparators);
  auto& separators = piece.separators;
  const auto lessThan = [](std::uint16_t a, Position b) { return a < b; };
  // Kept as indices, since the reserve below may move the vector and invalidate iterators.
  const auto firstIndex =
      std::lower_bound(separators.begin(), separators.end(), offset, lessThan) - separators.begin();
  const auto lastIndex = std::lower_bound(separators.begin() + firstIndex, separators.end(),
                                          offset + removed, lessThan) -
                         separators.begin();
  const auto removedSeparators = lastIndex - firstIndex;
  piece.units.reserve(static_cast<std::size_t>(newSize));
  separators.reserve(separators.size() - static_cast<std::size_t>(removedSeparators) +
                     addedSeparators.size());

  piece.units.replace(static_cast<std::size_t>(offset), static_cast<std::size_t>(removed), added);
  const Position delta = SizeOf(added) - removed;
  // Done before the erase, while lastIndex still fits. With separators at 5, 20 and 30, replacing
  // 10 units at 15 by 4 drops 20 and moves 30 to 24.
  for (auto it = separators.begin() + lastIndex; it != separators.end(); ++it) {
    *it = static_cast<std::uint16_t>(*it + delta);
  }
  const auto at = separators.erase(separators.begin() + firstIndex, separators.begin() + lastIndex);
  // The new offsets lie between those kept before the edit and those shifted after it, so the list
  // stays ascending, as the binary searches need.
  separators.insert(at, addedSeparators.begin(), addedSeparators.end());

  pieces_.Recount(index);
  return true;
}

void TextStore::ReplacePieces(Position position, Position removed, std::u16string_view added) {
  const Position end = position + removed;
  // The units that take the place of pieces [first, last]: their head before
  // the edit, the added units and their tail after it.
  std::array<std::u16string_view, 5> parts{};
  std::size_t partCount = 0;
  std::size_t first = 0;
  std::size_t last = 0;
  if (pieces_.Empty()) {
    parts[partCount++] = added;
  } else {
    first = PieceOf(position);
    last = PieceOf(end);
    // An end on a boundary is found in the next piece, which the edit does not touch. With pieces
    // of 20000 units, removing [5000, 20000) steps back to the first piece, and its tail is empty.
    if (last > first && end == pieces_.Before(kUnits, last)) {
      --last;
    }
    const std::u16string_view head = pieces_[first].units;
    const std::u16string_view tail = pieces_[last].units;
    parts[partCount++] =
        head.substr(0, static_cast<std::size_t>(position - pieces_.Before(kUnits, first)));
    parts[partCount++] = added;
    parts[partCount++] = tail.substr(static_cast<std::size_t>(end - pieces_.Before(kUnits, last)));
    Position total = 0;
    for (std::size_t k = 0; k < partCount; ++k) {
      total += SizeOf(parts[k]);
    }
    // Too little is left for a piece, so the following neighbour joins at the back or, after the
    // last piece, the preceding one at the front.
    if (total < kMinPiece) {
      if (last + 1 < pieces_.Size()) {
        parts[partCount++] = pieces_[++last].units;
      } else if (first > 0) {
        // Moved from the back because the ranges overlap; this frees the first slot and keeps the
        // parts in text order.
        std::move_backward(parts.begin(), parts.begin() + partCount, parts.begin() + partCount + 1);
        parts[0] = pieces_[--first].units;
        ++partCount;
      }
    }
  }

  Position total = 0;
  for (std::size_t k = 0; k < partCount; ++k) {
    total += SizeOf(parts[k]);
  }
  // Pieces of even size, so that none is left short.
  const auto units = static_cast<std::size_t>(total);
  const std::size_t count = EvenChunkCount(units, static_cast<std::size_t>(kMaxPiece));
  std::vector<Piece> made(count);
  std::size_t part = 0;
  std::size_t partOffset = 0;
  for (std::size_t k = 0; k < count; ++k) {
    Piece& piece = made[k];
    const std::size_t size = EvenChunkSize(units, count, k);
    piece.units.reserve(size);
    // A piece may draw on several parts and a part may fill several pieces. An empty part adds
    // nothing and is stepped over at once.
    while (piece.units.size() < size) {
      const std::u16string_view from = parts[part].substr(partOffset, size - piece.units.size());
      piece.units.append(from);
      partOffset += from.size();
      if (partOffset == parts[part].size()) {
        ++part;
        partOffset = 0;
      }
    }
    FindSeparators(piece.units, 0, piece.separators);
    piece.separators.shrink_to_fit();
  }

  // The parts view the old pieces, so these go only now that the new ones hold their own copies.
  // The range ends before last + 1, and is empty when there was no piece.
  pieces_.Replace(first, pieces_.Empty() ? 0 : last + 1, std::move(made));
}

}  // namespace textview
