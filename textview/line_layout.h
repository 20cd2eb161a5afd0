#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "textview/face_advances.h"
#include "textview/line_breaker.h"
#include "textview/line_index.h"
#include "textview/text_store.h"

namespace textview {

// Where a store's text breaks into the lines a box shows, in one face, at one
// line width and one wrap mode, without shaping it: from a table of each code
// unit's advance. Kept current edit by edit in time proportional to the edit
// and the lines it moves, not to the text: a paragraph whose every unit has
// the same advance (Morse in a fixed-pitch face) breaks by arithmetic, and
// any other is broken again from the edited line until its breaks meet the
// old ones. The rules of a line are LineBreaker's.
class LineLayout {
 public:
  using Position = TextStore::Position;
  // Advances in 1/64 px, as Qt's fixed point counts them; how they are asked
  // for, see FaceAdvances.
  using Advance = FaceAdvances::Advance;
  using AdvanceOf = FaceAdvances::AdvanceOf;
  using OverhangOf = FaceAdvances::OverhangOf;
  using KerningOf = FaceAdvances::KerningOf;
  using Wrap = LineBreaker::Wrap;

  struct Line {
    Position start = 0;  // store positions; a line's end never includes its
    Position end = 0;    // paragraph's separator, but the U+2028 that ends it
    Position paragraph = 0;
  };

  LineLayout(const TextStore& store, AdvanceOf advanceOf, Advance width, Advance tabStop, Wrap wrap,
             OverhangOf overhangOf = {}, KerningOf kerningOf = {});
  ~LineLayout();  // where Paragraph is complete
  LineLayout(LineLayout&&) = default;
  LineLayout& operator=(LineLayout&&) = default;

  // Breaks the whole text again: a long one on several threads (RebuildOn).
  void Rebuild();
  // Breaks the whole text again on `threads` threads, this one among them,
  // to the same lines as on one. This one first breaks the paragraphs up to
  // `warmUp` units alone, asking the face for their advances; then each
  // thread breaks a share of the rest with what was asked so far, handing
  // back each paragraph that needs more, and this one asks the face for
  // those before they are broken again.
  static constexpr Position kWarmUp = Position{1} << 15;
  void RebuildOn(unsigned threads, Position warmUp = kWarmUp);
  // The threads Rebuild breaks a text of `units` on: one per so many units,
  // up to a few. A thread's share is worth its start, and its copy of the
  // advances, from about a millisecond of breaking on.
  static constexpr Position kUnitsPerThread = Position{1} << 17;
  static unsigned ThreadsFor(Position units);
  // Follows one Replace of the store, called right after it.
  void Apply(const TextStore::Edit& edit);

  // Where a paragraph wraps among units of different advances without
  // break opportunities (Morse in a proportional face), the lines after an
  // edit may take thousands of lines to meet the old ones again. Apply
  // breaks at most kLinesAtOnce of them (or as set) and leaves the rest
  // unsettled: each line still starts where a line may start, but the line
  // where the new breaks end may be shorter or longer than it should.
  // Settle breaks up to `lines` more of them, as the view may do when idle.
  // A later edit in that paragraph, before or after such a line, breaks at
  // most as many lines again and leaves one more, so that no key waits for
  // the lines between it and the last one settled.
  static constexpr Position kLinesAtOnce = 1024;
  void SetLinesAtOnce(Position lines) { linesAtOnce_ = std::max<Position>(lines, 1); }
  bool Settled() const { return unsettled_.paragraph < 0; }
  // True when settled.
  bool Settle(Position lines);

  Wrap WrapMode() const { return breaker_.WrapMode(); }
  Advance Width() const { return breaker_.Width(); }

  // Never less than one: an empty text shows one empty line.
  Position LineCount() const;
  Line LineAt(Position line) const;
  // The line that shows the position; a position where a line wraps belongs
  // to the line it starts.
  Position LineOf(Position position) const;
  Position FirstLineOf(Position paragraph) const;

 private:
  using Paragraph = LineIndex::Paragraph;

  // Where an edit left a paragraph it made to be broken again: from its line
  // that starts at `from` on, and at least up to `until` (both relative to
  // it), where the old lines after the edit may take over.
  struct Dirty {
    Position paragraph = 0;
    Position from = 0;
    Position until = 0;
  };

  // The advance of every unit of a paragraph [start, end) that an edit
  // leaves, if they share one, else LineBreaker::kNotUniform; `head` and
  // `tail` say whether it keeps units before and after the edit.
  Advance EditedAdvance(const TextStore::Edit& edit, Position start, Position end, bool head,
                        bool tail);
  // Where the edited paragraph's lines must be broken again from, relative
  // to it.
  Position DirtyFrom(const TextStore::Edit& edit);
  // The paragraphs an edit makes, with what it leaves of the old lines, and
  // where each must be broken again; the unsettled cuts move with the lines.
  std::vector<Paragraph> Splice(const TextStore::Edit& edit, std::vector<Dirty>& dirty);
  // The starts an edit leaves paragraph `made` of the old first paragraph's
  // up to `from` and the old last one's from `oldEnd` on, moved by `moved`.
  std::vector<std::uint32_t> StartsLeft(const TextStore::Edit& edit, Position made, Position from,
                                        Position oldEnd, Position moved);
  // The one re-breaking of a paragraph at `start`, for an edit and for
  // settling: from its line at `from` until a new start meets an old one, or
  // past `until` once `budget` lines are broken. The cuts it passes are
  // gone; cut short, where it stopped is one. How many lines it broke.
  Position BreakAgain(Paragraph& paragraph, Position start, Position from, Position until,
                      Position budget, std::vector<std::uint32_t>& cuts);

  // Breaks paragraph `paragraph` into its place in `paragraphs`.
  void Lay(LineBreaker& breaker, Position paragraph, std::vector<Paragraph>& paragraphs) const;
  // The units from the first of ascending paragraphs to the end of the last.
  Position Units(const std::vector<Position>& paragraphs) const;
  // Breaks the `pending` paragraphs (ascending) on `threads` threads, this
  // one among them; the ones handed back, once the face is asked for them.
  std::vector<Position> LayOnThreads(unsigned threads, const std::vector<Position>& pending,
                                     std::vector<Paragraph>& paragraphs);

  const TextStore* store_;  // a pointer, so that a layout may be moved into another
  LineBreaker breaker_;
  // The paragraph whose lines are not all broken again yet: `cuts` are where
  // the lines start (relative to it, in order) whose ends may be wrong; the
  // lines from each to the next follow one another as they should.
  struct Unsettled {
    Position paragraph = -1;
    std::vector<std::uint32_t> cuts;
  };
  Unsettled unsettled_;
  Position linesAtOnce_ = kLinesAtOnce;
  LineIndex lines_;
};

}  // namespace textview
