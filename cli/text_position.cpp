/*
 * Moves a line and column past UTF-16 text by its line feeds and what follows the last.
 */
#include "cli/text_position.h"

#include <algorithm>

namespace cli {

namespace {

bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

}  // namespace

void TextPosition::Advance(std::u16string_view text) {
  const auto breaks = std::count(text.begin(), text.end(), u'\n');
  std::u16string_view lastLine = text;
  if (breaks > 0) {
    line += static_cast<std::uint64_t>(breaks);
    column = 1;
    lastLine = text.substr(text.rfind(u'\n') + 1);
  }
  column += lastLine.size() - static_cast<std::size_t>(
                                  std::count_if(lastLine.begin(), lastLine.end(), IsLowSurrogate));
}

}  // namespace cli
