/*
 * Converts between pixel offsets and line numbers with stateless functions; the divisions need a
 * `height` above zero.
 */
#include "textview/scroll_geometry.h"

#include <algorithm>
#include <cmath>

namespace textview::scroll {

Line RowsTo(int offset, int height) {
  // Division truncates toward zero, so negatives are shifted first: at height 20, -1 becomes -20 /
  // 20 = -1.
  return offset < 0 ? (offset - height + 1) / height : offset / height;
}

int FullyVisibleLines(int viewHeight, int margin, int height) {
  const int room = viewHeight - 2 * margin - 1;
  return room < 0 ? 0 : room / height;
}

int TopOffset(Line top, Line first, int height, double exactHeight, bool scrolledUp, int margin) {
  if (top == 0) {
    return -margin;
  }
  if (top == first) {
    return 0;
  }
  const auto bottom =
      static_cast<int>(scrolledUp ? std::ceil(exactHeight) : std::floor(exactHeight));
  // Only the line just above uses the exact height: three lines down, at 20 and 19.6, gives 40 +
  // 19 or 40 + 20.
  return static_cast<int>((top - 1 - first) * height + bottom);
}

bool PushedUpRoundsDown(Line keptIndex, Line keptFirst, Line keptLines, Line newTop,
                        bool newTopBeginsParagraph) {
  return keptIndex > keptLines && newTop > keptFirst && !newTopBeginsParagraph;
}

Line PageUpTop(Line first, Line pageTop, int height) {
  if (pageTop > 0) {
    return first + (pageTop + height - 1) / height;
  }
  if (-first * height >= pageTop) {
    return 0;
  }
  // The division below would yield `first` itself here, and the page up would not move.
  if (pageTop > -height) {
    return first - 1;
  }
  return first - (-pageTop) / height;
}

Line PageDownTop(Line first, Line last, Line bottom, int height, double exactHeight, int margin,
                 const std::function<bool(Line)>& endsParagraph) {
  if ((last + 1 - first) * height + margin <= bottom) {
    return -1;
  }
  const Line next = first +
                    static_cast<Line>(std::floor((static_cast<double>(bottom) - exactHeight) /
                                                 static_cast<double>(height))) +
                    1;
  const Line above = std::max(next, first) - 1;
  // A line may fit by its exact height but not by the whole one: with bottom 99, height 20 and
  // exact 18.9, `next` is first + 5, yet five rows need 100.
  if (above >= first && endsParagraph(above) &&
      (above + 1 - first) * height + (above == last ? margin : 0) > bottom) {
    return above;
  }
  return std::min(std::max(next, first), last);
}

}  // namespace textview::scroll
