#pragma once

#include <array>
#include <string_view>

namespace morse {

// One character the encoder accepts, the CodeTable row whose code it sends and
// the text it appends: that code closed by "/".
struct EncoderEntry {
  char16_t character;
  int row;
  std::u16string_view appended;
};

// The 102 single characters the encoder translates, grouped by the row they
// send. Upper-case letters and the Czech letters with diacritics send the code
// of their lower-case base letter. The digraph "ch" is not a single character
// and is handled by the encoder itself.
// One line per row sent.
// clang-format off
inline constexpr std::array<EncoderEntry, 102> kEncoderTable{{
    {u' ', 1, u"/"},
    {u'a', 2, u".-/"}, {u'A', 2, u".-/"}, {u'\u00E1', 2, u".-/"}, {u'\u00C1', 2, u".-/"},
    {u'b', 3, u"-.../"}, {u'B', 3, u"-.../"},
    {u'c', 4, u"-.-./"}, {u'C', 4, u"-.-./"}, {u'\u010D', 4, u"-.-./"}, {u'\u010C', 4, u"-.-./"},
    {u'd', 5, u"-../"}, {u'D', 5, u"-../"}, {u'\u010F', 5, u"-../"}, {u'\u010E', 5, u"-../"},
    {u'e', 6, u"./"}, {u'E', 6, u"./"}, {u'\u00E9', 6, u"./"}, {u'\u00C9', 6, u"./"}, {u'\u011B', 6, u"./"}, {u'\u011A', 6, u"./"},
    {u'f', 7, u"..-./"}, {u'F', 7, u"..-./"},
    {u'g', 8, u"--./"}, {u'G', 8, u"--./"},
    {u'h', 9, u"..../"}, {u'H', 9, u"..../"},
    {u'i', 11, u"../"}, {u'I', 11, u"../"}, {u'\u00ED', 11, u"../"}, {u'\u00CD', 11, u"../"},
    {u'j', 12, u".---/"}, {u'J', 12, u".---/"},
    {u'k', 13, u"-.-/"}, {u'K', 13, u"-.-/"},
    {u'l', 14, u".-../"}, {u'L', 14, u".-../"},
    {u'm', 15, u"--/"}, {u'M', 15, u"--/"},
    {u'n', 16, u"-./"}, {u'N', 16, u"-./"}, {u'\u0148', 16, u"-./"}, {u'\u0147', 16, u"-./"},
    {u'o', 17, u"---/"}, {u'O', 17, u"---/"}, {u'\u00F3', 17, u"---/"}, {u'\u00D3', 17, u"---/"},
    {u'p', 18, u".--./"}, {u'P', 18, u".--./"},
    {u'q', 19, u"--.-/"}, {u'Q', 19, u"--.-/"},
    {u'r', 20, u".-./"}, {u'R', 20, u".-./"}, {u'\u0159', 20, u".-./"}, {u'\u0158', 20, u".-./"},
    {u's', 21, u".../"}, {u'S', 21, u".../"}, {u'\u0161', 21, u".../"}, {u'\u0160', 21, u".../"},
    {u't', 22, u"-/"}, {u'T', 22, u"-/"}, {u'\u0165', 22, u"-/"}, {u'\u0164', 22, u"-/"},
    {u'u', 23, u"..-/"}, {u'U', 23, u"..-/"}, {u'\u00FA', 23, u"..-/"}, {u'\u00DA', 23, u"..-/"}, {u'\u016F', 23, u"..-/"}, {u'\u016E', 23, u"..-/"},
    {u'v', 24, u"...-/"}, {u'V', 24, u"...-/"},
    {u'w', 25, u".--/"}, {u'W', 25, u".--/"},
    {u'x', 26, u"-..-/"}, {u'X', 26, u"-..-/"},
    {u'y', 27, u"-.--/"}, {u'Y', 27, u"-.--/"}, {u'\u00FD', 27, u"-.--/"}, {u'\u00DD', 27, u"-.--/"},
    {u'z', 28, u"--../"}, {u'Z', 28, u"--../"}, {u'\u017E', 28, u"--../"}, {u'\u017D', 28, u"--../"},
    {u'1', 29, u".----/"},
    {u'2', 30, u"..---/"},
    {u'3', 31, u"...--/"},
    {u'4', 32, u"....-/"},
    {u'5', 33, u"...../"},
    {u'6', 34, u"-..../"},
    {u'7', 35, u"--.../"},
    {u'8', 36, u"---../"},
    {u'9', 37, u"----./"},
    {u'0', 38, u"-----/"},
    {u'.', 39, u"....../"},
    {u',', 40, u"--..--/"},
    {u'?', 41, u"..--../"},
    {u'=', 42, u"-...-/"},
    {u'-', 43, u"-....-/"},
    {u':', 44, u"---.../"},
    {u';', 45, u"-.-.-./"},
    {u'/', 46, u"-..-./"},
    {u'!', 47, u"--..-/"},
}};
// clang-format on

// What the digraph "ch" appends: the code of row 10 closed by "/".
inline constexpr std::u16string_view kDigraphAppended = u"----/";

}  // namespace morse
