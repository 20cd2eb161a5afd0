/*
 * Finds paragraphs and lines through two levels of sums: blocks_ totals paragraphs and lines per
 * block, and each block's firstLines holds running line counts within it. A lookup picks the block
 * first, then the paragraph inside it, so numbers within a block are relative to that block. A
 * change to a paragraph's lines must therefore refresh the block's own sums before blocks_
 * measures the block again.
 */
#include "textview/line_index.h"

#include <iterator>

namespace textview {

namespace {

using Position = LineIndex::Position;

// Paragraphs per block: a block is moved whole when its paragraphs change.
constexpr std::size_t kMaxBlock = 512;
constexpr std::size_t kMinBlock = kMaxBlock / 4;

}  // namespace

Position LineIndex::Paragraph::StartOf(Position line, Position perLine) const {
  if (line == 0) {
    return 0;
  }
  if (Arithmetic()) {
    return line * perLine;
  }
  return starts[static_cast<std::size_t>(line - 1)];
}

Position LineIndex::Paragraph::LineOf(Position offset, Position perLine) const {
  if (Arithmetic()) {
    return std::min(offset / perLine, lines - 1);
  }
  return std::upper_bound(starts.begin(), starts.end(), offset) - starts.begin();
}

LineIndex::LineIndex() { Assign({}); }
LineIndex::~LineIndex() = default;
LineIndex::LineIndex(LineIndex&&) noexcept = default;
LineIndex& LineIndex::operator=(LineIndex&&) noexcept = default;

// Paragraphs of 2, 1 and 3 lines give 0, 2, 3, 6. The extra last entry is the block's total, which
// BlockMeasure reads, and it exists even for a block without paragraphs.
void LineIndex::Block::Count() {
  firstLines.resize(paragraphs.size() + 1);
  for (std::size_t i = 0; i < paragraphs.size(); ++i) {
    firstLines[i + 1] = firstLines[i] + paragraphs[i].lines;
  }
}

std::vector<LineIndex::Block> LineIndex::Cut(std::vector<Paragraph> paragraphs) {
  const std::size_t count = EvenChunkCount(paragraphs.size(), kMaxBlock);
  std::vector<Block> blocks(count);
  auto next = paragraphs.begin();
  for (std::size_t b = 0; b < count; ++b) {
    const auto size = static_cast<std::ptrdiff_t>(EvenChunkSize(paragraphs.size(), count, b));
    // Only the elements are moved out: the vector keeps its size, which EvenChunkSize reads on
    // each pass.
    blocks[b].paragraphs.assign(std::make_move_iterator(next),
                                std::make_move_iterator(next + size));
    blocks[b].Count();
    next += size;
  }
  return blocks;
}

void LineIndex::Assign(std::vector<Paragraph> paragraphs) {
  blocks_.Replace(0, blocks_.Size(), Cut(std::move(paragraphs)));
}

Position LineIndex::ParagraphCount() const { return blocks_.Total(kParagraphs); }

Position LineIndex::LineCount() const { return blocks_.Total(kLines); }

std::pair<std::size_t, std::size_t> LineIndex::Locate(Position paragraph) const {
  const std::size_t block = blocks_.ChunkOf(kParagraphs, paragraph);
  return {block, static_cast<std::size_t>(paragraph - blocks_.Before(kParagraphs, block))};
}

const LineIndex::Paragraph& LineIndex::At(Position paragraph) const {
  const auto [block, index] = Locate(paragraph);
  return blocks_[block].paragraphs[index];
}

LineIndex::Paragraph& LineIndex::At(Position paragraph) {
  const auto [block, index] = Locate(paragraph);
  return blocks_[block].paragraphs[index];
}

void LineIndex::Recount(Position paragraph) {
  // A changed line count leaves paragraph numbers as they were, so the block is still found while
  // its line sums are stale.
  const std::size_t block = Locate(paragraph).first;
  blocks_[block].Count();
  blocks_.Recount(block);
}

// `count` must be at least 1, since the last block touched is found from the last paragraph
// replaced; `made` may be empty, which just removes them.
void LineIndex::Replace(Position first, Position count, std::vector<Paragraph> made) {
  auto [firstBlock, firstIndex] = Locate(first);
  auto lastBlock = Locate(first + count - 1).first;
  if (firstBlock == lastBlock && made.size() == static_cast<std::size_t>(count)) {
    // As many paragraphs as before: in place.
    std::move(made.begin(), made.end(),
              blocks_[firstBlock].paragraphs.begin() + static_cast<std::ptrdiff_t>(firstIndex));
    blocks_[firstBlock].Count();
    blocks_.Recount(firstBlock);
    return;
  }
  // The touched blocks' paragraphs, with a neighbour's if they are few, cut
  // into blocks again.
  const Position kept =
      blocks_.Before(kParagraphs, lastBlock + 1) - blocks_.Before(kParagraphs, firstBlock) - count;
  // For example, 10 paragraphs of a block of 130 replaced by 3 leave 123, under 128, so the next
  // block is cut together with it, or the previous one if there is none after.
  if (kept + static_cast<Position>(made.size()) < static_cast<Position>(kMinBlock)) {
    if (lastBlock + 1 < blocks_.Size()) {
      ++lastBlock;
    } else if (firstBlock > 0) {
      --firstBlock;
    }
  }
  std::vector<Paragraph> all;
  // Taken only now, since firstBlock may have moved back to a neighbour.
  Position number = blocks_.Before(kParagraphs, firstBlock);
  for (std::size_t b = firstBlock; b <= lastBlock; ++b) {
    for (Paragraph& paragraph : blocks_[b].paragraphs) {
      if (number == first) {
        for (Paragraph& replacement : made) {
          all.push_back(std::move(replacement));
        }
      }
      if (number < first || number >= first + count) {
        all.push_back(std::move(paragraph));
      }
      ++number;
    }
  }
  blocks_.Replace(firstBlock, lastBlock + 1, Cut(std::move(all)));
}

Position LineIndex::FirstLineOf(Position paragraph) const {
  paragraph = std::clamp<Position>(paragraph, 0, ParagraphCount() - 1);
  const auto [block, index] = Locate(paragraph);
  return blocks_.Before(kLines, block) + blocks_[block].firstLines[index];
}

std::pair<Position, Position> LineIndex::Find(Position line) const {
  line = std::clamp<Position>(line, 0, LineCount() - 1);
  const std::size_t block = blocks_.ChunkOf(kLines, line);
  const auto& firstLines = blocks_[block].firstLines;
  const Position within = line - blocks_.Before(kLines, block);
  const auto index = static_cast<std::size_t>(
      std::upper_bound(firstLines.begin(), firstLines.end(), within) - firstLines.begin() - 1);
  return {blocks_.Before(kParagraphs, block) + static_cast<Position>(index),
          within - firstLines[index]};
}

}  // namespace textview
