#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "textview/chunked_sequence.h"

namespace textview {

// The lines of every paragraph of a text, as a layout broke them: found by
// paragraph or by line in a logarithm, and changed a paragraph or a run of
// them at a time in time proportional to a block of them.
class LineIndex {
 public:
  using Position = std::int64_t;

  // A paragraph's lines: by arithmetic when every unit is an ordinary one of
  // the same advance, else from the starts of its lines.
  struct Paragraph {
    Position length = 0;  // without its separator
    Position lines = 1;
    std::int32_t advance = -1;  // of every unit when its lines are arithmetic, else negative
    // Where its lines after the first start, relative to the paragraph.
    std::vector<std::uint32_t> starts;

    bool Arithmetic() const { return advance >= 0; }
    // Where line `line` starts, relative to the paragraph; `perLine` units
    // make a line by arithmetic.
    Position StartOf(Position line, Position perLine) const;
    // The line that holds `offset`; one that starts a line belongs to it.
    Position LineOf(Position offset, Position perLine) const;
  };

  LineIndex();
  ~LineIndex();
  LineIndex(LineIndex&&) noexcept;
  LineIndex& operator=(LineIndex&&) noexcept;

  void Assign(std::vector<Paragraph> paragraphs);

  Position ParagraphCount() const;
  Position LineCount() const;
  const Paragraph& At(Position paragraph) const;
  // A paragraph changed through this must be counted again (Recount).
  Paragraph& At(Position paragraph);
  void Recount(Position paragraph);
  // Puts `made` in place of paragraphs [first, first + count).
  void Replace(Position first, Position count, std::vector<Paragraph> made);

  Position FirstLineOf(Position paragraph) const;
  // The paragraph that shows line `line` (clamped to the lines) and the
  // line's number within it.
  std::pair<Position, Position> Find(Position line) const;

 private:
  // Paragraphs in runs of bounded size, so that adding or removing one moves
  // little.
  struct Block {
    std::vector<Paragraph> paragraphs;
    // The lines before each paragraph within the block, and one past the last.
    std::vector<Position> firstLines;

    void Count();
  };
  struct BlockMeasure {
    std::array<Position, 2> operator()(const Block& block) const {
      return {static_cast<Position>(block.paragraphs.size()), block.firstLines.back()};
    }
  };
  enum : std::size_t { kParagraphs, kLines };

  std::pair<std::size_t, std::size_t> Locate(Position paragraph) const;
  // Cuts `paragraphs` into blocks of even size.
  static std::vector<Block> Cut(std::vector<Paragraph> paragraphs);

  ChunkedSequence<Block, 2, BlockMeasure> blocks_;
};

}  // namespace textview
