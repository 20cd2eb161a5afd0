#pragma once

#include <array>
#include <string_view>

namespace ui {

// The chart's three columns of labels: the letters in the middle, the digits
// and below them the punctuation on the right.
enum class ChartBlock { kLetters, kDigits, kPunctuation };

struct ChartBlockColumn {
  int left;
  int width;
};

inline constexpr int kChartRowHeight = 17;  // rows lie every 16 px, so neighbours overlap by one

constexpr ChartBlockColumn ColumnOf(ChartBlock block) {
  switch (block) {
    case ChartBlock::kLetters:
      return {224, 217};
    case ChartBlock::kDigits:
      return {456, 73};
    case ChartBlock::kPunctuation:
      return {456, 81};
  }
  return {0, 0};
}

// One line of the chart: a fixed caption of the character, its code and, for
// a letter, a Czech mnemonic whose long syllables are the dashes.
struct ChartEntry {
  std::string_view name;
  ChartBlock block;
  int top;  // pixels
  std::u16string_view caption;
};

inline constexpr int kChartEntryCount = 46;

// The chart, from the top of its stacking order to the bottom.
extern const std::array<ChartEntry, kChartEntryCount> kReferenceChart;

}  // namespace ui
