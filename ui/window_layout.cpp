/*
 * Joins three constant tables into the one list that describes the main window's controls: those
 * above the chart, the chart's labels and those below it. A row's position is its place in the
 * stacking order, so moving a row can change what covers what. The Off and On pictures of a pair
 * share one place, such as 520, 8 for imgEndOff and imgEndOn, and only the Off one starts visible.
 */
#include "ui/window_layout.h"

#include <algorithm>

#include "ui/direction_fonts.h"
#include "ui/reference_chart.h"

namespace ui {

namespace {

// Empty face and size 0 mark a picture's row; not for SkinFont, since QFont needs a pixel size
// above zero.
constexpr ControlFont kNoFont{};

constexpr auto kTextBox = ControlKind::kTextBox;
constexpr auto kPicture = ControlKind::kPicture;
constexpr auto kLabel = ControlKind::kLabel;

// The controls above the chart in the stacking order.
constexpr std::array<ControlRow, 8> kAboveChart = {{
    {"txtVystup", kTextBox, 8, 304, 201, 161, kMorseBoxFont, {}, {}, true, false, u"Výstup"},
    {"txtVstup", kTextBox, 8, 48, 201, 161, kPlainBoxFont, {}, {}, true, false, u"Vstup"},
    {"imgTitulek", kPicture, 8, 8, 210, 14, kNoFont, {}, ":/imgTitulek.gif", true, false, {}},
    {"imgEndOff", kPicture, 520, 8, 15, 15, kNoFont, {}, ":/imgEndOff.ico", true, false, u"Zavřít"},
    {"imgMinOff",
     kPicture,
     496,
     8,
     15,
     15,
     kNoFont,
     {},
     ":/imgMinOff.ico",
     true,
     false,
     u"Minimalizovat"},
    {"imgEndOn", kPicture, 520, 8, 15, 15, kNoFont, {}, ":/imgEndOn.ico", false, false, u"Zavřít"},
    {"imgMinOn",
     kPicture,
     496,
     8,
     15,
     15,
     kNoFont,
     {},
     ":/imgMinOn.ico",
     false,
     false,
     u"Minimalizovat"},
    {"lblSmerDekodovani",
     kLabel,
     16,
     216,
     105,
     17,
     {kPlainFace, 15, true},
     engine::kNormalToMorse,
     {},
     true,
     false,
     u"Přepnout směr"},
}};

// The controls below the chart in the stacking order.
constexpr std::array<ControlRow, 10> kBelowChart = {{
    {"lblOProg",
     kLabel,
     456,
     448,
     65,
     17,
     {kPlainFace, 12, true},
     u"O programu",
     {},
     false,
     false,
     {}},
    {"lblExit", kLabel, 512, 400, 25, 17, {kPlainFace, 12, true}, u"EXIT", {}, false, true, {}},
    {"lblDelete", kLabel, 152, 288, 33, 17, {kPlainFace, 12, true}, u"SMAŽ", {}, false, false, {}},
    {"imgDelete",
     kPicture,
     176,
     272,
     32,
     32,
     kNoFont,
     {},
     ":/imgDelete.ico",
     true,
     false,
     u"Smazat výstup"},
    {"imgOProg",
     kPicture,
     464,
     416,
     32,
     32,
     kNoFont,
     {},
     ":/imgOProg.ico",
     true,
     false,
     u"O programu"},
    {"imgExit", kPicture, 504, 416, 32, 32, kNoFont, {}, ":/imgExit.ico", true, false, u"Konec"},
    {"lblEnter", kLabel, 144, 232, 41, 17, {kPlainFace, 12, true}, u"ENTER", {}, false, true, {}},
    {"imgEnter",
     kPicture,
     176,
     208,
     32,
     32,
     kNoFont,
     {},
     ":/imgEnter.ico",
     true,
     false,
     u"Přeložit"},
    {"lblP002", kLabel, 8, 288, 81, 17, {kPlainFace, 15, true}, u"Výstup:", {}, true, false, {}},
    {"lblP001", kLabel, 8, 32, 81, 17, {kPlainFace, 15, true}, u"Vstup:", {}, true, false, {}},
}};

// 8 + 46 + 10 = 64. WindowControls copies without bounds checks, so a table grown without raising
// kControlCount would write past the array; this stops the build instead.
static_assert(kAboveChart.size() + kChartEntryCount + kBelowChart.size() == kControlCount);

// Fields are filled by position, and the four ints of place and size could be swapped without an
// error. For lblPs, a letter with top 336, they are 224, 336, 217, 17.
ControlRow ChartLabel(const ChartEntry& entry) {
  const ChartBlockColumn column = ColumnOf(entry.block);
  return {entry.name,
          kLabel,
          column.left,
          entry.top,
          column.width,
          kChartRowHeight,
          {kMorseFace, 15, false},
          entry.caption,
          {},
          true,
          false,
          {}};
}

}  // namespace

const std::array<ControlRow, kControlCount>& WindowControls() {
  // Built once, at the first call, and kept until the program ends, so callers may hold the
  // reference.
  static const std::array<ControlRow, kControlCount> controls = [] {
    std::array<ControlRow, kControlCount> all{};
    auto out = std::copy(kAboveChart.begin(), kAboveChart.end(), all.begin());
    // Here out stands at index 8; the chart fills 8 to 53, leaving 54 to 63 for the last copy.
    out = std::transform(kReferenceChart.begin(), kReferenceChart.end(), out, ChartLabel);
    std::copy(kBelowChart.begin(), kBelowChart.end(), out);
    return all;
  }();
  return controls;
}

}  // namespace ui
