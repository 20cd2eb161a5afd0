#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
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

  // Breaks the whole text again.
  void Rebuild();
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

  static constexpr std::uint32_t kNoCut = std::numeric_limits<std::uint32_t>::max();

  // The advance of every unit of a paragraph [start, end) that an edit
  // leaves, if they share one, else LineBreaker::kNotUniform; `head` and
  // `tail` say whether it keeps units before and after the edit.
  Advance EditedAdvance(const TextStore::Edit& edit, Position start, Position end, bool head,
                        bool tail);
  // Lines of `paragraph` from `brokenFrom` to `keptFrom` (old offsets) were
  // broken again and those after moved by `moved`: the unsettled cuts among
  // them are gone (`touched`: the paragraph had them), those after move, and
  // where the new lines were cut short (unless kNoCut) is one.
  void MoveCuts(Position paragraph, bool touched, std::uint32_t brokenFrom, std::uint32_t keptFrom,
                std::uint32_t moved, std::uint32_t cutAt);
  // Settles from the first cut, breaking at most `lines` lines; how many it broke.
  Position SettleCut(Position lines);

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
