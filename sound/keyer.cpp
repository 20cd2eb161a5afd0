#include "sound/keyer.h"

namespace sound {

std::optional<Element> Keyer::Next() {
  if (sign_) {
    const Element sign = *sign_;
    sign_.reset();
    return sign;
  }
  while (position_ < morse_.size()) {
    const char16_t current = morse_[position_++];
    if (current == u'.' || current == u'-') {
      const Element sign = current == u'.' ? Element::kDot : Element::kDash;
      if (!keyedSign_) {
        keyedSign_ = true;
        gap_.reset();
        return sign;
      }
      const Element gap = gap_.value_or(Element::kSignGap);
      gap_.reset();
      sign_ = sign;
      return gap;
    }
    if (!keyedSign_) {
      continue;
    }
    if (current == u'/') {
      gap_ = gap_ ? Element::kWordGap : Element::kCharacterGap;
    } else if (current == u'\r' || current == u'\n') {
      gap_ = Element::kWordGap;
    }
  }
  // A gap at the end of a part waits: the next part may begin with more
  // separators, or with the sign it comes before.
  if (!last_) {
    return std::nullopt;
  }
  const std::optional<Element> trailing = gap_;
  gap_.reset();
  return trailing;
}

std::vector<Element> Timeline(std::u16string_view morse) {
  std::vector<Element> elements;
  Keyer keyer(morse);
  while (const std::optional<Element> element = keyer.Next()) {
    elements.push_back(*element);
  }
  return elements;
}

}  // namespace sound
