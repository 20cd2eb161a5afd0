#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <utility>
#include <vector>

namespace textview {

// How many chunks of at most `most` items hold `total` items, and how many
// of them the k-th holds, when they are cut as evenly as they can be: the
// first `total % count` hold one more. Even chunks leave none short, so that
// a later edit seldom has to join one with its neighbour.
constexpr std::size_t EvenChunkCount(std::size_t total, std::size_t most) {
  return (total + most - 1) / most;
}
constexpr std::size_t EvenChunkSize(std::size_t total, std::size_t count, std::size_t k) {
  return total / count + (k < total % count ? 1 : 0);
}

// A long sequence kept as chunks of bounded size, each with the running
// counts before it of what it holds (units, paragraphs, lines: the
// `kMeasures` numbers `Measure` gives a chunk): an edit rewrites the chunks
// it touches and the counts after them, and finding the chunk that holds the
// n-th item of a measure costs a logarithm. What a chunk is, and when chunks
// are cut again, is the owner's; this keeps the chunks and their counts.
template <typename Chunk, std::size_t kMeasures, typename Measure>
class ChunkedSequence {
 public:
  using Count = std::int64_t;

  ChunkedSequence() { Recount(0); }

  std::size_t Size() const { return chunks_.size(); }
  bool Empty() const { return chunks_.empty(); }
  const Chunk& operator[](std::size_t chunk) const { return chunks_[chunk]; }
  // A chunk changed through this must be counted again (Recount).
  Chunk& operator[](std::size_t chunk) { return chunks_[chunk]; }

  // What the chunks before `chunk` hold; Size() for all of them.
  Count Before(std::size_t measure, std::size_t chunk) const { return before_[measure][chunk]; }
  Count Total(std::size_t measure) const { return before_[measure].back(); }

  // The chunk that holds item `at` of a measure: the last one that starts at
  // or before it, so the last chunk for the total and beyond. Needs a chunk.
  std::size_t ChunkOf(std::size_t measure, Count at) const {
    const auto& before = before_[measure];
    const auto after = std::upper_bound(before.begin(), before.end(), at);
    const auto chunk = static_cast<std::size_t>(after - before.begin());
    return std::min(chunk == 0 ? 0 : chunk - 1, chunks_.size() - 1);
  }

  // The counts again from chunk `from` on, after it or a later one changed.
  // Never allocates when the chunks are as many as at the last count.
  void Recount(std::size_t from) {
    const Measure measure;
    for (auto& before : before_) {
      before.resize(chunks_.size() + 1);
    }
    for (std::size_t chunk = from; chunk < chunks_.size(); ++chunk) {
      const auto counts = measure(chunks_[chunk]);
      for (std::size_t m = 0; m < kMeasures; ++m) {
        before_[m][chunk + 1] = before_[m][chunk] + counts[m];
      }
    }
  }

  // Puts `made` in place of chunks [first, last) and counts again. All or
  // nothing: the room is taken before the first change, so that when memory
  // runs out std::bad_alloc leaves the sequence as it was.
  void Replace(std::size_t first, std::size_t last, std::vector<Chunk> made) {
    const std::size_t size = chunks_.size() - (last - first) + made.size();
    chunks_.reserve(size);
    for (auto& before : before_) {
      before.reserve(size + 1);
    }
    const auto at = chunks_.erase(chunks_.begin() + static_cast<std::ptrdiff_t>(first),
                                  chunks_.begin() + static_cast<std::ptrdiff_t>(last));
    chunks_.insert(at, std::make_move_iterator(made.begin()), std::make_move_iterator(made.end()));
    Recount(first);
  }

 private:
  std::vector<Chunk> chunks_;
  // Per measure, per chunk and one past the last.
  std::array<std::vector<Count>, kMeasures> before_{};
};

}  // namespace textview
