#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "textview/chunked_sequence.h"

namespace textview {

// A box's text as UTF-16 code units, paragraphs ended by U+2029 as a Qt
// document holds them, in pieces of bounded size: an edit anywhere in a
// text of hundreds of millions of units moves at most one piece's worth of
// memory, and finding a position or a paragraph costs a logarithm.
class TextStore {
 public:
  using Position = std::int64_t;
  static constexpr char16_t kParagraphSeparator = u'\u2029';

  // What one Replace did, for the layouts and the undo history that follow it.
  struct Edit {
    Position position = 0;
    Position removed = 0;  // code units
    Position added = 0;
    Position paragraph = 0;          // the paragraph that held `position`
    Position removedSeparators = 0;  // paragraph separators among the removed units
    Position addedSeparators = 0;
  };

  TextStore();

  Position Size() const;
  bool Empty() const { return Size() == 0; }
  char16_t At(Position position) const;

  // The units of [position, position + count), clipped to the text.
  std::u16string Text(Position position, Position count) const;
  std::u16string Text() const { return Text(0, Size()); }

  // The units stored together from `position` to the end of their piece, for
  // reading a long stretch without a lookup per unit; empty at Size(). Valid
  // until the next Replace.
  std::u16string_view Chunk(Position position) const;

  // Replaces `removed` units from `position` with `added`; both are clipped
  // to the text. `added` must not view the store's own units. All or nothing:
  // when memory runs out, std::bad_alloc leaves the store as it was.
  Edit Replace(Position position, Position removed, std::u16string_view added);

  // A text of n separators has n + 1 paragraphs; the separator belongs to the
  // paragraph it ends.
  Position ParagraphCount() const;
  Position ParagraphOf(Position position) const;
  Position ParagraphStart(Position paragraph) const;
  // The position of the paragraph's separator, or Size() for the last one.
  Position ParagraphEnd(Position paragraph) const;

 private:
  struct Piece {
    std::u16string units;
    // Offsets of the paragraph separators within `units`, ascending; a piece
    // is short enough for 16 bits.
    std::vector<std::uint16_t> separators;
  };

  struct PieceMeasure {
    std::array<Position, 2> operator()(const Piece& piece) const {
      return {static_cast<Position>(piece.units.size()),
              static_cast<Position>(piece.separators.size())};
    }
  };
  // What the pieces count: units, and paragraph separators.
  enum : std::size_t { kUnits, kSeparators };

  // The piece that holds `position`, the last one for Size(); needs a piece.
  std::size_t PieceOf(Position position) const;
  Position SeparatorsBefore(Position position) const;
  Position SeparatorPosition(Position separator) const;
  // An edit that stays within one piece and leaves it a fitting size, in place.
  bool ReplaceInPiece(Position position, Position removed, std::u16string_view added);
  // Any other edit: the pieces it touches are cut again around it.
  void ReplacePieces(Position position, Position removed, std::u16string_view added);

  ChunkedSequence<Piece, 2, PieceMeasure> pieces_;
};

}  // namespace textview
