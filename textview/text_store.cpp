#include "textview/text_store.h"

#include <algorithm>

namespace dorvexa {

// One piece holding everything: a stand-in until the chunked store lands.
struct TextStore::Piece {
  std::u16string text;
};

TextStore::TextStore() : pieces_(1) {}

TextStore::~TextStore() = default;

TextStore::Position TextStore::Size() const {
  return static_cast<Position>(pieces_.front().text.size());
}

char16_t TextStore::At(Position position) const {
  return pieces_.front().text[static_cast<std::size_t>(position)];
}

std::u16string TextStore::Text(Position position, Position count) const {
  const auto size = Size();
  position = std::clamp<Position>(position, 0, size);
  count = std::clamp<Position>(count, 0, size - position);
  return pieces_.front().text.substr(static_cast<std::size_t>(position),
                                     static_cast<std::size_t>(count));
}

TextStore::Edit TextStore::Replace(Position position, Position removed, std::u16string_view added) {
  auto& text = pieces_.front().text;
  const auto size = Size();
  position = std::clamp<Position>(position, 0, size);
  removed = std::clamp<Position>(removed, 0, size - position);
  Edit edit;
  edit.position = position;
  edit.removed = removed;
  edit.added = static_cast<Position>(added.size());
  edit.paragraph = ParagraphOf(position);
  const auto begin = text.begin() + position;
  edit.removedSeparators = std::count(begin, begin + removed, kParagraphSeparator);
  edit.addedSeparators = std::count(added.begin(), added.end(), kParagraphSeparator);
  text.replace(static_cast<std::size_t>(position), static_cast<std::size_t>(removed), added);
  return edit;
}

TextStore::Position TextStore::ParagraphCount() const {
  const auto& text = pieces_.front().text;
  return 1 + std::count(text.begin(), text.end(), kParagraphSeparator);
}

TextStore::Position TextStore::ParagraphOf(Position position) const {
  const auto& text = pieces_.front().text;
  position = std::clamp<Position>(position, 0, Size());
  return std::count(text.begin(), text.begin() + position, kParagraphSeparator);
}

TextStore::Position TextStore::ParagraphStart(Position paragraph) const {
  if (paragraph <= 0) {
    return 0;
  }
  const auto& text = pieces_.front().text;
  Position seen = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == kParagraphSeparator && ++seen == paragraph) {
      return static_cast<Position>(i) + 1;
    }
  }
  return Size();
}

TextStore::Position TextStore::ParagraphEnd(Position paragraph) const {
  const auto& text = pieces_.front().text;
  const auto found =
      text.find(kParagraphSeparator, static_cast<std::size_t>(ParagraphStart(paragraph)));
  return found == std::u16string::npos ? Size() : static_cast<Position>(found);
}

}  // namespace dorvexa
