#pragma once

#include <cstdint>
#include <functional>

// The arithmetic of a plain text box's vertical scrolling, in lines of one
// height, as QPlainTextEdit does it: where the view begins within the top
// paragraph, which line is at a height, and where a page up or down goes.
// Pixels are whole but for a line's exact height, which Qt rounds one way or
// the other by the direction of the last scroll.

namespace textview::scroll {

using Line = std::int64_t;

// Whole rows of `height` from the top to `offset` pixels below it, rounded
// down: an offset above the top is a row or more above it.
Line RowsTo(int offset, int height);

// The lines wholly in a viewport, as a plain text box counts them: what fits
// above the bottom margin.
int FullyVisibleLines(int viewHeight, int margin, int height);

// How far below the top paragraph's first line (`first`) the view begins
// when `top` is the first line shown: at the bottom of the line above it, at
// that line's height before rounding, rounded up when the last scroll went
// towards the text's start and down when it went towards its end. The text's
// first line shows below the top margin.
int TopOffset(Line top, Line first, int height, double exactHeight, bool scrolledUp, int margin);

// Whether the top a plain text box is pushed up to, when an edit leaves
// fewer lines than its scroll bar's value, is rounded down as after a scroll
// towards the text's end. The box keeps the top as a line `keptIndex` into a
// paragraph, which now begins at line `keptFirst` and has `keptLines`; when
// that line is gone it scrolls as from the paragraph's start, down to
// `newTop`, unless `newTop` begins a paragraph or lies above that one.
bool PushedUpRoundsDown(Line keptIndex, Line keptFirst, Line keptLines, Line newTop,
                        bool newTopBeginsParagraph);

// The top line after a page up, where the page above begins `pageTop`
// pixels below the top paragraph's first line `first` (negative: above it):
// the first line wholly in that page.
Line PageUpTop(Line first, Line pageTop, int height);

// The top line after a page down, the view's bottom `bottom` pixels below
// the top paragraph's first line `first`: the first line that did not fit
// wholly, or the paragraph's last line when a paragraph ends within the
// page; -1 when the text's last line `last` is in view.
Line PageDownTop(Line first, Line last, Line bottom, int height, double exactHeight, int margin,
                 const std::function<bool(Line)>& endsParagraph);

}  // namespace textview::scroll
