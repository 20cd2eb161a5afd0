#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace sound {

// One step of keyed Morse: a tone or a silence, with its length in units.
enum class Element : unsigned char {
  kDot,           // tone, 1 unit
  kDash,          // tone, 3 units
  kSignGap,       // silence between the signs of one code, 1 unit
  kCharacterGap,  // silence between two codes, 3 units
  kWordGap,       // silence between two words, 7 units
};

constexpr bool IsTone(Element element) {
  return element == Element::kDot || element == Element::kDash;
}

// The gaps that Farnsworth spacing stretches; signs and the gaps inside a
// code keep the character speed.
constexpr bool IsSpacing(Element element) {
  return element == Element::kCharacterGap || element == Element::kWordGap;
}

constexpr int Units(Element element) {
  switch (element) {
    case Element::kDot:
    case Element::kSignGap:
      return 1;
    case Element::kDash:
    case Element::kCharacterGap:
      return 3;
    case Element::kWordGap:
      return 7;
  }
  return 0;
}

// Reads Morse text as the window writes it ("." and "-", each code closed by
// "/", "//" between words, CR LF line breaks) and gives its elements one at a
// time, so that a text of any length is keyed without a timeline in memory.
//
// - A "/" after a code is a character gap; a second "/" or a line break makes
//   it a word gap. Further "/" or line breaks add nothing: Morse has one word
//   gap, and "a  b" is keyed like "a b".
// - Nothing is keyed before the first sign: playback starts with its tone.
// - The gap after the last code is kept, so "PARIS " is the standard word of
//   50 units and texts keyed one after another keep their spacing; an
//   unclosed code at the end is followed by nothing.
// - A line break counts as a word gap wherever it stands, also inside a code.
// - Every other character is skipped as if it were not there.
//
// A text may also come in parts, each keyed where the one before it ended,
// so that the parts key exactly as the whole text joined.
//
// The text is viewed, not copied: each part must outlive its keying.
class Keyer {
 public:
  // `last`: the text ends with this part; otherwise Continue() gives more.
  explicit Keyer(std::u16string_view morse, bool last = true) : morse_(morse), last_(last) {}

  // The next element, or nothing once the part is keyed: then the text has
  // Ended(), or the keyer waits for its next part.
  std::optional<Element> Next();

  // The next part, once Next() has given nothing and the text has not ended.
  void Continue(std::u16string_view morse, bool last) {
    morse_ = morse;
    position_ = 0;
    last_ = last;
  }

  bool Ended() const { return last_ && position_ == morse_.size() && !gap_ && !sign_; }

 private:
  std::u16string_view morse_;
  bool last_;
  std::size_t position_ = 0;
  bool keyedSign_ = false;
  // The gap the separators since the last sign call for.
  std::optional<Element> gap_;
  // A sign read together with the gap before it, given next.
  std::optional<Element> sign_;
};

// Every element of a text, for texts small enough to hold.
std::vector<Element> Timeline(std::u16string_view morse);

}  // namespace sound
