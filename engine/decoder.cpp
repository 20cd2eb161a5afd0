#include "engine/decoder.h"

namespace morse::detail {

CodeLookup::CodeLookup(const CodeTable& table) {
  std::array<char16_t, kLongestCode> code{};
  for (std::size_t slot = 0; slot < kLongCodeSlot; ++slot) {
    // The slot's code is spelled by the binary digits of slot + 1 after its
    // leading 1: 0 a dot, 1 a dash.
    std::size_t length = 0;
    while ((slot + 1) >> (length + 1) != 0) {
      ++length;
    }
    for (std::size_t i = 0; i < length; ++i) {
      code[i] = (((slot + 1) >> (length - 1 - i)) & 1) != 0 ? u'-' : u'.';
    }
    const auto text = table.TextForCode(std::u16string_view(code.data(), length));
    if (text && text->size() <= kLongestText) {
      std::copy(text->begin(), text->end(), texts_[slot].padded.begin());
      texts_[slot].length = text->size();
    }
  }
}

}  // namespace morse::detail
