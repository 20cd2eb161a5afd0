#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace dorvexa {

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
  ~TextStore();  // where Piece is complete

  Position Size() const;
  bool Empty() const { return Size() == 0; }
  char16_t At(Position position) const;

  // The units of [position, position + count), clipped to the text.
  std::u16string Text(Position position, Position count) const;
  std::u16string Text() const { return Text(0, Size()); }

  // Replaces `removed` units from `position` with `added`; both are clipped
  // to the text.
  Edit Replace(Position position, Position removed, std::u16string_view added);

  // A text of n separators has n + 1 paragraphs; the separator belongs to the
  // paragraph it ends.
  Position ParagraphCount() const;
  Position ParagraphOf(Position position) const;
  Position ParagraphStart(Position paragraph) const;
  // The position of the paragraph's separator, or Size() for the last one.
  Position ParagraphEnd(Position paragraph) const;

 private:
  struct Piece;
  std::vector<Piece> pieces_;
};

}  // namespace dorvexa
