#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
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
  ~FaceAdvances();
  FaceAdvances(FaceAdvances&&) noexcept;
  FaceAdvances& operator=(FaceAdvances&&) noexcept;

  // What a frozen view throws where it would have to ask the face or change
  // a table: the question, which Ask puts to the face for it.
  struct Unasked {
    enum class Question : std::uint8_t { kAdvance, kOverhang, kPair, kLetter };
    Question question = Question::kAdvance;
    char32_t first = 0;  // the character, the unit, or the pair's first unit
    char16_t second = 0;
  };
  // A view of this one's tables that reads them and changes nothing: lines
  // broken on other threads read one each, while this one asks and changes
  // nothing, and hand a paragraph back where it throws Unasked. Valid while
  // this one lives.
  FaceAdvances Frozen() const;
  // Asks the face what a frozen view could not, so that the next view knows.
  void Ask(const Unasked& unasked);

  Advance OfUnit(char16_t unit) {
    Advance& advance = tables_->advances[unit];
    if (advance < 0) {
      Unknown({Unasked::Question::kAdvance, unit, 0});
      advance = std::max<Advance>(advanceOf_(unit), 0);
    }
    return advance;
  }

  Advance InkPast(char16_t unit) {
    if (tables_->overhangs.empty()) {
      return 0;
    }
    Advance& overhang = tables_->overhangs[unit];
    if (overhang < 0) {
      Unknown({Unasked::Question::kOverhang, unit, 0});
      overhang = std::max<Advance>(overhangOf_(unit), 0);
    }
    return overhang;
  }

  // The unit's advance with its kerning to the next one (0: none).
  Advance OfPair(char16_t unit, char16_t next) {
    if (IsHighSurrogate(unit) || IsLowSurrogate(unit)) {
      return Surrogate(unit, next);
    }
    Tables& tables = *tables_;
    if (tables.kernings.empty() || next == 0) {
      return OfUnit(unit);
    }
    const unsigned first = Letter(unit);
    const unsigned second = Letter(next);
    if (first != 0 && second != 0) {
      Advance& advance = tables.letterPairs[first << 8 | second];
      if (advance == kUnknown) {
        Unknown({Unasked::Question::kPair, unit, next});
        advance = Kerned(unit, next);
      }
      return advance;
    }
    constexpr unsigned kMask = (1u << kKerningBits) - 1;
    const std::uint32_t key = (std::uint32_t{unit} << 16 | next) + 1;
    Kerning& slot = tables.kernings[(unit & kMask) << kKerningBits | (next & kMask)];
    if (slot.key != key) {
      Unknown({Unasked::Question::kPair, unit, next});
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

  struct Kerning {
    std::uint32_t key = 0;
    Advance advance = 0;
  };
  struct Tables {
    std::vector<Advance> advances;  // per code unit, negative until asked
    std::unordered_map<char32_t, Advance> astralAdvances;
    std::vector<Advance> overhangs;
    // The first 255 distinct units met are letters 1 to 255; the first's
    // advance kerned to the second is kept per pair of letters. Pairs of other
    // units go to a table by the pair's low bits, asked again when they collide.
    std::vector<std::uint8_t> letters;
    unsigned letterCount = 0;
    std::vector<Advance> letterPairs;
    std::vector<Kerning> kernings;
  };

  FaceAdvances() = default;

  // Where a table lacks an answer: a frozen view throws, this one asks.
  void Unknown(const Unasked& unasked) const {
    if (frozen_) {
      throw unasked;
    }
  }
  unsigned Letter(char16_t unit) {
    std::uint8_t& number = tables_->letters[unit];
    if (number == 0 && tables_->letterCount < 255) {
      Unknown({Unasked::Question::kLetter, unit, 0});
      number = static_cast<std::uint8_t>(++tables_->letterCount);
    }
    return number;
  }
  Advance Kerned(char16_t unit, char16_t next);
  Advance Surrogate(char16_t unit, char16_t next);

  AdvanceOf advanceOf_;
  OverhangOf overhangOf_;
  KerningOf kerningOf_;
  std::unique_ptr<Tables> owned_;  // none in a frozen view
  Tables* tables_ = nullptr;
  bool frozen_ = false;
};

}  // namespace textview
