#include "engine/encoder.h"

#include <cstdint>

namespace morse {

namespace {

using detail::kSentByUnit;

// A character and the one after it, the first in the low half, as one load
// reads them: the two pairs the encoder reads as one unit are recognised with
// one comparison each.
constexpr std::uint32_t Pair(char16_t first, char16_t second) {
  return static_cast<std::uint32_t>(first) | static_cast<std::uint32_t>(second) << 16;
}
constexpr std::uint32_t kDigraphPair = Pair(detail::kDigraphFirst, detail::kDigraphSecond);
constexpr std::uint32_t kLineBreakPair = Pair(u'\r', u'\n');

// The unit of every character value up to the first one past the table,
// which like every later one stands for the untranslatable.
constexpr std::size_t kLastLooked = detail::kUnitOfCharacter.size();
constexpr auto kUnitUpTo = [] {
  std::array<std::uint8_t, kLastLooked + 1> unit{};
  for (std::size_t character = 0; character < kLastLooked; ++character) {
    unit[character] = detail::kUnitOfCharacter[character];
  }
  return unit;
}();

constexpr std::size_t kFirstUnit = detail::kUnitOfCharacter[detail::kDigraphFirst];
static_assert(kFirstUnit != 0 && kFirstUnit < detail::kDigraphUnit);
static_assert(detail::kUnitOfCharacter[u'\r'] == 0);

// The unit of the second character of a pair, which appends nothing.
constexpr std::size_t kSecondUnit = detail::kLineBreakUnit + 1;

// What each unit appends, in 16 bytes: its characters padded, and their
// number in the last place, which no unit fills.
using Sent = std::array<char16_t, 8>;
static_assert(detail::kLongestSentPerCharacter < std::tuple_size_v<Sent>);
constexpr auto kSentOf = [] {
  std::array<Sent, kSecondUnit + 1> sent{};
  for (std::size_t unit = 0; unit < detail::kSentByUnit.size(); ++unit) {
    const detail::SentText& text = detail::kSentByUnit[unit];
    for (std::size_t i = 0; i < text.length; ++i) {
      sent[unit][i] = text.padded[i];
    }
    sent[unit].back() = static_cast<char16_t>(text.length);
  }
  return sent;
}();

// The input characters the loop reads between two claims of room.
constexpr std::size_t kChunk = 64;

}  // namespace

// The first character of either pair is never the second of one ("c" and CR
// are neither "h" nor LF), so whether a character is the second of a pair
// depends only on the one before it, and its unit on it and its neighbours.
std::size_t EncodeText(std::u16string_view InputText, std::u16string& OutputText) {
  constexpr std::size_t kSlack = std::tuple_size_v<decltype(detail::SentText::padded)>;
  constexpr std::size_t kChunkRoom = kChunk * detail::kLongestSentPerCharacter + kSlack;
  const std::size_t size = InputText.size();
  const char16_t* const input = InputText.data();
  std::size_t written = OutputText.size();
  std::size_t position = 0;
  try {
    const std::size_t bound = written + size * detail::kLongestSentPerCharacter + kSlack;
    OutputText.reserve(bound);
    std::size_t room = written;
    char16_t* output = OutputText.data();
    std::size_t second = 0;
    // Every character but the last has one after it.
    while (position + 1 < size) {
      if (written + kChunkRoom > room && room < bound) {
        room = std::min(bound, written + std::max(detail::kEncodeClaim, kChunkRoom));
        OutputText.resize(room);
        output = OutputText.data();
      }
      const std::size_t chunkEnd = std::min(size - 1, position + kChunk);
      for (; position < chunkEnd; ++position) {
        std::uint32_t pair;
        std::memcpy(&pair, input + position, sizeof pair);
        const std::size_t character = pair & 0xFFFF;
        const std::size_t digraph = pair == kDigraphPair ? 1 : 0;
        const std::size_t lineBreak = pair == kLineBreakPair ? 1 : 0;
        // Selected by arithmetic, not by branches the data would decide.
        std::size_t unit = kUnitUpTo[std::min(character, kLastLooked)] +
                           digraph * (detail::kDigraphUnit - kFirstUnit) +
                           lineBreak * detail::kLineBreakUnit;
        unit += second * (kSecondUnit - unit);
        if (unit == 0) {
          OutputText.resize(written);
          return position;
        }
        second = digraph | lineBreak;
        const Sent& sent = kSentOf[unit];
        std::memcpy(output + written, sent.data(), sizeof sent);
        written += sent.back();
      }
    }
    if (position < size && second == 0) {
      if (written + kSlack > room) {
        OutputText.resize(written + kSlack);
        output = OutputText.data();
      }
      const detail::UnitRead read = detail::UnitAt(InputText, position);
      if (read.length != 0) {
        const detail::SentText& sent = kSentByUnit[read.unit];
        std::memcpy(output + written, sent.padded.data(), sizeof sent.padded);
        written += sent.length;
        position += read.length;
      }
    } else if (position < size) {
      ++position;
    }
  } catch (...) {
    OutputText.resize(written);
    throw;
  }
  OutputText.resize(written);
  return position;
}

PartRead EncodeTextPart(std::u16string_view part, std::u16string& OutputText, bool last) {
  if (!last && !part.empty() && (part.back() == detail::kDigraphFirst || part.back() == u'\r')) {
    part.remove_suffix(1);
  }
  const std::size_t read = EncodeText(part, OutputText);
  return {read, read < part.size()};
}

}  // namespace morse
