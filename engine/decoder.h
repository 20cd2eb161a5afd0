#pragma once

#include <concepts>
#include <cstddef>
#include <string>
#include <string_view>

#include "engine/code_table.h"

namespace morse {

// Turns Morse text back into plain text: gathers "." and "-" into a code and,
// at every "/", appends the text of the first row of `table` holding that code
// (a space for the empty code, nothing for a code no row holds). CR LF pairs
// are copied where they stand, even inside a code, which goes on gathering
// after them. Stops silently at the end of the input or at any other
// character, dropping a code no "/" has closed. After every "/" it calls
// `showOutput` with a view of the whole `OutputText`; the view is valid only
// during that call. `table` must have been filled. Exceptions from
// `showOutput` or from growing `OutputText` pass through.
template <typename Receiver>
requires std::invocable<Receiver&, std::u16string_view>
void DecodeMorse(const CodeTable& table, std::u16string_view InputText, std::u16string& OutputText,
                 Receiver&& showOutput) {
  std::u16string pendingCode;
  for (std::size_t position = 0; position < InputText.size();) {
    const char16_t current = InputText[position];
    if (current == u'.' || current == u'-') {
      pendingCode.push_back(current);
      ++position;
    } else if (current == u'/') {
      if (const auto text = table.TextForCode(pendingCode)) {
        OutputText.append(*text);
      }
      pendingCode.clear();
      ++position;
      showOutput(std::u16string_view{OutputText});
    } else if (current == u'\r' && position + 1 < InputText.size() &&
               InputText[position + 1] == u'\n') {
      OutputText.append(u"\r\n");
      position += 2;
    } else {
      return;
    }
  }
}

}  // namespace morse
