/*
 * Measures an encoding without writing it, by walking the encoder's own units.
 */
#include "engine/encoder.h"

namespace morse {

std::size_t EncodedLength(std::u16string_view InputText) noexcept {
  std::size_t length = 0;
  for (std::size_t position = 0; position < InputText.size();) {
    const detail::EncodedUnit unit = detail::UnitAt(InputText, position);
    // EncodeText stops here too, so "a#b" counts only ".-/", 3.
    if (unit.length == 0) {
      break;
    }
    length += unit.appended.size();
    position += unit.length;
  }
  return length;
}

}  // namespace morse
