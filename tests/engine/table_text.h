#pragma once

#include <string>
#include <string_view>

// Every character the encoder accepts, and below it what decoding its code
// gives back: the lower-case base letter for letters, itself otherwise.
inline constexpr std::u16string_view kAccepted =
    u" aA\u00E1\u00C1bBcC\u010D\u010CdD\u010F\u010EeE\u00E9\u00C9\u011B\u011AfFgGhH"
    u"iI\u00ED\u00CDjJkKlLmMnN\u0148\u0147oO\u00F3\u00D3pPqQrR\u0159\u0158sS\u0161\u0160"
    u"tT\u0165\u0164uU\u00FA\u00DA\u016F\u016EvVwWxXyY\u00FD\u00DDzZ\u017E\u017D"
    u"1234567890.,?=-:;/!";
inline constexpr std::u16string_view kDecoded =
    u" aaaabbccccddddeeeeeeffgghh"
    u"iiiijjkkllmmnnnnooooppqqrrrrssss"
    u"ttttuuuuuuvvwwxxyyyyzzzz"
    u"1234567890.,?=-:;/!";
static_assert(kAccepted.size() == 102 && kDecoded.size() == kAccepted.size());

// What decoding the encoder's output of `text` gives back, for text made only
// of accepted characters and CR LF pairs.
inline std::u16string LowerBase(std::u16string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (const char16_t c : text) {
    const auto at = kAccepted.find(c);
    out += at == std::u16string_view::npos ? c : kDecoded[at];
  }
  return out;
}
