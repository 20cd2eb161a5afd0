#pragma once

#include <QFont>
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

#include "textview/char_classes.h"

namespace dorvexa {

class TextView;

// The runs of a box's text without a break opportunity that are wider
// than a line, in each of the box's two faces: a box wraps at words while
// there are none in its face, and anywhere once one is present (every Morse
// line longer than the box is one).
//
// Kept current from the box's contentsChange in time proportional to the
// change, not to the text: an edit inside a 20 M-character Morse line reads
// the edited characters and at most about a line's worth around them. Both
// faces are measured at once, so a direction switch reads nothing.
class LongRuns {
 public:
  static constexpr int kFaces = 2;

  struct Run {
    qsizetype start;  // text positions, the end one past the last character
    qsizetype end;
    std::uint8_t wideIn;  // bit f: wider than a line in face f
    bool operator==(const Run&) const = default;
  };

  explicit LongRuns(const TextView& text);

  // Measures with these faces against this line width from now on, and scans
  // the whole text again.
  void Measure(const std::array<QFont, kFaces>& faces, qreal lineWidth);

  // The box's contentsChange, with its arguments.
  void Change(qsizetype position, qsizetype removed, qsizetype added);

  bool Any(int face) const { return wideCount_[static_cast<std::size_t>(face)] > 0; }

  // The faces (bit f for face f) in which a text holds a run wider than a
  // line, read until it is known for both: what a text about to be set
  // needs, before it is set.
  std::uint8_t WideIn(QStringView text);
  const std::vector<Run>& Runs() const { return runs_; }

  // Where a line may break, as the boxes' line breaking reads it: white
  // space and line breaks but not a no-break space, U+200B, a soft hyphen.
  static bool IsBreak(QChar c) { return BreaksAfter(ClassOf(c.unicode())); }

 private:
  class Walk;

  float Measured(std::size_t face, char16_t unit);
  void FeedInPieces(Walk& walk, qsizetype from, qsizetype to) const;

  const TextView& text_;
  std::array<QFont, kFaces> faces_;
  qreal lineWidth_ = 0;
  // Per UTF-16 code unit and face, negative until measured.
  std::array<std::vector<float>, kFaces> advances_;
  std::vector<Run> runs_;  // in text order, never touching
  std::array<int, kFaces> wideCount_{};
};

}  // namespace dorvexa
