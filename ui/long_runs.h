#pragma once

#include <QFont>
#include <QString>
#include <array>
#include <vector>

class QTextDocument;

namespace dorvexa {

// The runs of a document's text without a break opportunity that are wider
// than a line: a box wraps at words while there are none, and anywhere once
// one is present, because Qt's word wrapping costs the square of the length of
// such a run (every Morse line longer than the box is one).
//
// Kept current from the document's contentsChange in time proportional to the
// change, not to the text: an edit inside a 20 M-character Morse line reads
// the edited characters and at most about a line's worth around them.
class LongRuns {
 public:
  struct Run {
    int start;  // document positions, the end one past the last character
    int end;
    bool operator==(const Run&) const = default;
  };

  explicit LongRuns(QTextDocument& document);

  // Measures with this font against this line width from now on, and scans
  // the whole text again.
  void Measure(const QFont& font, qreal lineWidth);

  // The document's contentsChange, with its arguments.
  void Change(int position, int removed, int added);

  bool Any() const { return !runs_.empty(); }
  const std::vector<Run>& Runs() const { return runs_; }

  // Where a line may break: white space and line breaks, but not a no-break space.
  static bool IsBreak(QChar c);

 private:
  qreal Advance(QChar c);
  int TextEnd() const;

  // Splits [from, to) into runs and keeps the long ones. The `quiet` stretches
  // hold no break and are read only until their run is known to be long;
  // `added` is the text from `addedFrom` on, read from it instead of the document.
  void Scan(int from, int to, const std::array<Run, 2>& quiet, int addedFrom, const QString& added);

  QTextDocument& document_;
  QFont font_;
  qreal lineWidth_ = 0;
  std::vector<float> advances_;  // per UTF-16 code unit, negative until measured
  std::vector<Run> runs_;        // in text order, never touching
};

}  // namespace dorvexa
