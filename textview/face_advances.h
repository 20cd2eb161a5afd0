#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <unordered_map>
#include <vector>

#include "textview/char_classes.h"

namespace textview {

// What a face gives the line breaking, each asked once: the advance of every
// distinct unit or character, how far its ink reaches past it, and what
// kerning adds to a pair. Read for every unit a line holds, so the lookups
// are inline.
class FaceAdvances {
 public:
  // Advances in 1/64 px, as Qt's fixed point counts them.
  using Advance = std::int32_t;
  // The advance of one character in the face; asked once per distinct one.
  // A character beyond the Basic Multilingual Plane is asked for whole, and
  // so is a surrogate half alone.
  using AdvanceOf = std::function<Advance(char32_t character)>;
  // How far a unit's ink reaches past its advance, zero for most: Qt counts
  // it for the last unit of a line, so an "ř" or a "V" may not end a line that
  // its advance alone would fit. Asked once per distinct unit.
  using OverhangOf = std::function<Advance(char16_t unit)>;
  // What a face's kerning adds to the first unit's advance when the second
  // follows it, as Qt shapes a whole paragraph at once. Asked once per
  // distinct pair of ordinary units or white space.
  using KerningOf = std::function<Advance(char16_t first, char16_t second)>;

  FaceAdvances(AdvanceOf advanceOf, OverhangOf overhangOf, KerningOf kerningOf);

  // What a frozen copy throws where it would have to ask the face: the
  // question, which Ask puts to the face for it.
  struct Unasked {
    enum class Question : std::uint8_t { kAdvance, kOverhang, kKerning };
    Question question = Question::kAdvance;
    char32_t first = 0;  // the character, the unit, or the pair's first unit
    char16_t second = 0;
  };
  // A copy with what this one has asked so far, which asks the face for
  // nothing more: the face may be asked on its own thread only, so that
  // lines broken on another one use the copy, and hand a paragraph back
  // where it throws Unasked. A copy that throws is as it was before.
  FaceAdvances Frozen() const;
  // Asks the face what a frozen copy could not, so that the next copy knows.
  void Ask(const Unasked& unasked);

  Advance OfUnit(char16_t unit) {
    Advance& advance = advances_[unit];
    if (advance < 0) {
      advance = std::max<Advance>(advanceOf_(unit), 0);
    }
    return advance;
  }

  Advance InkPast(char16_t unit) {
    if (overhangs_.empty()) {
      return 0;
    }
    Advance& overhang = overhangs_[unit];
    if (overhang < 0) {
      overhang = std::max<Advance>(overhangOf_(unit), 0);
    }
    return overhang;
  }

  // The unit's advance with its kerning to the next one (0: none).
  Advance OfPair(char16_t unit, char16_t next) {
    if (IsHighSurrogate(unit) || IsLowSurrogate(unit)) {
      return Surrogate(unit, next);
    }
    if (kernings_.empty() || next == 0) {
      return OfUnit(unit);
    }
    const unsigned first = Letter(unit);
    const unsigned second = Letter(next);
    if (first != 0 && second != 0) {
      Advance& advance = letterPairs_[first << 8 | second];
      if (advance == kUnknown) {
        advance = Kerned(unit, next);
      }
      return advance;
    }
    constexpr unsigned kMask = (1u << kKerningBits) - 1;
    const std::uint32_t key = (std::uint32_t{unit} << 16 | next) + 1;
    Kerning& slot = kernings_[(unit & kMask) << kKerningBits | (next & kMask)];
    if (slot.key != key) {
      slot = {key, Kerned(unit, next)};
    }
    return slot.advance;
  }

 private:
  // Kernings of units beyond the first 255, a slot per pair of units alike in
  // their low 7 bits.
  static constexpr unsigned kKerningBits = 7;
  static constexpr std::size_t kKerningSlots = std::size_t{1} << (2 * kKerningBits);
  static constexpr Advance kUnknown = std::numeric_limits<Advance>::min();

  unsigned Letter(char16_t unit) {
    std::uint8_t& number = letters_[unit];
    if (number == 0 && letterCount_ < 255) {
      number = static_cast<std::uint8_t>(++letterCount_);
    }
    return number;
  }
  Advance Kerned(char16_t unit, char16_t next);
  Advance Surrogate(char16_t unit, char16_t next);

  AdvanceOf advanceOf_;
  OverhangOf overhangOf_;
  KerningOf kerningOf_;
  std::vector<Advance> advances_;  // per code unit, negative until asked
  std::unordered_map<char32_t, Advance> astralAdvances_;
  std::vector<Advance> overhangs_;
  // The first 255 distinct units met are letters 1 to 255; the first's
  // advance kerned to the second is kept per pair of letters. Pairs of other
  // units go to a table by the pair's low bits, asked again when they collide.
  std::vector<std::uint8_t> letters_;
  unsigned letterCount_ = 0;
  std::vector<Advance> letterPairs_;
  struct Kerning {
    std::uint32_t key = 0;
    Advance advance = 0;
  };
  std::vector<Kerning> kernings_;
};

}  // namespace textview
