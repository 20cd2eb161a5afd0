/*
 * Checks the about picture at three depths: the structure of its JPEG data, the rough colours of
 * the decoded image, and the exact tint of its segmented lettering. The first test parses the raw
 * bytes, while the other two look at pixels decoded by Qt. JPEG is lossy, so decoded colours are
 * compared with limits and tolerances, never for equality.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "tests/artwork/picture_names.h"
#include "tests/artwork/picture_reader.h"
#include "tests/artwork/qt_image.h"
#include "tools/artwork/about_picture.h"

namespace {

using artwork_test::ParseJpeg;
using artwork_test::ReadFile;
using artwork_test::ResourcePath;

TEST(AboutPictureFile, IsABaselineJfifWithHalfResolutionColourPlanes) {
  const auto jpeg = ParseJpeg(ReadFile(ResourcePath("imgInfo.jpg")));
  EXPECT_TRUE(jpeg.jfif) << "JFIF fixes the colour space as YCbCr";
  EXPECT_EQ(jpeg.frameMarker, 0xC0) << "not a baseline frame";
  // Each scan opens with its own 0xDA marker, so the count of these is the count of scans.
  EXPECT_EQ(std::count(jpeg.markers.begin(), jpeg.markers.end(), 0xDA), 1) << "not one scan";
  EXPECT_EQ(jpeg.precision, 8);
  EXPECT_EQ(jpeg.width, 258);
  EXPECT_EQ(jpeg.height, 154);
  ASSERT_EQ(jpeg.components.size(), 3u);
  // Each row is a component's id with its horizontal and vertical sampling factors. Brightness at
  // 2 x 2 against colour at 1 x 1 means one colour sample for each block of 2 x 2 pixels.
  const int expected[3][3] = {{1, 2, 2}, {2, 1, 1}, {3, 1, 1}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(jpeg.components[i].id, expected[i][0]);
    EXPECT_EQ(jpeg.components[i].horizontal, expected[i][1]) << "component " << i;
    EXPECT_EQ(jpeg.components[i].vertical, expected[i][2]) << "component " << i;
  }
}

TEST(AboutPictureFile, ShowsGreenOnBlack) {
  const QImage picture = artwork_test::QtImage("imgInfo.jpg");
  ASSERT_EQ(picture.size(), QSize(258, 154));
  // The margins of the picture are background; the wordmark is green.
  for (int x = 0; x < 258; ++x) {
    EXPECT_LT(qGray(picture.pixel(x, 0)), 24) << "top row, column " << x;
    EXPECT_LT(qGray(picture.pixel(x, 153)), 24) << "bottom row, column " << x;
  }
  int green = 0;
  for (int y = 0; y < 154; ++y) {
    for (int x = 0; x < 258; ++x) {
      const QRgb p = picture.pixel(x, y);
      if (qGreen(p) > 160 && qRed(p) < 110 && qBlue(p) < 110) {
        ++green;
      }
    }
  }
  // 258 * 154 / 20 is 1986 in whole numbers, so about a twentieth of the picture must be clearly
  // green.
  EXPECT_GT(green, 258 * 154 / 20);
}

// The segmented lettering is thin, and JPEG keeps its colour at half the
// resolution: measured as the windows decode it, on the pixels its bars
// cover, it must still show its pale green, not a grey one.
TEST(AboutPictureFile, SegmentedTextShowsItsPaleGreen) {
  constexpr int kPale[3] = {0x40, 0xD8, 0x40};
  constexpr int kTolerance = 16;
  const QImage picture = artwork_test::QtImage("imgInfo.jpg");
  const artwork::CoverageMap text = artwork::AboutSegmentedText();
  // The coverage map and the picture are read at the same coordinates, so their sizes must agree
  // before the loops.
  ASSERT_EQ(picture.size(), QSize(text.width, text.height));
  std::vector<int> channels[3];
  QRgb brightest = 0;
  for (int y = 0; y < text.height; ++y) {
    for (int x = 0; x < text.width; ++x) {
      // Pixels a bar covers only in part blend with the background and would pull the measured
      // colour down.
      if (text.At(x, y) < 0.9) {
        continue;
      }
      const QRgb p = picture.pixel(x, y);
      channels[0].push_back(qRed(p));
      channels[1].push_back(qGreen(p));
      channels[2].push_back(qBlue(p));
      if (qGreen(p) > qGreen(brightest)) {
        brightest = p;
      }
    }
  }
  // Also keeps the median step below off empty lists; the three channels grow together, so one
  // size speaks for all.
  ASSERT_GT(channels[0].size(), 300u) << "the bars cover too few pixels to judge";
  const auto hex = [](QRgb p) { return QColor(p).name().toStdString(); };
  int median[3];
  for (int c = 0; c < 3; ++c) {
    // Each channel gets its own median, so the typical colour need not occur in any single pixel.
    auto middle = channels[c].begin() + static_cast<long>(channels[c].size() / 2);
    std::nth_element(channels[c].begin(), middle, channels[c].end());
    median[c] = *middle;
  }
  const QRgb typical = qRgb(median[0], median[1], median[2]);
  for (int c = 0; c < 3; ++c) {
    EXPECT_LE(std::abs(median[c] - kPale[c]), kTolerance) << "typical bar pixel " << hex(typical);
  }
  // These limits are one-sided: the brightest pixel needs green of at least 216 - 16 = 200, with
  // red and blue at most 64 + 16 = 80. A washed-out pixel fails on red and blue however bright its
  // green is.
  EXPECT_GE(qGreen(brightest), kPale[1] - kTolerance) << "brightest bar pixel " << hex(brightest);
  EXPECT_LE(qRed(brightest), kPale[0] + kTolerance) << "brightest bar pixel " << hex(brightest);
  EXPECT_LE(qBlue(brightest), kPale[2] + kTolerance) << "brightest bar pixel " << hex(brightest);
}

}  // namespace
