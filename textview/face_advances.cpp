/*
 * Fills the tables of advances, overhangs and kernings by asking the face through callbacks, and
 * keeps each answer for later lookups. A frozen view shares the tables by pointer but has no
 * callbacks; where an answer is lacking it throws the question, which the owner's Ask then answers
 * into the shared tables.
 */
#include "textview/face_advances.h"

#include <utility>

namespace textview {

FaceAdvances::FaceAdvances(AdvanceOf advanceOf, OverhangOf overhangOf, KerningOf kerningOf)
    : advanceOf_(std::move(advanceOf)),
      overhangOf_(std::move(overhangOf)),
      kerningOf_(std::move(kerningOf)),
      owned_(std::make_unique<Tables>()),
      tables_(owned_.get()) {
  // Minus one marks an advance not asked yet, which works because answers are clamped to zero or
  // more. A kerned advance may be negative, so letterPairs needs kUnknown instead. Tables without
  // a callback stay empty, which is how the lookups know to skip them; the tests read the members
  // because the parameters have been moved from.
  owned_->advances.assign(0x10000, -1);
  owned_->overhangs.assign(overhangOf_ ? 0x10000 : 0, -1);
  owned_->letters.assign(kerningOf_ ? 0x10000 : 0, 0);
  owned_->letterPairs.assign(kerningOf_ ? 0x10000 : 0, kUnknown);
  owned_->kernings.resize(kerningOf_ ? kKerningSlots : 0);
}

FaceAdvances::~FaceAdvances() = default;
// The tables stay where they are on the heap, so tables_ and the views' pointers still hold after
// a move.
FaceAdvances::FaceAdvances(FaceAdvances&&) noexcept = default;
FaceAdvances& FaceAdvances::operator=(FaceAdvances&&) noexcept = default;

FaceAdvances FaceAdvances::Frozen() const {
  FaceAdvances view;
  view.tables_ = tables_;
  view.frozen_ = true;
  return view;
}

// Runs the ordinary lookup for its side effect of storing the answer and drops the result. Call it
// on the owner, since a frozen view would only throw again.
void FaceAdvances::Ask(const Unasked& unasked) {
  const auto first = static_cast<char16_t>(unasked.first);
  switch (unasked.question) {
    case Unasked::Question::kAdvance:
      if (unasked.first < 0x10000) {
        OfUnit(first);
      } else {
        // Splits the character into its surrogates, as OfPair takes units: U+1F600 leaves 0xF600,
        // which gives 0xD83D and 0xDE00.
        const char32_t above = unasked.first - 0x10000;
        OfPair(static_cast<char16_t>(0xD800 + (above >> 10)),
               static_cast<char16_t>(0xDC00 + (above & 0x3FF)));
      }
      break;
    case Unasked::Question::kOverhang:
      InkPast(first);
      break;
    case Unasked::Question::kPair:
      OfPair(first, unasked.second);
      break;
    case Unasked::Question::kLetter:
      Letter(first);
      break;
  }
}

// OfPair comes here only when there is a kerning table, so kerningOf_ is set. Tabs, joins and the
// like keep their plain advance.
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
  const auto known = tables_->astralAdvances.find(character);
  if (known != tables_->astralAdvances.end()) {
    return known->second;
  }
  // Must precede the call and the insertion: a frozen view throws here, before it could call its
  // empty advanceOf_ or change the shared map.
  Unknown({Unasked::Question::kAdvance, character, 0});
  const Advance advance = std::max<Advance>(advanceOf_(character), 0);
  tables_->astralAdvances.emplace(character, advance);
  return advance;
}

}  // namespace textview
