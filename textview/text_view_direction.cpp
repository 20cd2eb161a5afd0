// A paragraph's direction, read from its first strong character and kept
// across edits so that a long paragraph is read once.
#include <algorithm>
#include <optional>

#include "textview/text_view.h"

namespace textview {

namespace {

// A strong character's direction, as a document reads a paragraph's: true
// for right to left, false for left to right, none for any other.
std::optional<bool> StrongDirection(char32_t character) {
  switch (QChar::direction(character)) {
    case QChar::DirL:
      return false;
    case QChar::DirR:
    case QChar::DirAL:
      return true;
    default:
      return std::nullopt;
  }
}

// Whether units hold nothing that could set a paragraph's direction or end
// it: no strong character, no surrogate (read as a pair elsewhere), no
// paragraph break.
bool KeepsDirection(std::u16string_view units) {
  return std::all_of(units.begin(), units.end(), [](char16_t unit) {
    return !QChar::isSurrogate(unit) && unit != TextStore::kParagraphSeparator &&
           !StrongDirection(unit);
  });
}

}  // namespace

bool TextView::RightToLeft(Position paragraph) const {
  const Position start = store_.ParagraphStart(paragraph);
  auto found = std::find_if(directions_.begin(), directions_.end(),
                            [start](const DirectionRead& read) { return read.start == start; });
  if (found == directions_.end()) {
    // The paragraphs in view at most, each read once.
    constexpr std::size_t kKept = 16;
    if (directions_.size() < kKept) {
      directions_.push_back({start, start, std::nullopt});
      found = directions_.end() - 1;
    } else {
      nextDirection_ = (nextDirection_ + 1) % kKept;
      found = directions_.begin() + static_cast<std::ptrdiff_t>(nextDirection_);
      *found = {start, start, std::nullopt};
    }
  }
  DirectionRead& read = *found;
  // Read on from where the last reading stopped, a piece at a time, until
  // the first strong character.
  constexpr Position kPiece = 4096;
  const Position end = store_.ParagraphEnd(paragraph);
  while (!read.rightToLeft && read.scanned < end) {
    const Position count = std::min(kPiece, end - read.scanned);
    const std::u16string units = store_.Text(read.scanned, count);
    Position at = 0;
    for (; at < count && !read.rightToLeft; ++at) {
      char32_t character = units[static_cast<std::size_t>(at)];
      if (QChar::isHighSurrogate(character) && at + 1 < count &&
          QChar::isLowSurrogate(units[static_cast<std::size_t>(at + 1)])) {
        character = QChar::surrogateToUcs4(static_cast<char16_t>(character),
                                           units[static_cast<std::size_t>(at + 1)]);
        ++at;
      } else if (QChar::isHighSurrogate(character) && at + 1 == count &&
                 read.scanned + count < end) {
        break;  // the pair is read with the next piece
      }
      if (const auto strong = StrongDirection(character)) {
        read.rightToLeft = *strong;
      }
    }
    read.scanned += at;
  }
  return read.rightToLeft.value_or(false);
}

void TextView::KeepDirection(Position position, Position removed, std::u16string_view added) {
  const Position shift = static_cast<Position>(added.size()) - removed;
  const bool keeps = KeepsDirection(added);
  for (DirectionRead& known : directions_) {
    if (known.start < 0 || position >= known.scanned) {
      continue;  // nothing known, or only what comes after what was read
    }
    if (position + removed < known.start) {
      // Before the paragraph, its break before it kept.
      known.start += shift;
      known.scanned += shift;
    } else if (position < known.start) {
      known = {};
    } else if (keeps && position + removed <= known.scanned - (known.rightToLeft ? 1 : 0)) {
      known.scanned += shift;
    } else {
      known.scanned = position;
      known.rightToLeft.reset();
    }
  }
}

}  // namespace textview
