#pragma once

#include <cstdint>
#include <vector>

#include "textview/face_advances.h"
#include "textview/line_index.h"
#include "textview/text_store.h"

namespace textview {

// Where a store's paragraphs break into lines, in one face, at one line width
// and one wrap mode: a line at a time, or a paragraph whose every unit has the
// same advance by arithmetic.
//
// The rules are those of Qt's own text layout for a plain paragraph: a line
// holds what fits its width; with word wrapping it breaks after the last
// break opportunity that fits (after white space other than a no-break space,
// after a soft hyphen, and between two other characters where the Unicode
// line breaking allows it: char_classes.h), and anywhere within a run without
// one that is wider than a line; white space at a line's end hangs past the
// width; U+2028 ends a line; a tab advances to the next tab stop.
class LineBreaker {
 public:
  using Position = TextStore::Position;
  using Advance = FaceAdvances::Advance;
  using Paragraph = LineIndex::Paragraph;
  enum class Wrap { kAnywhere, kAtWordBoundaryOrAnywhere };

  // Results of UniformAdvance besides an advance.
  static constexpr Advance kNotUniform = -1;
  static constexpr Advance kAnyAdvance = -2;

  LineBreaker(const TextStore& store, FaceAdvances advances, Advance width, Advance tabStop,
              Wrap wrap);

  // A breaker of the same lines for another thread: its advances are a
  // frozen view of this one's tables (FaceAdvances::Frozen), so that Lay may
  // throw FaceAdvances::Unasked where this one would ask the face.
  LineBreaker Frozen() const;
  void Ask(const FaceAdvances::Unasked& unasked) { advances_.Ask(unasked); }

  Wrap WrapMode() const { return wrap_; }
  Advance Width() const { return width_; }

  Position UnitsPerLine(Advance advance) const;
  Position ArithmeticLines(Position length, Advance advance) const;
  // The common advance of units [from, to) if all are ordinary and share
  // `advance` (or any, kAnyAdvance), else kNotUniform.
  Advance UniformAdvance(Position from, Position to, Advance advance);
  // Where the line that starts at `start` in a paragraph ending at
  // `paragraphEnd` ends and the next begins.
  Position BreakLine(Position start, Position paragraphEnd);
  // The same by the plain loop, which reads the Unicode rules between every
  // two letters too: BreakLine goes by a run of letters at once, and the
  // tests hold it to this.
  Position BreakLinePlain(Position start, Position paragraphEnd);
  // A paragraph's lines, broken from its start.
  Paragraph Lay(Position paragraphStart, Position paragraphEnd);
  // The same, but for its starts, which are appended to `starts`: lines
  // broken on another thread allocate once for many paragraphs.
  Paragraph LayOnto(Position paragraphStart, Position paragraphEnd,
                    std::vector<std::uint32_t>& starts);
  // Where the word that ends at `position` starts, if it is narrower than a
  // line (else, or wrapping anywhere, negative).
  Position WordStart(Position paragraphStart, Position position);

  // How lines broken again from a line on ended, and how many were broken.
  enum class End { kParagraph, kMet, kCut };
  struct Run {
    End end = End::kParagraph;
    Position broken = 0;
  };
  // Breaks a paragraph's lines again from the one that starts at `line`,
  // appending where each next one starts (relative to the paragraph) to
  // `starts`: the one routine that a layout, an edit and idle settling
  // break lines with. It stops at the paragraph's end; before a start for
  // which `meets(next)` says an old line starts there, so the old lines
  // from it on stand (kMet); or after a start for which `cut(next, count)`
  // says `count` lines are enough for now (kCut).
  template <typename Meets, typename Cut>
  Run BreakOn(Position paragraphStart, Position paragraphEnd, Position line,
              std::vector<std::uint32_t>& starts, Meets meets, Cut cut) {
    Run run;
    for (Position count = 0;;) {
      ++run.broken;
      const Position next = BreakLine(line, paragraphEnd);
      if (next >= paragraphEnd) {
        // A line break that ends the paragraph leaves an empty line after it.
        if (line < paragraphEnd && store_->At(paragraphEnd - 1) == u'\u2028') {
          starts.push_back(static_cast<std::uint32_t>(paragraphEnd - paragraphStart));
        }
        run.end = End::kParagraph;
        return run;
      }
      if (meets(next)) {
        run.end = End::kMet;
        return run;
      }
      starts.push_back(static_cast<std::uint32_t>(next - paragraphStart));
      line = next;
      if (cut(next, ++count)) {
        run.end = End::kCut;
        return run;
      }
    }
  }

 private:
  class Reader;

  template <bool kLetterRuns>
  Position BreakFrom(Position start, Position paragraphEnd, bool anywhere);

  const TextStore* store_;  // a pointer, so that a layout may be moved into another
  FaceAdvances advances_;
  Advance width_;
  Advance tabStop_;
  Wrap wrap_;
  // Where Lay gathers a paragraph's starts, so that each is allocated once at its size.
  std::vector<std::uint32_t> starts_;
};

}  // namespace textview
