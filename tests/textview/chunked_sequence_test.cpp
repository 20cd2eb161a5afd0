#include "textview/chunked_sequence.h"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <vector>

namespace textview {
namespace {

// A chunk of numbers counts its numbers and their sum.
struct Sizes {
  std::array<std::int64_t, 2> operator()(const std::vector<int>& chunk) const {
    std::int64_t sum = 0;
    for (const int value : chunk) {
      sum += value;
    }
    return {static_cast<std::int64_t>(chunk.size()), sum};
  }
};
using Sequence = ChunkedSequence<std::vector<int>, 2, Sizes>;

TEST(ChunkedSequenceTest, EvenChunksLeaveNoneShort) {
  struct Case {
    std::size_t total, most, count;
    std::vector<std::size_t> sizes;
  };
  const Case cases[] = {
      {1, 4, 1, {1}},       {4, 4, 1, {4}},        {5, 4, 2, {3, 2}},
      {9, 4, 3, {3, 3, 3}}, {10, 4, 3, {4, 3, 3}}, {0, 4, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.total << " by at most " << c.most);
    ASSERT_EQ(EvenChunkCount(c.total, c.most), c.count);
    std::vector<std::size_t> sizes;
    for (std::size_t k = 0; k < c.count; ++k) {
      sizes.push_back(EvenChunkSize(c.total, c.count, k));
    }
    EXPECT_EQ(sizes, c.sizes);
  }
}

TEST(ChunkedSequenceTest, CountsFollowReplacedAndChangedChunks) {
  Sequence sequence;
  EXPECT_TRUE(sequence.Empty());
  EXPECT_EQ(sequence.Total(0), 0);
  sequence.Replace(0, 0, {{1, 2}, {}, {3}, {4, 5, 6}});
  // Before each chunk, per measure: items and sums.
  const std::vector<std::array<std::int64_t, 2>> before = {{0, 0}, {2, 3}, {2, 3}, {3, 6}, {6, 21}};
  for (std::size_t chunk = 0; chunk < before.size(); ++chunk) {
    EXPECT_EQ(sequence.Before(0, chunk), before[chunk][0]) << chunk;
    EXPECT_EQ(sequence.Before(1, chunk), before[chunk][1]) << chunk;
  }
  // The item at each place: an empty chunk holds none, so the next one does;
  // the total and beyond fall in the last chunk.
  const std::array<std::size_t, 8> chunkOf = {0, 0, 2, 3, 3, 3, 3, 3};
  for (std::size_t at = 0; at < chunkOf.size(); ++at) {
    EXPECT_EQ(sequence.ChunkOf(0, static_cast<std::int64_t>(at)), chunkOf[at]) << at;
  }
  EXPECT_EQ(sequence.ChunkOf(1, 5), 2u);

  sequence.Replace(1, 3, {{7}});
  EXPECT_EQ(sequence.Size(), 3u);
  EXPECT_EQ(sequence.Before(1, 2), 10);
  EXPECT_EQ(sequence.Total(0), 6);
  sequence[0].push_back(8);
  sequence.Recount(0);
  EXPECT_EQ(sequence.Before(1, 1), 11);
  EXPECT_EQ(sequence.Total(1), 33);
  sequence.Replace(0, 3, {});
  EXPECT_TRUE(sequence.Empty());
  EXPECT_EQ(sequence.Total(1), 0);
}

}  // namespace
}  // namespace textview
