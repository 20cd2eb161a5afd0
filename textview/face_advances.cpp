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
