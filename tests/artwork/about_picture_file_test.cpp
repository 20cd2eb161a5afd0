#include <gtest/gtest.h>

#include <algorithm>

#include "tests/artwork/picture_names.h"
#include "tests/artwork/picture_reader.h"
#include "tests/artwork/qt_image.h"

namespace {

using artwork_test::ParseJpeg;
using artwork_test::ReadFile;
using artwork_test::ResourcePath;

TEST(AboutPictureFile, IsABaselineJfifWithHalfResolutionColourPlanes) {
  const auto jpeg = ParseJpeg(ReadFile(ResourcePath("imgInfo.jpg")));
  EXPECT_TRUE(jpeg.jfif) << "JFIF fixes the colour space as YCbCr";
  EXPECT_EQ(jpeg.frame_marker, 0xC0) << "not a baseline frame";
  EXPECT_EQ(std::count(jpeg.markers.begin(), jpeg.markers.end(), 0xDA), 1) << "not one scan";
  EXPECT_EQ(jpeg.precision, 8);
  EXPECT_EQ(jpeg.width, 258);
  EXPECT_EQ(jpeg.height, 154);
  ASSERT_EQ(jpeg.components.size(), 3u);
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
  for (int y = 0; y < 154; ++y)
    for (int x = 0; x < 258; ++x) {
      const QRgb p = picture.pixel(x, y);
      if (qGreen(p) > 160 && qRed(p) < 110 && qBlue(p) < 110) ++green;
    }
  EXPECT_GT(green, 258 * 154 / 20);
}

}  // namespace
