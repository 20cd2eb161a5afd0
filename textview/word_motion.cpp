/*
 * Finds word boundaries by classing single UTF-16 units and walking over runs of one class, inside
 * the paragraph that holds the position. NextWord builds on EndOfWord, StartOfWord on
 * PreviousWord, and WordAt on the last two steps together, so moving and selecting share one class
 * test. Only NextWord and PreviousWord leave the paragraph, by a single unit, when they start at
 * its edge.
 */
#include "textview/word_motion.h"

#include <algorithm>
#include <string_view>

#include "textview/char_classes.h"

namespace textview {

namespace {

// Qt's word separators.
constexpr std::u16string_view kWordSeparators = u".,?!@#$:;-<>[](){}=/+%&^*'\"`~|\\";
constexpr std::u16string_view kNoBreakSpaces = u"\u00A0\u2007\u202F";

bool IsWhiteSpace(char16_t unit) { return WordClassOf(unit) == WordClass::kWhiteSpace; }

}  // namespace

WordClass WordClassOf(char16_t unit) {
  const CharClass kind = ClassOf(unit);
  if (kind == CharClass::kSpace || kind == CharClass::kTab || kind == CharClass::kLineBreak ||
      kNoBreakSpaces.find(unit) != std::u16string_view::npos) {
    return WordClass::kWhiteSpace;
  }
  return kWordSeparators.find(unit) != std::u16string_view::npos ? WordClass::kSeparator
                                                                 : WordClass::kWord;
}

WordPosition NextWord(const TextStore& store, WordPosition position) {
  const WordPosition end = store.ParagraphEnd(store.ParagraphOf(position));
  if (position >= end) {
    return std::min(position + 1, store.Size());
  }
  // On white space EndOfWord returns the position unchanged and the loop does the rest. In "ab,
  // cd", 0 goes to 2 and 2 goes to 4.
  WordPosition at = EndOfWord(store, position);
  while (at < end && IsWhiteSpace(store.At(at))) {
    ++at;
  }
  return at;
}

WordPosition PreviousWord(const TextStore& store, WordPosition position) {
  const WordPosition start = store.ParagraphStart(store.ParagraphOf(position));
  if (position <= start) {
    return std::max<WordPosition>(position - 1, 0);
  }
  WordPosition at = position;
  while (at > start && IsWhiteSpace(store.At(at - 1))) {
    --at;
  }
  // If only white space lay before, `at` is now the paragraph's start and has no unit before it to
  // class.
  if (at > start) {
    // Back over the run of the class the unit before is.
    const WordClass kind = WordClassOf(store.At(at - 1));
    while (at > start && WordClassOf(store.At(at - 1)) == kind) {
      --at;
    }
  }
  return at;
}

WordPosition StartOfWord(const TextStore& store, WordPosition position) {
  // As Qt finds it: a step back by words from just after the position,
  // unless the paragraph ends there after a space or a separator.
  const WordPosition paragraph = store.ParagraphOf(position);
  const WordPosition start = store.ParagraphStart(paragraph);
  const WordPosition end = store.ParagraphEnd(paragraph);
  if (position <= start) {
    return position;
  }
  if (position == end && WordClassOf(store.At(position - 1)) != WordClass::kWord) {
    return position;
  }
  // The added unit makes PreviousWord class the unit at the position itself: in "ab cd", 3 stays 3
  // instead of falling to 0.
  return PreviousWord(store, position < end ? position + 1 : position);
}

WordPosition EndOfWord(const TextStore& store, WordPosition position) {
  const WordPosition end = store.ParagraphEnd(store.ParagraphOf(position));
  WordPosition last = position;
  if (last < end && !IsWhiteSpace(store.At(last))) {
    const WordClass kind = WordClassOf(store.At(last));
    while (last < end && WordClassOf(store.At(last)) == kind) {
      ++last;
    }
  }
  return last;
}

std::pair<WordPosition, WordPosition> WordAt(const TextStore& store, WordPosition position) {
  const WordPosition first = StartOfWord(store, position);
  // Measured from `first`, so the space at 2 in "ab cd" selects {0, 2}.
  return {first, EndOfWord(store, first)};
}

}  // namespace textview
