/*
 * Checks a code, closes it, decodes it when text is wanted, and lets only a non-empty result use
 * up the pending gap.
 */
#include "cli/heard_text.h"

#include <algorithm>

namespace cli {

void HeardText::AddCode(std::string_view code, std::u16string& text) {
  if (code.empty() ||
      !std::ranges::all_of(code, [](char sign) { return sign == '.' || sign == '-'; })) {
    return;
  }
  std::u16string closed(code.begin(), code.end());
  closed += u'/';
  std::u16string heard;
  if (form_ == Form::kMorse) {
    heard = std::move(closed);
  } else {
    decoder_.DecodePart(closed, heard, false);
  }
  if (heard.empty()) {
    // The gap stays pending for the next code that gives text.
    return;
  }
  if (gapPending_) {
    text += form_ == Form::kMorse ? u'/' : u' ';
    gapPending_ = false;
  }
  text += heard;
  written_ = true;
}

}  // namespace cli
