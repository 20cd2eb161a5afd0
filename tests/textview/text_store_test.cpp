/*
 * Checks TextStore against a plain UTF-16 string that takes the same edits: text, paragraphs and
 * the report of each edit must agree. The random test works out from the string where an edit has
 * to be clipped and which separators it covers, then edits both sides, then compares, so the
 * separator list it carries must describe the text as it stood before the edit. The remaining
 * tests cover reading by pieces, clipping at both ends, and a text made of separators alone. The
 * seeds are fixed, so a failure comes back on the next run.
 */
#include "textview/text_store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

namespace textview {
namespace {

using Position = TextStore::Position;
constexpr char16_t kSeparator = TextStore::kParagraphSeparator;

// The plain model the store must agree with.
struct Model {
  std::u16string text;

  Position Size() const { return static_cast<Position>(text.size()); }
  std::vector<Position> Separators() const {
    std::vector<Position> positions;
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (text[i] == kSeparator) positions.push_back(static_cast<Position>(i));
    }
    return positions;
  }
};

// Counts the separators strictly before the position, so a separator belongs to the paragraph it
// ends: with one at 2, position 2 gives paragraph 0 and position 3 gives 1.
Position SeparatorsBefore(const std::vector<Position>& separators, Position position) {
  return std::lower_bound(separators.begin(), separators.end(), position) - separators.begin();
}

std::u16string RandomUnits(std::mt19937_64& random, std::size_t count, int separatorOdds) {
  std::u16string units(count, u'a');
  for (char16_t& unit : units) {
    unit = random() % separatorOdds == 0 ? kSeparator : static_cast<char16_t>(u'a' + random() % 26);
  }
  return units;
}

void ExpectSameParagraphs(const TextStore& store, const Model& model,
                          const std::vector<Position>& separators, std::mt19937_64& random) {
  const auto count = static_cast<Position>(separators.size()) + 1;
  ASSERT_EQ(store.ParagraphCount(), count);
  for (int k = 0; k < 8; ++k) {
    const Position paragraph = static_cast<Position>(random() % static_cast<std::uint64_t>(count));
    // With separators at 2 and 5 in a text of 8, the paragraphs are 0 to 2, 3 to 5 and 6 to 8; an
    // end leaves its separator out.
    const Position start = paragraph == 0 ? 0 : separators[paragraph - 1] + 1;
    const Position end = paragraph == count - 1 ? model.Size() : separators[paragraph];
    ASSERT_EQ(store.ParagraphStart(paragraph), start) << paragraph;
    ASSERT_EQ(store.ParagraphEnd(paragraph), end) << paragraph;
    ASSERT_EQ(store.ParagraphOf(start), paragraph);
    ASSERT_EQ(store.ParagraphOf(end), paragraph);
    // The + 1 lets the end of the text be drawn too, and keeps the modulus above zero when the
    // text is empty.
    const Position position =
        static_cast<Position>(random() % static_cast<std::uint64_t>(model.Size() + 1));
    ASSERT_EQ(store.ParagraphOf(position), SeparatorsBefore(separators, position)) << position;
  }
}

// The pieces stay between a quarter of their largest size and it, so that an
// edit moves little and the pieces stay few.
void ExpectPiecesOfBoundedSize(const TextStore& store) {
  std::vector<std::size_t> sizes;
  // The step reads the size the body has just pushed, so sizes is never empty there, and lands on
  // the start of the next piece.
  for (Position at = 0; at < store.Size(); at += static_cast<Position>(sizes.back())) {
    sizes.push_back(store.Chunk(at).size());
  }
  for (const std::size_t size : sizes) {
    ASSERT_LE(size, 32'768u);
    // A text held in one piece may be shorter than a quarter, 32768 / 4 = 8192.
    ASSERT_TRUE(sizes.size() == 1 || size >= 8'192u) << size;
  }
}

// Edits of every size, from single keystrokes to spans of several pieces, with
// and without separators, against the model.
TEST(TextStore, AgreesWithAPlainStringUnderRandomEdits) {
  std::mt19937_64 random(2026);
  TextStore store;
  Model model;
  const std::u16string initial = RandomUnits(random, 100'000, 50);
  store.Replace(0, 0, initial);
  model.text = initial;
  std::vector<Position> separators = model.Separators();

  for (int round = 0; round < 3000; ++round) {
    const std::uint64_t kind = random() % 10;
    // Mostly small edits, some across the pieces, some of whole texts.
    const std::size_t span = kind < 6 ? 3 : kind < 9 ? 2'000 : 80'000;
    Position position = static_cast<Position>(random() % (model.text.size() + 1));
    // One edit in four lands within two units of a multiple of 32768: 70000 becomes 65534 to
    // 65538. Below 32768 the multiple is 0, so positions of -2 and -1 reach the store as well.
    if (random() % 4 == 0) position = position / 32'768 * 32'768 + Position(random() % 5) - 2;
    Position removed = static_cast<Position>(random() % (span + 1));
    if (random() % 3 == 0) removed = 0;
    std::u16string added = RandomUnits(random, random() % (span + 1), kind % 2 ? 5 : 1'000);
    if (random() % 3 == 0) added.clear();
    // Keep the text from growing without bound or vanishing for long.
    if (model.text.size() > 200'000) removed += 60'000;

    // Start and end are clipped apart, so what lies before the text uses up part of the removal:
    // position -2 with 5 removed becomes 0 with 3 removed.
    const Position clippedPosition = std::clamp<Position>(position, 0, model.Size());
    const Position clippedRemoved =
        std::clamp<Position>(position + removed, 0, model.Size()) - clippedPosition;
    const Position paragraph = SeparatorsBefore(separators, clippedPosition);
    const Position removedSeparators =
        SeparatorsBefore(separators, clippedPosition + clippedRemoved) - paragraph;

    const TextStore::Edit edit = store.Replace(position, removed, added);
    model.text.replace(static_cast<std::size_t>(clippedPosition),
                       static_cast<std::size_t>(clippedRemoved), added);

    ASSERT_EQ(edit.position, clippedPosition);
    ASSERT_EQ(edit.removed, clippedRemoved);
    ASSERT_EQ(edit.added, static_cast<Position>(added.size()));
    ASSERT_EQ(edit.paragraph, paragraph);
    ASSERT_EQ(edit.removedSeparators, removedSeparators);
    ASSERT_EQ(edit.addedSeparators, std::count(added.begin(), added.end(), kSeparator));
    ASSERT_EQ(store.Size(), model.Size());

    // Looks at 40 units before the edit, what was added and some 40 after it, where a wrong join
    // would show, without comparing the whole text each round.
    const Position from = std::max<Position>(0, clippedPosition - 40);
    ASSERT_EQ(store.Text(from, 80 + edit.added), model.text.substr(from, 80 + edit.added));
    if (model.Size() > 0) {
      const Position at = static_cast<Position>(random() % model.text.size());
      ASSERT_EQ(store.At(at), model.text[at]);
    }
    separators = model.Separators();
    ExpectSameParagraphs(store, model, separators, random);
    if (round % 200 == 0) {
      ASSERT_EQ(store.Text(), model.text) << round;
      ExpectPiecesOfBoundedSize(store);
    }
  }
  ASSERT_EQ(store.Text(), model.text);
}

// The text read piece by piece through Chunk is the text.
TEST(TextStore, ChunksCoverTheText) {
  std::mt19937_64 random(7);
  TextStore store;
  const std::u16string text = RandomUnits(random, 200'001, 3);
  store.Replace(0, 0, text);
  store.Replace(70'000, 5, u"xyz");
  std::u16string read;
  for (Position at = 0; at < store.Size();) {
    const std::u16string_view chunk = store.Chunk(at);
    // An empty piece inside the text would leave the loop where it is for good, so it ends the
    // test.
    ASSERT_FALSE(chunk.empty());
    read += chunk;
    at += static_cast<Position>(chunk.size());
  }
  EXPECT_EQ(read, store.Text());
  EXPECT_TRUE(store.Chunk(store.Size()).empty());
}

TEST(TextStore, ClipsEditsAndQueriesToTheText) {
  TextStore store;
  EXPECT_TRUE(store.Empty());
  EXPECT_EQ(store.ParagraphCount(), 1);
  EXPECT_EQ(store.ParagraphStart(0), 0);
  EXPECT_EQ(store.ParagraphEnd(0), 0);
  EXPECT_EQ(store.ParagraphOf(0), 0);
  EXPECT_EQ(store.Text(), u"");
  EXPECT_EQ(store.At(0), u'\0');

  struct Case {
    Position position;
    Position removed;
    Position clippedPosition;
    Position clippedRemoved;
    std::u16string_view result;
  };
  const Case cases[] = {
      {-5, 2, 0, 0, u"xab\u2029de"}, {-1, 3, 0, 2, u"x\u2029de"},   {3, 100, 3, 2, u"ab\u2029x"},
      {99, 1, 5, 0, u"ab\u2029dex"}, {2, -4, 2, 0, u"abx\u2029de"}, {0, 5, 0, 5, u"x"},
  };
  for (const Case& c : cases) {
    // Puts the text back, since each case counts its offsets in the same five units.
    store.Replace(0, store.Size(), u"ab\u2029de");
    const TextStore::Edit edit = store.Replace(c.position, c.removed, u"x");
    EXPECT_EQ(edit.position, c.clippedPosition) << c.position;
    EXPECT_EQ(edit.removed, c.clippedRemoved) << c.position;
    EXPECT_EQ(store.Text(), c.result) << c.position;
  }
  EXPECT_EQ(store.At(-1), u'\0');
  EXPECT_EQ(store.At(store.Size()), u'\0');
  EXPECT_EQ(store.Text(-3, 2), u"");
  EXPECT_EQ(store.Text(0, 99), u"x");
}

// Empty paragraphs only: paragraph n starts and ends at offset n, and there is one more of them
// than separators.
TEST(TextStore, CountsParagraphsOfSeparatorsAlone) {
  TextStore store;
  const std::u16string separators(100'000, kSeparator);
  store.Replace(0, 0, separators);
  EXPECT_EQ(store.ParagraphCount(), 100'001);
  EXPECT_EQ(store.ParagraphStart(100'000), 100'000);
  EXPECT_EQ(store.ParagraphEnd(100'000), 100'000);
  EXPECT_EQ(store.ParagraphEnd(40'000), 40'000);
  EXPECT_EQ(store.ParagraphOf(40'000), 40'000);
  // Removes offsets 10 to 99990, leaving ten separators on either side: 20 of them, hence 21
  // paragraphs.
  const TextStore::Edit edit = store.Replace(10, 99'980, u"");
  EXPECT_EQ(edit.removedSeparators, 99'980);
  EXPECT_EQ(edit.paragraph, 10);
  EXPECT_EQ(store.ParagraphCount(), 21);
  EXPECT_EQ(store.Text(), std::u16string(20, kSeparator));
}

}  // namespace
}  // namespace textview
