#pragma once

#include <deque>
#include <vector>

#include "hearing/morse_listener.h"

namespace hearing {

// Turns key down and key up, hop by hop, into codes and word gaps:
// - a change of key lasts at least a third of a dot (and two hops) before it
//   counts, dated back to where it began, so a noise spike or a short drop
//   neither makes nor splits a sign;
// - the dot is the length that best explains the last 48 tones and gaps as
//   tones of 1 or 3 dots and gaps of 1 dot or of 3 and more, in the log
//   domain; gaps between codes and words are measured on their own, so
//   Farnsworth spacing is read as it is sent;
// - a code is decided once the gap after it is longer than two dots, a word
//   gap once it is longer than the gaps between codes by half again.
class TimingReader {
 public:
  TimingReader(double hopSeconds, double wpmHint);

  double Dot() const { return dot_; }
  // Enough tones heard (or a speed hinted) for the speed to mean something.
  bool Warm() const { return warm_; }

  // One hop: the log-likelihood ratio of key down against key up; `time` is
  // where the hop's change would date.
  void Push(double evidence, double time, float toneHz);
  // The input ended at `time`: decides everything pending.
  void Finish(double time);

  std::vector<HeardSign>& Signs() { return signs_; }

 private:
  struct Run {
    bool mark;
    double start;
    double end;
  };

  void Commit(bool mark, double time);
  void UpdateDot();
  double WordGap() const;
  // Enough gaps between codes seen to measure a word gap against them. Until
  // then a word gap is told only when the tone after it comes, against the
  // standard 3 dots between codes.
  bool SpacingKnown() const;
  // The end of the first complete code among those pending, or -1 when the
  // gap after it has not yet come.
  double FirstCodeEnd() const;
  void Decide(double time, bool all);
  void EmitCode(const std::vector<double>& marks, double start, double end);
  void EmitWordGap(double start, double end);

  double hop_;
  double dot_;
  bool warm_;
  bool state_ = false;
  bool changing_ = false;
  double changeStart_ = 0;
  // The hops toward the change, each weighed by how sure it is.
  double weight_ = 0;
  double markStart_ = 0;
  double lastMarkEnd_ = -1;
  int marksSeen_ = 0;
  float toneHz_ = 0;
  // Tones and gaps lately, as (key down, seconds), for the speed.
  std::deque<std::pair<bool, double>> history_;
  // The tones and gaps since the last decision, in order.
  std::vector<Run> pending_;
  bool wordOpen_ = false;
  std::vector<HeardSign> signs_;
};

}  // namespace hearing
