#pragma once

#include <utility>

#include "textview/text_store.h"

namespace textview {

// Moving and selecting by words as Qt's text boxes do, within a paragraph:
// a word is a run of units that are neither white space nor separators, or a
// run of separators; white space separates words and belongs to none.

enum class WordClass { kWhiteSpace, kSeparator, kWord };
// White space is what the line breaking's classes call so (char_classes.h),
// and the no-break spaces, which only the line breaking tells apart.
WordClass WordClassOf(char16_t unit);

using WordPosition = TextStore::Position;
// The start of the next word after `position`, past the white space that
// follows its own; a paragraph's end moves past its break.
WordPosition NextWord(const TextStore& store, WordPosition position);
// The start of the word before `position`; a paragraph's start moves before
// the break that ends the one before.
WordPosition PreviousWord(const TextStore& store, WordPosition position);
// The start and the end of the word that holds `position`, as a double click
// and QTextCursor's StartOfWord and EndOfWord take them.
WordPosition StartOfWord(const TextStore& store, WordPosition position);
WordPosition EndOfWord(const TextStore& store, WordPosition position);
std::pair<WordPosition, WordPosition> WordAt(const TextStore& store, WordPosition position);

}  // namespace textview
