/*
 * Converts between a box's raw text, where one unit U+2028 or U+2029 ends a line, and the engine's
 * text, where CR LF does. NextBreak is the scanner behind both the search for a break and the
 * count of them. EngineTextFromBox builds a new string, AppendEngineText adds to an existing one,
 * and BoxTextFromEngine wraps the engine's units without copying them.
 */
#include "ui/box_text_conversion.h"

#include <QChar>
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace ui {

namespace {

bool IsBoxLineBreak(QChar c) { return c == QChar::ParagraphSeparator || c == QChar::LineSeparator; }

// The first break in units [from, size), or size. U+2028 and U+2029
// differ in their lowest bit only, so with that bit cleared a break
// is a unit equal to U+2028: tested sixteen units at a time with SSE2, which
// every x86-64 processor has, else four at a time as one 64-bit word.
std::size_t NextBreak(const char16_t* units, std::size_t from, std::size_t size) {
  std::size_t i = from;
#if defined(__SSE2__)
  const __m128i lowBitCleared = _mm_set1_epi16(static_cast<short>(0xFFFE));
  const __m128i lineSeparator = _mm_set1_epi16(0x2028);
  for (; i + 16 <= size; i += 16) {
    const auto breaks = [&](std::size_t at) {
      const __m128i eight = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units + at));
      return _mm_cmpeq_epi16(_mm_and_si128(eight, lowBitCleared), lineSeparator);
    };
    // Packing narrows each 16-bit result to a byte, so the mask has one bit per unit, in order. A
    // break at i + 9 sets bit 9, and the count of trailing zeros gives the 9 back.
    const auto found =
        static_cast<unsigned>(_mm_movemask_epi8(_mm_packs_epi16(breaks(i), breaks(i + 8))));
    if (found != 0) {
      return i + static_cast<std::size_t>(std::countr_zero(found));
    }
  }
#else
  constexpr std::uint64_t kOnes = 0x0001'0001'0001'0001;
  constexpr std::uint64_t kHighs = 0x8000'8000'8000'8000;
  constexpr std::uint64_t kBreaks = kOnes * 0x2028;
  for (; i + 4 <= size; i += 4) {
    std::uint64_t word;
    std::memcpy(&word, units + i, sizeof word);
    // A lane becomes zero exactly where its unit is a break: 0x2029 loses its low bit and cancels
    // against 0x2028.
    const std::uint64_t difference = (word & ~kOnes) ^ kBreaks;
    // Subtracting one from a zero lane sets its high bit. The borrow can also mark a higher lane
    // wrongly, so this tells only that the word holds a break; the loop below finds which unit it
    // is.
    if (((difference - kOnes) & ~difference & kHighs) != 0) {
      break;
    }
  }
#endif
  for (; i < size; ++i) {
    if (IsBoxLineBreak(QChar(units[i]))) {
      return i;
    }
  }
  return size;
}

}  // namespace

std::size_t NextBoxLineBreak(std::u16string_view units, std::size_t from) {
  return NextBreak(units.data(), from, units.size());
}

std::u16string EngineTextFromBox(QStringView rawText) {
  // Each break grows from one unit to two, so counting them first gives the exact length: three
  // units with one break need four.
  const auto breaks = std::count_if(rawText.begin(), rawText.end(), IsBoxLineBreak);
  std::u16string text(static_cast<std::size_t>(rawText.size() + breaks), u'\0');
  char16_t* out = text.data();
  for (const QChar c : rawText) {
    if (IsBoxLineBreak(c)) {
      *out++ = u'\r';
      *out++ = u'\n';
    } else {
      *out++ = c.unicode();
    }
  }
  return text;
}

void AppendEngineText(QStringView rawText, std::u16string& engine) {
  HandEngineText(std::u16string_view(reinterpret_cast<const char16_t*>(rawText.utf16()),
                                     static_cast<std::size_t>(rawText.size())),
                 [&engine](std::u16string_view piece, std::size_t) {
                   engine.append(piece);
                   return true;
                 });
}

std::size_t BoxLineBreaks(QStringView rawText) {
  const auto* units = reinterpret_cast<const char16_t*>(rawText.utf16());
  const auto size = static_cast<std::size_t>(rawText.size());
  std::size_t breaks = 0;
  // A break in the last unit makes the next search start at size, which returns size and ends the
  // loop.
  for (std::size_t at = NextBreak(units, 0, size); at < size; at = NextBreak(units, at + 1, size)) {
    ++breaks;
  }
  return breaks;
}

bool IsMorseText(QStringView text) {
  // Without the first test an empty text would pass, as all_of is true for an empty range. A space
  // makes the text not Morse, while line breaks alone do pass.
  return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) {
    return c == u'.' || c == u'-' || c == u'/' || c == u'\r' || c == u'\n' || IsBoxLineBreak(c);
  });
}

QString BoxTextFromEngine(std::u16string_view text) {
  // The QString refers to the caller's units, so they must stay alive and unchanged as long as it
  // or a copy sharing its data is in use.
  return QString::fromRawData(reinterpret_cast<const QChar*>(text.data()),
                              static_cast<qsizetype>(text.size()));
}

}  // namespace ui
