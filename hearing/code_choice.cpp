/*
 * Prices each tone twice, as a dot and as a dash, then scores every alphabet code with as many
 * signs by taking the matching prices off a weighted log share of its letter. The scores are log
 * likelihoods up to a common constant, so their differences also give the confidence.
 */
#include "hearing/code_choice.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/alphabet.h"

namespace hearing {

namespace {

// Thousandths of Czech text, letters with diacritics counted with their base
// letter as the encoder sends them; digits and marks as they come in prose.
struct Share {
  std::u16string_view text;
  double perMille;
};
constexpr Share kShares[] = {{u"a", 87}, {u"b", 16}, {u"c", 29},  {u"d", 36},  {u"e", 106},
                             {u"f", 3},  {u"g", 2},  {u"h", 13},  {u"ch", 12}, {u"i", 75},
                             {u"j", 21}, {u"k", 37}, {u"l", 38},  {u"m", 32},  {u"n", 66},
                             {u"o", 80}, {u"p", 34}, {u"q", 0.1}, {u"r", 49},  {u"s", 56},
                             {u"t", 56}, {u"u", 38}, {u"v", 44},  {u"w", 0.7}, {u"x", 0.7},
                             {u"y", 28}, {u"z", 32}, {u".", 8},   {u",", 10}};
// For a row whose text is not in kShares. It must stay above zero, because its logarithm is taken.
constexpr double kOtherShare = 1;
// How far a hand-sent sign strays from its length, in the log domain.
constexpr double kSpread = 0.3;
// How much the letter's share counts beside the timing.
constexpr double kPriorWeight = 0.5;

struct Candidate {
  std::string code;
  double logPrior;
};

// Built on the first call and kept, since ChooseCode holds a pointer into it. Rows without a code
// are left out.
const std::vector<Candidate>& Candidates() {
  static const std::vector<Candidate> candidates = [] {
    std::vector<Candidate> all;
    for (const engine::AlphabetRow& row : engine::kAlphabet) {
      if (row.code.empty()) {
        continue;
      }
      double share = kOtherShare;
      for (const Share& known : kShares) {
        if (known.text == row.text) {
          share = known.perMille;
        }
      }
      all.push_back({std::string(row.code.begin(), row.code.end()), std::log(share / 1000)});
    }
    return all;
  }();
  return candidates;
}

}  // namespace

CodeChoice ChooseCode(std::span<const double> marks, double dot) {
  std::vector<double> dotCost(marks.size());
  std::vector<double> dashCost(marks.size());
  for (std::size_t i = 0; i < marks.size(); ++i) {
    // Both the tone and `dot` must be above zero. With a dot of 0.1 s, a tone of 0.2 s costs 0.69²
    // / 0.18, about 2.7, as a dot and 0.41² / 0.18, about 0.9, as a dash.
    const double asDot = std::log(marks[i] / dot);
    const double asDash = std::log(marks[i] / (3 * dot));
    dotCost[i] = asDot * asDot / (2 * kSpread * kSpread);
    dashCost[i] = asDash * asDash / (2 * kSpread * kSpread);
  }
  const Candidate* best = nullptr;
  double bestScore = 0;
  std::vector<double> scores;
  for (const Candidate& candidate : Candidates()) {
    if (candidate.code.size() != marks.size()) {
      continue;
    }
    double score = kPriorWeight * candidate.logPrior;
    for (std::size_t i = 0; i < marks.size(); ++i) {
      score -= candidate.code[i] == '.' ? dotCost[i] : dashCost[i];
    }
    scores.push_back(score);
    // On equal scores the earlier alphabet row stays.
    if (best == nullptr || score > bestScore) {
      best = &candidate;
      bestScore = score;
    }
  }
  CodeChoice choice;
  // Also the way out for empty `marks`, which gives an empty code. Confidence stays 0.
  if (best == nullptr) {
    for (std::size_t i = 0; i < marks.size(); ++i) {
      // The two costs meet at √3, about 1.73 dots; longer tones read as dashes.
      choice.code += dashCost[i] < dotCost[i] ? '-' : '.';
    }
    return choice;
  }
  double total = 0;
  // Taken relative to the best score, no term exceeds 1 and the best adds exactly 1, so the sum
  // cannot vanish. Scores of 0 and -1 give 1 / 1.37, about 0.73.
  for (const double score : scores) {
    total += std::exp(score - bestScore);
  }
  choice.code = best->code;
  choice.confidence = static_cast<float>(1 / total);
  return choice;
}

}  // namespace hearing
