/*
 * Works out at compile time the tables that line breaking reads: a class per UTF-16 unit, a
 * Unicode line-break class per unit of the Basic Multilingual Plane, and a matrix of class pairs
 * that forbid a break. A sorted list of ranges is spread into the flat table for that plane, and
 * characters beyond it are searched for in the list itself. The pair rules see two neighbours and
 * no context, so BreakOpportunities corrects the matrix's answer where earlier characters matter,
 * and MayBreakBetween allows for one such correction.
 */
#include "textview/char_classes.h"

#include <algorithm>
#include <cstddef>
#include <iterator>

namespace textview {

namespace {

constexpr std::array<CharClass, 0x10000> MakeClasses() {
  // Zero-initialised, so a unit not set below stays kOrdinary, the no-break spaces among them.
  std::array<CharClass, 0x10000> table{};
  // White space as Qt breaks at it; U+00A0, U+2007 and U+202F do not break.
  for (const char16_t unit : {u'\n', u'\v', u'\f', u'\r', u' ', u'\u0085', u'\u1680', u'\u2008',
                              u'\u2009', u'\u200A', u'\u205F', u'\u3000'}) {
    table[unit] = CharClass::kSpace;
  }
  for (char16_t unit = u'\u2000'; unit <= u'\u2006'; ++unit) {
    table[unit] = CharClass::kSpace;
  }
  table[u'\t'] = CharClass::kTab;
  table[u'\u2028'] = CharClass::kLineBreak;
  table[u'\u2029'] = CharClass::kLineBreak;
  table[u'\u200B'] = CharClass::kBreakAfter;
  table[u'\u00AD'] = CharClass::kSoftHyphen;
  for (std::size_t unit = 0xD800; unit <= 0xDBFF; ++unit) {
    table[unit] = CharClass::kHighSurrogate;
  }
  for (std::size_t unit = 0xDC00; unit <= 0xDFFF; ++unit) {
    table[unit] = CharClass::kJoin;
  }
  for (char16_t unit = u'\u0300'; unit <= u'\u036F'; ++unit) {
    table[unit] = CharClass::kJoin;
  }
  return table;
}

using LB = LineBreakClass;

// A range has no end of its own: it runs up to the next one's `first`, so the list must ascend.
struct LineBreakRange {
  char32_t first;
  LineBreakClass value;
};

constexpr LineBreakRange kLineBreakRanges[] = {
#include "textview/line_break_ranges.inc"
};

constexpr std::array<LineBreakClass, 0x10000> MakeBmpLineBreaks() {
  std::array<LineBreakClass, 0x10000> table{};
  for (std::size_t r = 0; r < std::size(kLineBreakRanges); ++r) {
    const char32_t end =
        r + 1 < std::size(kLineBreakRanges) ? kLineBreakRanges[r + 1].first : char32_t{0x110000};
    // The counter is wider than 16 bits so that it can reach 0x10000 and stop; the second bound
    // cuts off a range that runs on past the plane.
    for (char32_t c = kLineBreakRanges[r].first; c < end && c < 0x10000; ++c) {
      table[c] = kLineBreakRanges[r].value;
    }
  }
  return table;
}

constexpr bool In(LB value, std::initializer_list<LB> set) {
  return std::find(set.begin(), set.end(), value) != set.end();
}

// Whether the rules forbid a break between two characters of these classes
// with nothing between them, neither white space; the rules that look
// further back are BreakOpportunities'.
constexpr bool Forbidden(LB a, LB b) {
  using enum LineBreakClass;
  // LB6 to LB13: before line ends, joiners, marks and closing punctuation.
  if (In(b, {kBK, kCR, kLF, kNL, kSP, kZW, kCM, kZWJ, kWJ}) || In(a, {kZWJ, kWJ, kGL})) {
    return true;
  }
  // A no-break space holds to what precedes it, except after a hyphen or another break-after
  // character, where the line may still break.
  if (b == kGL && !In(a, {kBA, kHY})) {
    return true;
  }
  if (In(b, {kCL, kCP, kEX, kIS, kSY})) {
    return true;
  }
  // LB14 to LB19.
  if (a == kOP || (a == kQU && b == kOP) || (In(a, {kCL, kCP}) && b == kNS)) {
    return true;
  }
  if ((a == kB2 && b == kB2) || a == kQU || b == kQU) {
    return true;
  }
  // LB20: a break on either side of a contingent break.
  if (a == kCB || b == kCB) {
    // Has to come before the rules below: kCB followed by kHY may break, though the next test
    // alone would forbid it.
    return false;
  }
  // LB21 to LB30b.
  if (In(b, {kBA, kHY, kNS}) || a == kBB || (a == kSY && b == kHL) || b == kIN) {
    return true;
  }
  if ((In(a, {kAL, kHL}) && b == kNU) || (a == kNU && In(b, {kAL, kHL}))) {
    return true;
  }
  if ((a == kPR && In(b, {kID, kEB, kEM})) || (In(a, {kID, kEB, kEM}) && b == kPO)) {
    return true;
  }
  if ((In(a, {kPR, kPO}) && In(b, {kAL, kHL})) || (In(a, {kAL, kHL}) && In(b, {kPR, kPO}))) {
    return true;
  }
  // Forbids kIS or kSY before kNU outright; BreakOpportunities::Before replaces that answer with
  // whether a number is under way.
  if ((In(a, {kCL, kCP, kNU}) && In(b, {kPO, kPR})) || (In(a, {kPO, kPR}) && In(b, {kOP, kNU})) ||
      (In(a, {kHY, kIS, kNU, kSY}) && b == kNU)) {
    return true;
  }
  // Hangul jamo and syllables that go on to form one syllable block stay together.
  if ((a == kJL && In(b, {kJL, kJV, kH2, kH3})) || (In(a, {kJV, kH2}) && In(b, {kJV, kJT})) ||
      (In(a, {kJT, kH3}) && b == kJT)) {
    return true;
  }
  if ((In(a, {kJL, kJV, kJT, kH2, kH3}) && b == kPO) ||
      (a == kPR && In(b, {kJL, kJV, kJT, kH2, kH3}))) {
    return true;
  }
  if (In(a, {kAL, kHL}) && In(b, {kAL, kHL})) {
    return true;
  }
  if (a == kIS && In(b, {kAL, kHL})) {
    return true;
  }
  if ((In(a, {kAL, kHL, kNU}) && b == kOP) || (a == kCP && In(b, {kAL, kHL, kNU}))) {
    return true;
  }
  // Whatever no rule has forbidden may break, such as kID before kID. Two kRI come out as
  // breakable here too; Before decides those by counting them.
  return a == kEB && b == kEM;
}

// Indexed by the class before the break, then the class after it; the rules are not symmetric, so
// the order matters.
constexpr std::array<std::array<bool, kLineBreakClasses>, kLineBreakClasses> MakePairs() {
  std::array<std::array<bool, kLineBreakClasses>, kLineBreakClasses> pairs{};
  for (int a = 0; a < kLineBreakClasses; ++a) {
    for (int b = 0; b < kLineBreakClasses; ++b) {
      pairs[a][b] = Forbidden(static_cast<LB>(a), static_cast<LB>(b));
    }
  }
  return pairs;
}

}  // namespace

// The extern declarations in the header give these tables external linkage, which constexpr alone
// would not; without them other files could not link to them.
constexpr std::array<CharClass, 0x10000> kCharClasses = MakeClasses();

constexpr std::array<LineBreakClass, 0x10000> kBmpLineBreakClasses = MakeBmpLineBreaks();
constexpr std::array<std::array<bool, kLineBreakClasses>, kLineBreakClasses> kForbiddenBreaks =
    MakePairs();

// Finds the first range that starts beyond the character and steps back one: with ranges starting
// at 10 and 20, 15 lands on 20 and takes the class of 10. The list must start at or below the
// character, or there is nothing to step back to.
LineBreakClass AstralLineBreakClass(char32_t character) {
  const auto after =
      std::upper_bound(std::begin(kLineBreakRanges), std::end(kLineBreakRanges), character,
                       [](char32_t c, const LineBreakRange& range) { return c < range.first; });
  return std::prev(after)->value;
}

// The extra case is there because the matrix forbids a digit after a slash or a stop, while Before
// allows that break outside a number: "a/1" may break before the 1, "1/2" may not. Without context
// both answer true here.
bool MayBreakBetween(char16_t first, char16_t second) {
  const LB a = kBmpLineBreakClasses[first];
  const LB b = kBmpLineBreakClasses[second];
  return !kForbiddenBreaks[static_cast<std::size_t>(a)][static_cast<std::size_t>(b)] ||
         (In(a, {LB::kSY, LB::kIS}) && b == LB::kNU);
}

}  // namespace textview
