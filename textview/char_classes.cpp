#include "textview/char_classes.h"

#include <cstddef>

namespace dorvexa {

namespace {

constexpr std::array<CharClass, 0x10000> MakeClasses() {
  std::array<CharClass, 0x10000> table{};
  // White space as Qt breaks at it; U+00A0, U+2007 and U+202F do not break.
  for (const char16_t unit : {u'\n', u'\v', u'\f', u'\r', u' ', u'\u0085', u'\u1680', u'\u2008',
                              u'\u2009', u'\u200A', u'\u205F', u'\u3000'}) {
    table[unit] = CharClass::kSpace;
  }
  for (char16_t unit = u'\u2000'; unit <= u'\u2006'; ++unit) {
    table[unit] = CharClass::kSpace;
  }
  table[u'\t'] = CharClass::kTab;
  table[u'\u2028'] = CharClass::kLineBreak;
  table[u'\u2029'] = CharClass::kLineBreak;
  table[u'\u200B'] = CharClass::kBreakAfter;
  table[u'\u00AD'] = CharClass::kSoftHyphen;
  for (std::size_t unit = 0xD800; unit <= 0xDBFF; ++unit) {
    table[unit] = CharClass::kHighSurrogate;
  }
  for (std::size_t unit = 0xDC00; unit <= 0xDFFF; ++unit) {
    table[unit] = CharClass::kJoin;
  }
  for (char16_t unit = u'\u0300'; unit <= u'\u036F'; ++unit) {
    table[unit] = CharClass::kJoin;
  }
  return table;
}

}  // namespace

constexpr std::array<CharClass, 0x10000> kCharClasses = MakeClasses();

}  // namespace dorvexa
