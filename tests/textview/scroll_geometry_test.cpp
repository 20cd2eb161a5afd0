#include "textview/scroll_geometry.h"

#include <gtest/gtest.h>

namespace textview::scroll {
namespace {

TEST(ScrollGeometry, RowsRoundDownAboveTheTopToo) {
  struct Case {
    int offset;
    Line rows;
  };
  for (const Case c : {Case{0, 0}, {9, 0}, {10, 1}, {25, 2}, {-1, -1}, {-10, -1}, {-11, -2}}) {
    EXPECT_EQ(RowsTo(c.offset, 10), c.rows) << c.offset;
  }
}

TEST(ScrollGeometry, LinesWhollyInViewLeaveTheMargins) {
  struct Case {
    int viewHeight, lines;
  };
  // A 4 px margin above and below, and the pixel Qt keeps below them.
  for (const Case c : {Case{0, 0}, {8, 0}, {9, 0}, {18, 0}, {19, 1}, {109, 10}, {108, 9}}) {
    EXPECT_EQ(FullyVisibleLines(c.viewHeight, 4, 10), c.lines) << c.viewHeight;
  }
}

TEST(ScrollGeometry, TheTopOffsetRoundsByTheLastScroll) {
  // Lines 15 px high, 14.4 before rounding, in a paragraph from line 10.
  EXPECT_EQ(TopOffset(0, 0, 15, 14.4, false, 4), -4);
  EXPECT_EQ(TopOffset(10, 10, 15, 14.4, false, 4), 0);
  EXPECT_EQ(TopOffset(13, 10, 15, 14.4, false, 4), 2 * 15 + 14);
  EXPECT_EQ(TopOffset(13, 10, 15, 14.4, true, 4), 2 * 15 + 15);
}

TEST(ScrollGeometry, AnEditThatPushesTheTopUpRoundsDownWhenTheKeptLineIsGone) {
  struct Case {
    Line keptIndex, keptFirst, keptLines, newTop;
    bool beginsParagraph, down;
  };
  // The top was kept 30 lines into a paragraph that begins at line 5.
  const Case cases[] = {
      {30, 5, 31, 20, false, false},  // the line is still there
      {30, 5, 30, 20, false, false},  // the paragraph's last line
      {30, 5, 29, 20, false, true},   // gone: down from the paragraph's start
      {30, 5, 12, 5, true, false},    // the paragraph's first line: no fraction
      {30, 5, 12, 3, false, false},   // above that paragraph: up, as it was
      {30, 5, 2, 8, true, false},     // a later paragraph's first line
      {30, 5, 2, 8, false, true},     // a later paragraph's second line
  };
  for (const Case& c : cases) {
    EXPECT_EQ(
        PushedUpRoundsDown(c.keptIndex, c.keptFirst, c.keptLines, c.newTop, c.beginsParagraph),
        c.down)
        << c.keptLines << ' ' << c.newTop;
  }
}

TEST(ScrollGeometry, PageUp) {
  struct Case {
    Line first, pageTop, top;
  };
  const Case cases[] = {
      {10, 25, 13},   // within the paragraph: the first line wholly below the page's top
      {10, 0, 9},     // at the paragraph's first line: the line above
      {10, -5, 9},    //
      {10, -35, 7},   // three lines and a half above: three
      {10, -100, 0},  // the text's start
      {10, -150, 0},  // past it
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PageUpTop(c.first, c.pageTop, 10), c.top) << c.pageTop;
  }
}

TEST(ScrollGeometry, PageDown) {
  const auto never = [](Line) { return false; };
  // 10 px lines, a 4 px margin; the view's bottom 200 px below line 0.
  EXPECT_EQ(PageDownTop(0, 99, 200, 10, 10, 4, never), 20);
  EXPECT_EQ(PageDownTop(0, 99, 205, 10, 9.5, 4, never), 20);
  EXPECT_EQ(PageDownTop(50, 99, 200, 10, 10, 4, never), 70);
  // The last line in view, with the bottom margin, or not quite.
  EXPECT_EQ(PageDownTop(0, 19, 204, 10, 10, 4, never), -1);
  EXPECT_EQ(PageDownTop(0, 19, 203, 10, 10, 4, never), 19);
  EXPECT_EQ(PageDownTop(0, 15, 200, 10, 10, 4, never), -1);
}

}  // namespace
}  // namespace textview::scroll
