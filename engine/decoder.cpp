/*
 * Fills the decoder's lookup from a code table, slot by slot.
 */
#include "engine/decoder.h"

namespace morse::detail {

CodeLookup::CodeLookup(const CodeTable& table) {
  for (std::size_t slot = 0; slot < kCodeSlots; ++slot) {
    const auto text = table.TextForSlot(slot);
    // A skipped slot keeps length 0 and decodes to nothing.
    if (text && text->size() <= kLongestText) {
      std::copy(text->begin(), text->end(), texts_[slot].padded.begin());
      texts_[slot].length = text->size();
    }
  }
}

}  // namespace morse::detail
