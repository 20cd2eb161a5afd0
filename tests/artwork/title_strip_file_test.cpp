/*
 * Checks the stored title strip from two sides. The raw GIF is parsed to pin its structure and
 * palette, and the picture is decoded through Qt to check the pixels that the windows would show.
 * The expected colours come from the generator's own green scale, with the two end colours also
 * written out as numbers.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "tests/artwork/picture_names.h"
#include "tests/artwork/picture_reader.h"
#include "tests/artwork/qt_image.h"
#include "tools/artwork/image.h"

namespace {

using artwork::Rgb;
using artwork_test::ParseGif;
using artwork_test::QtImage;
using artwork_test::ReadFile;
using artwork_test::ResourcePath;

// A level of the scale as an opaque Qt colour, comparable with the pixels of the decoded ARGB
// image.
QRgb Green(int level) {
  const Rgb c = artwork::TitleGreen(level);
  return qRgb(c.r, c.g, c.b);
}

TEST(TitleStripFile, IsAOneFrameGif89aWithAGlobalPaletteAndNoTransparency) {
  const auto gif = ParseGif(ReadFile(ResourcePath("imgTitulek.gif")));
  EXPECT_EQ(gif.signature, "GIF89a");
  EXPECT_EQ(gif.width, 210);
  EXPECT_EQ(gif.height, 14);
  EXPECT_TRUE(gif.globalTable);
  EXPECT_EQ(gif.globalTableEntries, 256);
  EXPECT_EQ(gif.blocks, (std::vector<std::string>{"control", "image", "trailer"}));
  // Bit 0 of the packed byte marks a transparent colour. The field starts at -1, whose bit 0 is
  // set, so a file without a control block fails here too.
  EXPECT_EQ(gif.controlFlags & 0x01, 0) << "the control extension sets a transparent colour";
  EXPECT_EQ(gif.imageLeft, 0);
  EXPECT_EQ(gif.imageTop, 0);
  EXPECT_EQ(gif.imageWidth, 210);
  EXPECT_EQ(gif.imageHeight, 14);
  EXPECT_FALSE(gif.interlaced);
  EXPECT_FALSE(gif.localTable);
  EXPECT_FALSE(gif.bytesAfterTrailer);
}

TEST(TitleStripFile, PaletteHoldsOnlyTheSixteenGreens) {
  const auto gif = ParseGif(ReadFile(ResourcePath("imgTitulek.gif")));
  // The loop below indexes 256 entries, so a shorter palette has to end the test here.
  ASSERT_EQ(gif.palette.size(), 256u);
  EXPECT_EQ(gif.palette[0], (Rgb{0x04, 0x02, 0x04}));
  EXPECT_EQ(gif.palette[15], (Rgb{0x04, 0xFE, 0x04}));
  for (int i = 0; i < 256; ++i) {
    const Rgb& c = gif.palette[i];
    EXPECT_TRUE(c.r == 4 && c.b == 4) << "entry " << i;
    if (i < 16) {
      EXPECT_EQ(c, artwork::TitleGreen(i)) << "entry " << i;
    }
    // Each green must be brighter than the one before, so a higher level never looks darker.
    if (i > 0 && i < 16) {
      EXPECT_GT(c.g, gif.palette[i - 1].g) << "entry " << i;
    }
    // The 240 unused entries repeat the darkest colour.
    if (i >= 16) {
      EXPECT_EQ(c, gif.palette[0]) << "entry " << i;
    }
  }
}

TEST(TitleStripFile, ShowsGreensOnlyWithDarkEdgesAndTextFromColumnThree) {
  const QImage strip = QtImage("imgTitulek.gif");
  // A picture that fails to load is a null image of size 0 by 0, and the test ends here before any
  // pixel is read.
  ASSERT_EQ(strip.size(), QSize(210, 14));
  std::set<QRgb> greens;
  for (int level = 0; level < artwork::kTitleLevels; ++level) {
    greens.insert(Green(level));
  }
  int brightAtStart = 0;
  for (int y = 0; y < 14; ++y) {
    for (int x = 0; x < 210; ++x) {
      const QRgb p = strip.pixel(x, y);
      ASSERT_TRUE(greens.count(p)) << "pixel " << x << "," << y;
      // The top and bottom rows and the first three columns must be the darkest green.
      if (y == 0 || y == 13 || x < 3) {
        EXPECT_EQ(p, Green(0)) << "pixel " << x << "," << y;
      }
      // Red and blue are the same in all levels, so the green channel alone ranks brightness. One
      // pixel of level 8 or more in columns 3 to 5 is enough.
      if (x >= 3 && x <= 5 && qGreen(p) >= qGreen(Green(8))) {
        ++brightAtStart;
      }
    }
  }
  EXPECT_GT(brightAtStart, 0) << "the caption does not begin at column 3";
}

}  // namespace
