#include "hearing/timing_reader.h"

#include <algorithm>
#include <cmath>

#include "hearing/code_choice.h"

namespace hearing {

namespace {

constexpr std::size_t kHistory = 48;
constexpr int kWarmMarks = 6;
constexpr double kLongestWait = 0.7;
constexpr double kLoneDotFactor = 3.5;
// Silence longer than a word gap, and how long the tone after it must last.
constexpr double kSilenceDots = 5;
constexpr double kFirstToneDots = 0.6;
constexpr double kDefaultDot = 0.06;
// The speeds searched, 4 to 70 WPM, as dot lengths on a log grid.
constexpr double kShortestDot = 1.2 / 70;
constexpr double kLongestDot = 1.2 / 4;
constexpr int kGridSteps = 160;
// What reading a gap as one between codes costs, so that a run of dots is
// not taken for dashes three times as fast.
constexpr double kSpacingCost = 0.1;
// No one element may outweigh the rest.
constexpr double kWorstCost = 1.5;
constexpr double kMostDashes = 0.65;
constexpr double kDashHeavyCost = 1.0;
// The log-likelihood ratio of a hop that counts fully toward a change of key.
constexpr double kSureEvidence = 1.5;

double Square(double x) { return x * x; }

}  // namespace

TimingReader::TimingReader(double hopSeconds, double wpmHint)
    : hop_(hopSeconds), dot_(wpmHint > 0 ? 1.2 / wpmHint : kDefaultDot), warm_(false) {}

void TimingReader::Push(double evidence, double time, float toneHz) {
  if (evidence > 0) {
    toneHz_ = toneHz;
  }
  // Until the speed is known, only what is short even at 20 WPM is taken
  // for a spike or a drop. After a long silence a tone must last longer to
  // count: there noise alone passes the threshold now and then, and no code
  // has begun.
  const double dot = warm_ ? dot_ : std::min(dot_, kDefaultDot);
  const bool afterSilence = !state_ && warm_ && time - lastMarkEnd_ > kSilenceDots * dot;
  const double shortest = std::max(2 * hop_, dot * (afterSilence ? kFirstToneDots : 1.0 / 3));
  // Each hop counts toward a change by how sure the channel is of it: a
  // clear hop fully, one near the threshold little, and a contrary hop takes
  // back as much, so at the bottom of a fade a tone that flickers about the
  // threshold is neither split nor lost to a single contrary hop.
  const double toward = std::clamp((state_ ? -evidence : evidence) / kSureEvidence, -1.0, 1.0);
  if (toward > 0) {
    if (!changing_) {
      changing_ = true;
      changeStart_ = time;
      weight_ = 0;
    }
    weight_ += toward;
    if (weight_ * hop_ >= shortest) {
      changing_ = false;
      Commit(!state_, changeStart_);
    }
  } else if (changing_) {
    weight_ += toward;
    changing_ = weight_ > 0;
  }
  Decide(time, false);
}

void TimingReader::Finish(double time) {
  changing_ = false;
  if (state_) {
    Commit(false, time);
  }
  Decide(time, true);
}

void TimingReader::Commit(bool mark, double time) {
  state_ = mark;
  if (mark) {
    if (lastMarkEnd_ >= 0) {
      // A word gap not yet told, since the gaps it is measured against were
      // still unknown while it lasted.
      if (pending_.empty() && wordOpen_ && time - lastMarkEnd_ > WordGap()) {
        EmitWordGap(lastMarkEnd_, time);
      }
      history_.emplace_back(false, time - lastMarkEnd_);
      if (!pending_.empty()) {
        pending_.push_back({false, lastMarkEnd_, time});
      }
    }
    markStart_ = time;
  } else {
    history_.emplace_back(true, time - markStart_);
    pending_.push_back({true, markStart_, time});
    lastMarkEnd_ = time;
    ++marksSeen_;
    warm_ = warm_ || marksSeen_ >= kWarmMarks;
    UpdateDot();
  }
  while (history_.size() > kHistory) {
    history_.pop_front();
  }
}

void TimingReader::UpdateDot() {
  int marks = 0;
  for (const auto& [mark, length] : history_) {
    marks += mark ? 1 : 0;
  }
  if (marks == 1 && history_.size() == 1) {
    // A first tone alone: taken for a dot when far longer than the dot
    // assumed, as "e" is more common than "t" and slow Morse than fast.
    if (history_.front().second > kLoneDotFactor * dot_) {
      dot_ = history_.front().second;
    }
    return;
  }
  if (marks < 2) {
    return;
  }
  double bestLog = std::log(dot_);
  double bestCost = 0;
  for (int step = 0; step <= kGridSteps; ++step) {
    const double logDot =
        std::log(kShortestDot) + std::log(kLongestDot / kShortestDot) * step / kGridSteps;
    double cost = 0;
    int dashes = 0;
    for (const auto& [mark, length] : history_) {
      const double asDot = Square(std::log(length) - logDot);
      const double longer = std::log(length) - logDot - std::log(3.0);
      const double asLonger = mark ? Square(longer) : Square(std::min(0.0, longer)) + kSpacingCost;
      cost += std::min({asDot, asLonger, kWorstCost});
      dashes += mark && asLonger < asDot ? 1 : 0;
    }
    // Text has dots among its dashes: a speed that reads nearly every tone
    // as a dash has taken noise broken into pieces for the dots.
    cost +=
        kDashHeavyCost * marks * std::max(0.0, static_cast<double>(dashes) / marks - kMostDashes);
    if (step == 0 || cost < bestCost) {
      bestCost = cost;
      bestLog = logDot;
    }
  }
  // The grid's point refined: the mean of the elements it reads as 1 or 3 dots.
  double sum = 0;
  int count = 0;
  for (const auto& [mark, length] : history_) {
    const double level = std::log(length) - bestLog;
    if (std::fabs(level) < 0.55) {
      sum += level;
      ++count;
    } else if (mark && std::fabs(level - std::log(3.0)) < 0.55) {
      sum += level - std::log(3.0);
      ++count;
    }
  }
  dot_ = std::exp(bestLog + (count > 0 ? sum / count : 0));
}

bool TimingReader::SpacingKnown() const {
  int spacing = 0;
  for (const auto& [mark, length] : history_) {
    spacing += !mark && length > 2 * dot_ ? 1 : 0;
  }
  return spacing >= 2;
}

double TimingReader::WordGap() const {
  std::vector<double> spacing;
  for (const auto& [mark, length] : history_) {
    if (!mark && length > 2 * dot_) {
      spacing.push_back(length);
    }
  }
  double between = 3 * dot_;
  if (!spacing.empty() && spacing.size() < 3) {
    // Too few to tell the gaps between codes from those between words: a
    // longer one counts only as far as a standard word gap does not.
    between = std::min(4 * dot_, *std::min_element(spacing.begin(), spacing.end()));
  } else if (spacing.size() >= 3) {
    // Low in the gaps' order: most of them are between codes, not words.
    const auto low = spacing.begin() + static_cast<std::ptrdiff_t>((spacing.size() - 1) * 35 / 100);
    std::nth_element(spacing.begin(), low, spacing.end());
    between = *low;
  }
  return std::max(4 * dot_, 1.53 * between);
}

double TimingReader::FirstCodeEnd() const {
  for (const Run& run : pending_) {
    if (!run.mark && run.end - run.start > 2 * dot_) {
      return run.start;
    }
  }
  return -1;
}

void TimingReader::Decide(double time, bool all) {
  if (pending_.empty()) {
    if (!state_ && wordOpen_ && time - lastMarkEnd_ > 4 * dot_ && SpacingKnown() &&
        time - lastMarkEnd_ > WordGap()) {
      EmitWordGap(lastMarkEnd_, time);
    }
    return;
  }
  // The last code pending is complete once the gap after it is long enough.
  const bool lastComplete = all || (!state_ && time - lastMarkEnd_ > 2 * dot_);
  if (!all) {
    // Until a few tones have set the speed, codes wait, but not so long
    // that the first is late.
    const double firstEnd = FirstCodeEnd();
    if (firstEnd < 0 && !lastComplete) {
      return;
    }
    if (!warm_ && time - (firstEnd < 0 ? lastMarkEnd_ : firstEnd) <= kLongestWait) {
      return;
    }
  }
  const double wordGap = WordGap();
  std::vector<double> marks;
  double start = 0;
  double end = 0;
  std::size_t codeFrom = 0;
  for (std::size_t i = 0; i < pending_.size(); ++i) {
    const Run& run = pending_[i];
    if (run.mark) {
      if (marks.empty()) {
        start = run.start;
        codeFrom = i;
      }
      marks.push_back(run.end - run.start);
      end = run.end;
    } else if (run.end - run.start > 2 * dot_) {
      EmitCode(marks, start, end);
      marks.clear();
      codeFrom = i + 1;
      if (run.end - run.start > wordGap) {
        EmitWordGap(run.start, run.end);
      }
    }
  }
  if (lastComplete) {
    EmitCode(marks, start, end);
    pending_.clear();
  } else {
    // The code still being keyed stays.
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(codeFrom));
  }
}

void TimingReader::EmitCode(const std::vector<double>& marks, double start, double end) {
  if (marks.empty()) {
    return;
  }
  const CodeChoice choice = ChooseCode(marks, dot_);
  HeardSign sign;
  sign.code = choice.code;
  sign.start = start;
  sign.end = end;
  sign.confidence = choice.confidence;
  sign.toneHz = toneHz_;
  sign.wpm = static_cast<float>(1.2 / dot_);
  signs_.push_back(std::move(sign));
  wordOpen_ = true;
}

void TimingReader::EmitWordGap(double start, double end) {
  HeardSign sign;
  sign.kind = HeardSign::Kind::kWordGap;
  sign.start = start;
  sign.end = end;
  sign.confidence = 1;
  sign.toneHz = toneHz_;
  sign.wpm = static_cast<float>(1.2 / dot_);
  signs_.push_back(std::move(sign));
  wordOpen_ = false;
}

}  // namespace hearing
