/*
 * Checks the icon files both as raw data and as drawings. Each test parses the files afresh into a
 * colour bitmap and a transparency mask, and one also compares these with what Qt decodes. The
 * first tests hold for every icon in kIconFormats: size, depth, palette and mask. The later ones
 * pin down single drawings by their strokes, colours, outlines and bounds. Colours are compared
 * exactly, since nothing in these bitmaps is lossy.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>
#include <utility>
#include <vector>

#include "tests/artwork/picture_names.h"
#include "tests/artwork/picture_reader.h"
#include "tests/artwork/qt_image.h"

namespace {

using artwork::Rgb;
using artwork_test::IconFile;
using artwork_test::ParseIcon;
using artwork_test::ReadFile;
using artwork_test::ResourcePath;

constexpr Rgb kBlack{0, 0, 0}, kGreen{0x00, 0xFF, 0x00}, kRed{0xFF, 0x00, 0x00};
constexpr Rgb kDarkRed{0x80, 0x00, 0x00}, kDarkGreen{0x00, 0x80, 0x00}, kGrey{0x80, 0x80, 0x80};
constexpr Rgb kSilver{0xC0, 0xC0, 0xC0}, kYellow{0xFF, 0xFF, 0x00}, kMagenta{0xFF, 0x00, 0xFF};
constexpr Rgb kCyan{0x00, 0xFF, 0xFF}, kWhite{0xFF, 0xFF, 0xFF};

IconFile Icon(std::string_view name) { return ParseIcon(ReadFile(ResourcePath(name))); }

// The standard 16-colour palette, in index order.
const std::vector<Rgb> kStandardColours = {
    {0x00, 0x00, 0x00}, {0x80, 0x00, 0x00}, {0x00, 0x80, 0x00}, {0x80, 0x80, 0x00},
    {0x00, 0x00, 0x80}, {0x80, 0x00, 0x80}, {0x00, 0x80, 0x80}, {0x80, 0x80, 0x80},
    {0xC0, 0xC0, 0xC0}, {0xFF, 0x00, 0x00}, {0x00, 0xFF, 0x00}, {0xFF, 0xFF, 0x00},
    {0x00, 0x00, 0xFF}, {0xFF, 0x00, 0xFF}, {0x00, 0xFF, 0xFF}, {0xFF, 0xFF, 0xFF},
};

struct IconFormat {
  std::string_view name;
  int size, bits;
};
// A row here puts an icon through the format test and the Qt test. The size stands for width and
// height alike, and a depth of 4 also demands the standard palette.
constexpr IconFormat kIconFormats[] = {
    {"imgEndOff.ico", 15, 24}, {"imgEndOn.ico", 15, 24}, {"imgMinOff.ico", 15, 24},
    {"imgMinOn.ico", 15, 24},  {"imgEnter.ico", 32, 4},  {"imgDelete.ico", 32, 4},
    {"imgExit.ico", 32, 4},    {"imgOProg.ico", 32, 4},  {"AppIcon.ico", 32, 24},
};

TEST(IconFiles, HoldOneImageOfTheirSizeAndDepth) {
  for (const IconFormat& f : kIconFormats) {
    SCOPED_TRACE(std::string(f.name));
    const IconFile icon = Icon(f.name);
    EXPECT_EQ(icon.images, 1);
    EXPECT_EQ(icon.directoryWidth, f.size);
    EXPECT_EQ(icon.directoryHeight, f.size);
    EXPECT_EQ(icon.width, f.size);
    EXPECT_EQ(icon.height, f.size);
    EXPECT_EQ(icon.directoryBits, f.bits);
    EXPECT_EQ(icon.bits, f.bits);
    // The directory gives the palette length for 4-bit images and 0 for 24-bit ones, which need no
    // palette.
    EXPECT_EQ(icon.directoryColours, f.bits == 4 ? 16 : 0);
    if (f.bits == 4) {
      // The comparison covers the order as well as the colours, because 4-bit pixels are indices
      // into this list.
      EXPECT_EQ(icon.palette, kStandardColours);
    }
  }
}

// Whatever the mask hides must show the black window, also where a reader
// ignores the mask; where it shows, Qt must show the bitmap's own colour.
TEST(IconFiles, QtShowsTheColourBitmapThroughTheMask) {
  for (const IconFormat& f : kIconFormats) {
    SCOPED_TRACE(std::string(f.name));
    const IconFile icon = Icon(f.name);
    const QImage shown = artwork_test::QtImage(f.name);
    // Fatal, because the loops below read Qt's image at coordinates taken from the table.
    ASSERT_EQ(shown.size(), QSize(f.size, f.size));
    for (int y = 0; y < f.size; ++y) {
      for (int x = 0; x < f.size; ++x) {
        const Rgb c = icon.colours.At(x, y);
        const QRgb p = shown.pixel(x, y);
        if (icon.Transparent(x, y)) {
          // The bitmap is read here without its mask, so a colour left under a transparent pixel
          // is found even though Qt hides it.
          EXPECT_EQ(c, kBlack) << "transparent pixel " << x << "," << y << " is not black";
          EXPECT_EQ(qAlpha(p), 0) << x << "," << y;
        } else {
          EXPECT_EQ(p, qRgba(c.r, c.g, c.b, 255)) << x << "," << y;
        }
      }
    }
  }
}

// Counts the pixels the mask hides; each true flag adds 1.
int TransparentCount(const IconFile& icon) {
  int n = 0;
  for (bool t : icon.transparent) {
    n += t;
  }
  return n;
}

TEST(IconFiles, WindowButtonsAndTheWindowIconAreOpaque) {
  for (std::string_view name :
       {"imgEndOff.ico", "imgEndOn.ico", "imgMinOff.ico", "imgMinOn.ico", "AppIcon.ico"}) {
    EXPECT_EQ(TransparentCount(Icon(name)), 0) << name;
  }
}

TEST(IconFiles, OffAndOnDifferOnlyInTheStrokeColour) {
  for (auto [offName, onName] :
       {std::pair{"imgEndOff.ico", "imgEndOn.ico"}, std::pair{"imgMinOff.ico", "imgMinOn.ico"}}) {
    SCOPED_TRACE(offName);
    const IconFile off = Icon(offName), on = Icon(onName);
    int strokes = 0;
    for (int y = 0; y < 15; ++y) {
      for (int x = 0; x < 15; ++x) {
        const Rgb a = off.colours.At(x, y), b = on.colours.At(x, y);
        // The "off" icon leads: its green must turn red, and whatever is not green must be black
        // in both icons. This holds the two shapes equal pixel by pixel.
        if (a == kGreen) {
          EXPECT_EQ(b, kRed) << x << "," << y;
          ++strokes;
        } else {
          EXPECT_EQ(a, kBlack) << x << "," << y;
          EXPECT_EQ(b, kBlack) << x << "," << y;
        }
      }
    }
    // Two wholly black icons would pass the loops, so at least one stroke pixel is required.
    EXPECT_GT(strokes, 0);
  }
}

// Draws an icon as text, one string per row, so a shape can be compared with a literal. Any colour
// but black becomes '#', and the mask is not consulted. Index the result as rows[y][x].
std::vector<std::string> StrokeRows(std::string_view name) {
  const IconFile icon = Icon(name);
  std::vector<std::string> rows;
  for (int y = 0; y < icon.height; ++y) {
    std::string row;
    for (int x = 0; x < icon.width; ++x) {
      row += icon.colours.At(x, y) == kBlack ? '.' : '#';
    }
    rows.push_back(row);
  }
  return rows;
}

TEST(IconFiles, CloseButtonIsACornerToCornerCrossWithABlackMargin) {
  const auto rows = StrokeRows("imgEndOff.ico");
  for (int i = 0; i < 15; ++i) {
    for (int j = 0; j < 15; ++j) {
      // Together the two symmetries carry the checks on the top row and left column over to the
      // other two sides: the mirror gives the right column, and the diagonal then gives the bottom
      // row.
      EXPECT_EQ(rows[i][j], rows[j][i]) << "not symmetric across the diagonal at " << j << "," << i;
      EXPECT_EQ(rows[i][j], rows[i][14 - j]) << "not symmetric left to right at " << j << "," << i;
    }
    EXPECT_EQ(rows[0][i], '.') << "margin";
    EXPECT_EQ(rows[i][0], '.') << "margin";
    // The margin takes indices 0 and 14, so the diagonal stroke runs from 1 to 13.
    if (i >= 1 && i <= 13) {
      EXPECT_EQ(rows[i][i], '#') << "the stroke misses " << i << "," << i;
    }
  }
  // 2 px wide at the ends, 3 px between them.
  EXPECT_EQ(rows[1], ".##.........##.");
  // Row 4 has its strokes centred on columns 4 and 10. At row 1 the same width would cover columns
  // 0 to 2, but the margin takes column 0 and leaves two pixels.
  EXPECT_EQ(rows[4], "...###...###...");
}

TEST(IconFiles, MinimizeButtonIsALowBar) {
  const auto rows = StrokeRows("imgMinOff.ico");
  for (int y = 0; y < 15; ++y) {
    // The bar fills columns 2 to 12 of rows 10 and 11; every other row must be empty.
    EXPECT_EQ(rows[y], y == 10 || y == 11 ? "..###########.." : "...............") << "row " << y;
  }
}

TEST(IconFiles, ExitButtonIsTransparentAtItsFourCornersOnly) {
  const IconFile icon = Icon("imgExit.ico");
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      const bool corner = (x == 0 || x == 31) && (y == 0 || y == 31);
      // Compared both ways: a corner that is opaque fails, and so does a transparent pixel
      // anywhere else.
      EXPECT_EQ(icon.Transparent(x, y), corner) << x << "," << y;
    }
  }
}

TEST(IconFiles, DrawingsOfTheOtherActionsStandOnTransparency) {
  for (std::string_view name : {"imgEnter.ico", "imgDelete.ico", "imgOProg.ico"}) {
    const IconFile icon = Icon(name);
    EXPECT_TRUE(icon.Transparent(31, 0)) << name;
    EXPECT_TRUE(icon.Transparent(0, 31)) << name;
    const int transparent = TransparentCount(icon);
    // Of 1024 pixels, more than 128 and fewer than 896 must be transparent, which rules out both a
    // nearly full square and a nearly empty one.
    EXPECT_GT(transparent, 32 * 32 / 8) << name;
    EXPECT_LT(transparent, 32 * 32 * 7 / 8) << name;
  }
}

// Each action icon is drawn only in the colours its picture names, so that
// no stray palette colour (an olive pencil point, say) slips in.
TEST(IconFiles, ActionIconsUseOnlyTheColoursOfTheirDrawing) {
  const struct {
    std::string_view name;
    std::vector<Rgb> colours;
  } drawings[] = {
      {"imgEnter.ico", {kBlack, kWhite, kCyan, kSilver, kGrey, kYellow, kDarkGreen}},
      {"imgDelete.ico", {kBlack, kMagenta, kWhite, kSilver, kYellow, kDarkRed, kDarkGreen}},
      {"imgExit.ico", {kBlack, kSilver, kWhite, kGrey}},
      {"imgOProg.ico", {kBlack, kWhite, kGrey, kSilver, kRed}},
  };
  for (const auto& d : drawings) {
    const IconFile icon = Icon(d.name);
    for (int y = 0; y < 32; ++y) {
      for (int x = 0; x < 32; ++x) {
        const Rgb c = icon.colours.At(x, y);
        // Colours under the mask are exempt. The check runs one way only: a listed colour that the
        // drawing never uses goes unnoticed.
        EXPECT_TRUE(icon.Transparent(x, y) ||
                    std::find(d.colours.begin(), d.colours.end(), c) != d.colours.end())
            << d.name << " has #" << std::hex << int{c.r} << "," << int{c.g} << "," << int{c.b}
            << std::dec << " at " << x << "," << y;
      }
    }
  }
}

// Where a drawing meets the transparency around it, its edge is black: no
// coloured pixel stands open to the window beside it.
TEST(IconFiles, DrawingsOnTransparencyHaveAClosedBlackOutline) {
  for (std::string_view name : {"imgEnter.ico", "imgDelete.ico"}) {
    const IconFile icon = Icon(name);
    for (int y = 0; y < 32; ++y) {
      for (int x = 0; x < 32; ++x) {
        // Only opaque coloured pixels can break the outline, so black and transparent ones are
        // passed over.
        if (icon.Transparent(x, y) || icon.colours.At(x, y) == kBlack) {
          continue;
        }
        for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
          const int nx = x + dx, ny = y + dy;
          // Only the four side neighbours count, so a coloured pixel may touch transparency at a
          // corner. The icon's own border does not count as open, and testing it first keeps the
          // mask lookup in range.
          const bool inside = nx >= 0 && ny >= 0 && nx < 32 && ny < 32;
          EXPECT_FALSE(inside && icon.Transparent(nx, ny))
              << name << ": the outline is open at " << x << "," << y;
        }
      }
    }
  }
}

// The pencil lies along the page's upper-right edge, its point towards the
// top corner: beyond the yellow body's upper-left end, up to the white page,
// it is black.
TEST(IconFiles, TranslatePencilHasABlackPoint) {
  const IconFile icon = Icon("imgEnter.ico");
  // Above the largest possible x + y, 31 + 31 = 62, so it stays 64 when no pixel is yellow.
  int end = 64;
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      if (icon.colours.At(x, y) == kYellow) {
        // x + y is constant along a line from lower left to upper right, so the smallest sum marks
        // the upper-left end of the yellow body.
        end = std::min(end, x + y);
      }
    }
  }
  ASSERT_LT(end, 64) << "no pencil";
  int point = 0;
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      if (x + y != end || icon.colours.At(x, y) != kYellow) {
        continue;
      }
      // From each yellow pixel on that end line, walks diagonally up and left until the white page
      // or the icon's border: from 10,12 it visits 9,11, then 8,10. Every pixel on the way must be
      // black.
      for (int px = x - 1, py = y - 1; px >= 0 && py >= 0; --px, --py) {
        if (icon.colours.At(px, py) == kWhite) {
          break;
        }
        EXPECT_EQ(icon.colours.At(px, py), kBlack) << "the point at " << px << "," << py;
        ++point;
      }
    }
  }
  // If white touched the yellow end directly, each walk would stop at once without a failure; the
  // count catches that.
  EXPECT_GT(point, 0) << "the pencil ends without a point";
}

// The hover captions lie over these corners of their pictures and must hide
// nothing of them.
TEST(IconFiles, CornersUnderTheHoverCaptionsAreTransparentOrBlack) {
  // Rectangles in icon pixels, from the left and top edges. The one for imgExit.ico covers columns
  // 8 to 31 of row 0 alone.
  const struct {
    std::string_view name;
    int left, top, width, height;
  } covered[] = {
      {"imgEnter.ico", 0, 24, 9, 8},
      {"imgDelete.ico", 0, 16, 9, 16},
      {"imgExit.ico", 8, 0, 24, 1},
  };
  for (const auto& c : covered) {
    const IconFile icon = Icon(c.name);
    for (int y = c.top; y < c.top + c.height; ++y) {
      for (int x = c.left; x < c.left + c.width; ++x) {
        // Either kind passes because both look black on the black window.
        EXPECT_TRUE(icon.Transparent(x, y) || icon.colours.At(x, y) == kBlack)
            << c.name << " " << x << "," << y;
      }
    }
  }
}

TEST(IconFiles, WindowIconIsAPureGreenLetterOnBlack) {
  const IconFile icon = Icon("AppIcon.ico");
  // The bounds start inside out, so the first green pixel sets all four. With no green at all the
  // width comes to -1 - 32 + 1 = -32 and fails the check below.
  int left = 32, right = -1, top = 32, bottom = -1;
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      const Rgb c = icon.colours.At(x, y);
      ASSERT_TRUE(c == kGreen || c == kBlack) << x << "," << y;
      if (c == kGreen) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
    }
  }
  // About 21 x 29 px.
  EXPECT_NEAR(right - left + 1, 21, 2);
  // Both edges belong to the letter, hence the + 1. Heights from 27 to 31 pass.
  EXPECT_NEAR(bottom - top + 1, 29, 2);
}

}  // namespace
