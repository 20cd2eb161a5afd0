/*
 * Builds repeatable pseudo-random prose for benchmarks by drawing entries from a fixed word list
 * and joining them with weighted punctuation. A single generator feeds every choice, so adding,
 * dropping or reordering a draw changes all the text after it. The text grows past the wanted
 * length and is then cut back to it.
 */
#include "bench/czech_prose.h"

#include <array>
#include <random>
#include <string_view>

namespace {

constexpr std::array<std::u16string_view, 48> kWords = {
    u"p\u0159\u00EDli\u0161",
    u"\u017Elu\u0165ou\u010Dk\u00FD",
    u"k\u016F\u0148",
    u"\u00FAp\u011Bl",
    u"\u010F\u00E1belsk\u00E9",
    u"\u00F3dy",
    u"chata",
    u"ve\u010Der",
    u"m\u011Bsto",
    u"\u0159eka",
    u"chodn\u00EDk",
    u"\u0161kola",
    u"\u010Dlov\u011Bk",
    u"pr\u00E1ce",
    u"n\u00E1dra\u017E\u00ED",
    u"vlak",
    u"p\u0159ij\u00EDzd\u00ED",
    u"z\u00E1pad",
    u"slunce",
    u"hory",
    u"les",
    u"\u0161el",
    u"domov",
    u"cht\u011Bl",
    u"ticho",
    u"mnoho",
    u"lid\u00ED",
    u"\u010Dekalo",
    u"na",
    u"a",
    u"v",
    u"se",
    u"\u017Ee",
    u"kdy\u017E",
    u"ten",
    u"byl",
    u"jsme",
    u"dlouho",
    u"st\u016Fl",
    u"m\u00EDstnost",
    u"okno",
    u"sv\u011Btlo",
    u"ko\u010Dka",
    u"pes",
    u"\u010Derven\u00FD",
    u"d\u00E9\u0161\u0165",
    u"Ob\u010Das",
    u"t\u0159i",
};

}  // namespace

std::u16string CzechProse(std::size_t length, std::uint32_t seed) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<std::size_t> word(0, kWords.size() - 1);
  std::uniform_int_distribution<int> percent(0, 99);
  std::u16string text;
  // The last pass starts below `length` and adds at most a nine-letter word and three more
  // characters, so 32 spare places avoid a reallocation.
  text.reserve(length + 32);
  bool sentenceStart = true;
  while (text.size() < length) {
    std::u16string next;
    if (percent(random) < 3) {
      // A draw of 37 gives "70".
      next = std::u16string(1, static_cast<char16_t>(u'0' + percent(random) % 10)) + u"0";
    } else {
      next = kWords[word(random)];
    }
    if (sentenceStart) {
      // The capitals of the Czech lower-case letters sit 32 (ASCII and Latin-1)
      // or 1 (Latin Extended-A) below them.
      char16_t& first = next[0];
      // Digits and the capital of "Občas" match no branch and stay as they are.
      if (first >= u'a' && first <= u'z') {
        first = static_cast<char16_t>(first - 32);
      } else if (first >= 0xE0 && first < 0x100) {
        first = static_cast<char16_t>(first - 32);
      } else if (first >= 0x100) {
        // Holds only for lower-case first letters, as ž U+017E to Ž U+017D; a listed word starting
        // with such a capital would become another letter.
        first = static_cast<char16_t>(first - 1);
      }
      sentenceStart = false;
    }
    text += next;
    // Of 100 values, 12 end the sentence, 4 of them with a line break, 5 give a comma and 83 a
    // plain space.
    const int end = percent(random);
    if (end < 8) {
      text += u". ";
      sentenceStart = true;
    } else if (end < 10) {
      text += u"?\r\n";
      sentenceStart = true;
    } else if (end < 12) {
      text += u".\r\n";
      sentenceStart = true;
    } else if (end < 17) {
      text += u", ";
    } else {
      text += u' ';
    }
  }
  // Only ever shortens, perhaps inside a word.
  text.resize(length);
  // Never end on half a line break.
  if (!text.empty() && text.back() == u'\r') {
    text.back() = u'.';
  }
  return text;
}
