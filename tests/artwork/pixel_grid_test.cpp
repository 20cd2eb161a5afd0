/*
 * Checks that a picture drawn as text is split into rows of exactly the stated width and height,
 * and that a wrong shape or an unknown character throws std::invalid_argument.
 */
#include "tools/artwork/pixel_grid.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "tools/artwork/palette_icon.h"

namespace {

using artwork::GridRows;

TEST(PixelGrid, SplitsRowsAfterTheOpeningLineBreak) {
  const auto rows = GridRows("\nab.\n.cd", 3, 2);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0], "ab.");
  EXPECT_EQ(rows[1], ".cd");
}

// A designer's slip must stop the generator, not shift the picture.
TEST(PixelGrid, RejectsGridsOfTheWrongShape) {
  const struct {
    const char* grid;
    const char* fault;
  } cases[] = {
      {"\nabc\nab", "short row"},
      {"\nabc\nabcd", "long row"},
      {"\nabc", "missing row"},
      {"\nabc\nabc\nabc", "extra row"},
  };
  for (const auto& c : cases) {
    EXPECT_THROW(GridRows(c.grid, 3, 2), std::invalid_argument) << c.fault;
  }
}

// The same grid is accepted first, so the later throw can come only from the one changed
// character.
TEST(PixelGrid, PaletteIconRejectsCharactersOutsideTheLegend) {
  std::string grid = "\n";
  for (int y = 0; y < artwork::kPaletteIconSize; ++y) {
    grid += std::string(artwork::kPaletteIconSize, y == 5 ? 'K' : '.') + (y < 31 ? "\n" : "");
  }
  EXPECT_NO_THROW(artwork::DrawPaletteIcon({"ok.ico", grid}));
  // One opening line break, then five rows of 32 characters and a line break each, then column 7:
  // index 173.
  grid[1 + 5 * 33 + 7] = 'x';
  EXPECT_THROW(artwork::DrawPaletteIcon({"bad.ico", grid}), std::invalid_argument);
}

}  // namespace
