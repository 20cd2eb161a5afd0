#include "textview/face_advances.h"

#include <utility>

namespace textview {

FaceAdvances::FaceAdvances(AdvanceOf advanceOf, OverhangOf overhangOf, KerningOf kerningOf)
    : advanceOf_(std::move(advanceOf)),
      overhangOf_(std::move(overhangOf)),
      kerningOf_(std::move(kerningOf)),
      advances_(0x10000, -1),
      overhangs_(overhangOf_ ? 0x10000 : 0, -1),
      letters_(kerningOf_ ? 0x10000 : 0, 0),
      letterPairs_(kerningOf_ ? 0x10000 : 0, kUnknown),
      kernings_(kerningOf_ ? kKerningSlots : 0) {}

FaceAdvances FaceAdvances::Frozen() const {
  FaceAdvances copy = *this;
  // Each function is asked only after a table missed, before the table
  // changes, so a copy that throws keeps its tables as they were.
  using enum Unasked::Question;
  copy.advanceOf_ = [](char32_t character) -> Advance { throw Unasked{kAdvance, character, 0}; };
  if (overhangOf_) {
    copy.overhangOf_ = [](char16_t unit) -> Advance { throw Unasked{kOverhang, unit, 0}; };
  }
  if (kerningOf_) {
    copy.kerningOf_ = [](char16_t first, char16_t second) -> Advance {
      throw Unasked{kKerning, first, second};
    };
  }
  return copy;
}

void FaceAdvances::Ask(const Unasked& unasked) {
  switch (unasked.question) {
    case Unasked::Question::kAdvance:
      if (unasked.first < 0x10000) {
        OfUnit(static_cast<char16_t>(unasked.first));
      } else {
        const char32_t above = unasked.first - 0x10000;
        OfPair(static_cast<char16_t>(0xD800 + (above >> 10)),
               static_cast<char16_t>(0xDC00 + (above & 0x3FF)));
      }
      break;
    case Unasked::Question::kOverhang:
      InkPast(static_cast<char16_t>(unasked.first));
      break;
    case Unasked::Question::kKerning:
      OfPair(static_cast<char16_t>(unasked.first), unasked.second);
      break;
  }
}

FaceAdvances::Advance FaceAdvances::Kerned(char16_t unit, char16_t next) {
  return OfUnit(unit) + (Kerns(ClassOf(unit)) && Kerns(ClassOf(next)) ? kerningOf_(unit, next) : 0);
}

FaceAdvances::Advance FaceAdvances::Surrogate(char16_t unit, char16_t next) {
  // A character beyond the Basic Multilingual Plane is measured whole, its
  // advance on its first unit and none on its second; a first half alone is
  // measured as it stands.
  if (IsLowSurrogate(unit)) {
    return 0;
  }
  if (!IsLowSurrogate(next)) {
    return OfUnit(unit);
  }
  const char32_t character = CodePoint(unit, next);
  const auto known = astralAdvances_.find(character);
  if (known != astralAdvances_.end()) {
    return known->second;
  }
  const Advance advance = std::max<Advance>(advanceOf_(character), 0);
  astralAdvances_.emplace(character, advance);
  return advance;
}

}  // namespace textview
