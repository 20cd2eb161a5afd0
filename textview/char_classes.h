#pragma once

#include <array>
#include <cstdint>

namespace textview {

// What a UTF-16 code unit is to the breaking of a text into lines, the one
// classification that wrapping and the search for runs wider than a line
// both read.
enum class CharClass : std::uint8_t {
  kOrdinary,
  kSpace,          // breakable white space: a break may follow, and it hangs
  kTab,            // white space that advances to the next tab stop
  kLineBreak,      // U+2028 (and U+2029): the line ends after it
  kBreakAfter,     // U+200B: a break may follow, though it is not white space
  kSoftHyphen,     // U+00AD: a break may follow, where a hyphen shows; else it is invisible
  kHighSurrogate,  // the first half of a character beyond the Basic Multilingual Plane
  kJoin,           // a low surrogate or a combining mark: never broken from the unit before
};

// By code unit; read for every unit a line holds, so inline.
extern const std::array<CharClass, 0x10000> kCharClasses;
inline CharClass ClassOf(char16_t unit) { return kCharClasses[unit]; }

// Whether a line may break after the unit: white space other than a no-break
// space, a line break, U+200B and a soft hyphen.
inline bool BreaksAfter(CharClass kind) {
  return kind == CharClass::kSpace || kind == CharClass::kTab || kind == CharClass::kLineBreak ||
         kind == CharClass::kBreakAfter || kind == CharClass::kSoftHyphen;
}

// White space, which may hang past a line's end.
inline bool IsWhiteSpace(CharClass kind) {
  return kind == CharClass::kSpace || kind == CharClass::kTab;
}

// Whether Qt shapes the unit with its neighbours, so that kerning applies.
inline bool Kerns(CharClass kind) {
  return kind == CharClass::kOrdinary || kind == CharClass::kSpace;
}

// The Unicode line-break classes (UAX #14), resolved as the rules read them:
// AI, SG and XX as AL, CJ as NS, SA as CM or AL.
enum class LineBreakClass : std::uint8_t {
  kAL,
  kB2,
  kBA,
  kBB,
  kBK,
  kCB,
  kCL,
  kCM,
  kCP,
  kCR,
  kEB,
  kEM,
  kEX,
  kGL,
  kH2,
  kH3,
  kHL,
  kHY,
  kID,
  kIN,
  kIS,
  kJL,
  kJT,
  kJV,
  kLF,
  kNL,
  kNS,
  kNU,
  kOP,
  kPO,
  kPR,
  kQU,
  kRI,
  kSP,
  kSY,
  kWJ,
  kZW,
  kZWJ,
};
inline constexpr int kLineBreakClasses = static_cast<int>(LineBreakClass::kZWJ) + 1;

// Read for every character a line holds, so inline: by code point in the
// Basic Multilingual Plane, and whether two classes side by side forbid a break.
extern const std::array<LineBreakClass, 0x10000> kBmpLineBreakClasses;
extern const std::array<std::array<bool, kLineBreakClasses>, kLineBreakClasses> kForbiddenBreaks;
LineBreakClass AstralLineBreakClass(char32_t character);

inline LineBreakClass LineBreakClassOf(char32_t character) {
  return character < 0x10000 ? kBmpLineBreakClasses[character] : AstralLineBreakClass(character);
}

// Whether the rules could let a line break between these two units, neither
// white space, in some context; false where they never do (Morse's signs).
bool MayBreakBetween(char16_t first, char16_t second);

// Where a line may break between two characters neither of which is white
// space, by the Unicode line breaking rules; white space itself, which Qt
// breaks after wherever it stands, is the caller's. Fed the characters in
// order from just after white space, a break, or a line's start.
class BreakOpportunities {
 public:
  // The first character, after white space, a break or a line's start.
  void Start(char32_t character);
  // Whether a line may break before the character, which follows the last
  // one fed; a combining mark or a joiner never breaks and joins the one before.
  bool Before(char32_t character);

 private:
  LineBreakClass last_ = LineBreakClass::kAL;
  LineBreakClass beforeLast_ = LineBreakClass::kAL;
  bool afterJoiner_ = false;
  int regionalIndicators_ = 0;  // in a row, up to the last one
  bool inNumber_ = false;       // digits, and the stops and slashes among them
};

inline void BreakOpportunities::Start(char32_t character) {
  using enum LineBreakClass;
  const LineBreakClass value = LineBreakClassOf(character);
  // LB10: a mark with nothing to join is a letter.
  last_ = value == kCM || value == kZWJ ? kAL : value;
  beforeLast_ = kAL;
  afterJoiner_ = value == kZWJ;
  regionalIndicators_ = value == kRI ? 1 : 0;
  inNumber_ = value == kNU;
}

inline bool BreakOpportunities::Before(char32_t character) {
  using enum LineBreakClass;
  const LineBreakClass value = LineBreakClassOf(character);
  // LB9: a mark or a joiner takes the class of what it joins.
  if (value == kCM || value == kZWJ) {
    afterJoiner_ = value == kZWJ;
    return false;
  }
  bool breaks = !kForbiddenBreaks[static_cast<std::size_t>(last_)][static_cast<std::size_t>(value)];
  // LB8a: never after a joiner; LB21a: never after a hyphen that follows a
  // Hebrew letter; LB30a: regional indicators in pairs.
  if (afterJoiner_ || (beforeLast_ == kHL && (last_ == kHY || last_ == kBA))) {
    breaks = false;
  }
  if (last_ == kRI && value == kRI) {
    breaks = regionalIndicators_ % 2 == 0;
  }
  // LB25 as Qt reads it: a slash or a stop joins a digit only within a number.
  const bool joinsNumbers = value == kSY || value == kIS;
  if ((last_ == kSY || last_ == kIS) && value == kNU) {
    breaks = !inNumber_;
  }
  inNumber_ = value == kNU || (inNumber_ && joinsNumbers);
  regionalIndicators_ = value == kRI ? regionalIndicators_ + 1 : 0;
  beforeLast_ = last_;
  last_ = value;
  afterJoiner_ = false;
  return breaks;
}

inline bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
inline bool IsLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }
inline char32_t CodePoint(char16_t high, char16_t low) {
  return 0x10000 + ((char32_t{high} - 0xD800) << 10) + (char32_t{low} - 0xDC00);
}
// The character that starts at `unit` when `next` follows it: a surrogate
// pair's, else the unit's own.
inline char32_t CharacterAt(char16_t unit, char16_t next) {
  return IsHighSurrogate(unit) && IsLowSurrogate(next) ? CodePoint(unit, next) : unit;
}

}  // namespace textview
