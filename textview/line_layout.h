#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "textview/line_index.h"
#include "textview/text_store.h"

namespace dorvexa {

// Where a store's text breaks into the lines a box shows, in one face, at one
// line width and one wrap mode, without shaping it: from a table of each code
// unit's advance. Kept current edit by edit in time proportional to the edit
// and the lines it moves, not to the text: a paragraph whose every unit has
// the same advance (Morse in a fixed-pitch face) breaks by arithmetic, and
// any other is broken again from the edited line until its breaks meet the
// old ones.
//
// The rules are those of Qt's own text layout for a plain paragraph: a line
// holds what fits its width; with word wrapping it breaks after the last
// break opportunity that fits (white space other than a no-break space, and
// U+200B), and anywhere when a run without one is wider than a line; white
// space at a line's end hangs past the width; U+2028 ends a line; a tab
// advances to the next tab stop.
class LineLayout {
 public:
  using Position = TextStore::Position;
  // Advances in 1/64 px, as Qt's fixed point counts them.
  using Advance = std::int32_t;
  // The advance of one character in the face; asked once per distinct one.
  // A character beyond the Basic Multilingual Plane is asked for whole, and
  // so is a surrogate half alone.
  using AdvanceOf = std::function<Advance(char32_t character)>;
  // How far a unit's ink reaches past its advance, zero for most: Qt counts
  // it for the last unit of a line, so an "ř" or a "V" may not end a line that
  // its advance alone would fit. Asked once per distinct unit.
  using OverhangOf = std::function<Advance(char16_t unit)>;
  // What a face's kerning adds to the first unit's advance when the second
  // follows it, as Qt shapes a whole paragraph at once. Asked once per
  // distinct pair of ordinary units or white space.
  using KerningOf = std::function<Advance(char16_t first, char16_t second)>;

  enum class Wrap { kAnywhere, kAtWordBoundaryOrAnywhere };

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

  Wrap WrapMode() const { return wrap_; }
  Advance Width() const { return width_; }

  // Never less than one: an empty text shows one empty line.
  Position LineCount() const;
  Line LineAt(Position line) const;
  // The line that shows the position; a position where a line wraps belongs
  // to the line it starts.
  Position LineOf(Position position) const;
  Position FirstLineOf(Position paragraph) const;

 private:
  using Paragraph = LineIndex::Paragraph;
  class Reader;

  Advance AdvanceOfUnit(char16_t unit);
  Advance OverhangOfUnit(char16_t unit);
  // The unit's advance with its kerning to the next one (0: none).
  Advance PairAdvance(char16_t unit, char16_t next);
  Advance KernedAdvance(char16_t unit, char16_t next);
  Advance SurrogateAdvance(char16_t unit, char16_t next);
  Position UnitsPerLine(Advance advance) const;
  Position ArithmeticLines(Position length, Advance advance) const;
  // The common advance of units [from, to) if all are ordinary and share
  // `advance` (or any, when negative), else a negative value.
  Advance UniformAdvance(Position from, Position to, Advance advance);
  // Where the line that starts at `start` in a paragraph ending at
  // `paragraphEnd` ends and the next begins.
  Position BreakLine(Position start, Position paragraphEnd);
  Position BreakFrom(Position start, Position paragraphEnd, bool anywhere);
  Paragraph Lay(Position paragraphStart, Position paragraphEnd);
  // Where the word that ends at `position` starts, if it is narrower than a
  // line (else, or wrapping anywhere, negative).
  Position WordStart(Position paragraphStart, Position position);

  // Settles from the first cut, breaking at most `lines` lines; how many it broke.
  Position SettleCut(Position lines);

  const TextStore* store_;  // a pointer, so that a layout may be moved into another
  AdvanceOf advanceOf_;
  OverhangOf overhangOf_;
  std::vector<Advance> advances_;  // per code unit, negative until asked
  std::unordered_map<char32_t, Advance> astralAdvances_;
  std::vector<Advance> overhangs_;
  KerningOf kerningOf_;
  // The first 255 distinct units met are letters 1 to 255; the first's
  // advance kerned to the second is kept per pair of letters. Pairs of other
  // units go to a table by the pair's low bits, asked again when they collide.
  std::vector<std::uint8_t> letters_;
  unsigned letterCount_ = 0;
  std::vector<Advance> letterPairs_;
  struct Kerning {
    std::uint32_t key = 0;
    Advance advance = 0;
  };
  std::vector<Kerning> kernings_;
  // The paragraph whose lines are not all broken again yet: `cuts` are where
  // the lines start (relative to it, in order) whose ends may be wrong; the
  // lines from each to the next follow one another as they should.
  struct Unsettled {
    Position paragraph = -1;
    std::vector<std::uint32_t> cuts;
  };
  Unsettled unsettled_;
  Position linesAtOnce_ = kLinesAtOnce;
  Advance width_;
  Advance tabStop_;
  Wrap wrap_;
  LineIndex lines_;
};

}  // namespace dorvexa
