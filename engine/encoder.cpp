#include "engine/encoder.h"

#include <cstdint>

namespace engine {

namespace {

using detail::kSentByUnit;

// The unit of every character value up to the first one past the table,
// which like every later one stands for the untranslatable; the two that may
// begin a pair, "c" and CR, marked to be decided with the character after.
constexpr std::size_t kLastLooked = detail::kUnitOfCharacter.size();
constexpr std::uint8_t kPairMark = 0x80;
constexpr auto kUnitUpTo = [] {
  std::array<std::uint8_t, kLastLooked + 1> unit{};
  for (std::size_t character = 0; character < kLastLooked; ++character) {
    unit[character] = detail::kUnitOfCharacter[character];
  }
  unit[detail::kDigraphFirst] |= kPairMark;
  unit[u'\r'] |= kPairMark;
  return unit;
}();
static_assert(detail::kLineBreakUnit < kPairMark);

// What each unit appends, in 16 bytes: its characters padded, and their
// number in the last place, which no unit fills.
using Sent = std::array<char16_t, 8>;
static_assert(detail::kLongestSentPerCharacter < std::tuple_size_v<Sent>);
constexpr auto kSentOf = [] {
  std::array<Sent, detail::kLineBreakUnit + 1> sent{};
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

// A character is looked up alone, but for the two that may begin a pair,
// which are rare: only they take a branch that the text decides.
std::size_t EncodeText(std::u16string_view InputText, std::u16string& OutputText) {
  constexpr std::size_t kSlack = std::tuple_size_v<Sent>;
  constexpr std::size_t kChunkRoom = (kChunk + 1) * detail::kLongestSentPerCharacter + kSlack;
  const std::size_t size = InputText.size();
  const char16_t* const input = InputText.data();
  std::size_t written = OutputText.size();
  std::size_t position = 0;
  try {
    const std::size_t bound = written + size * detail::kLongestSentPerCharacter + kSlack;
    OutputText.reserve(bound);
    std::size_t room = written;
    char16_t* output = OutputText.data();
    const auto append = [&](std::size_t unit) {
      const Sent& sent = kSentOf[unit];
      std::memcpy(output + written, sent.data(), sizeof sent);
      written += sent.back();
    };
    // Every character the loop reads but the last has one after it.
    while (position + 1 < size) {
      if (written + kChunkRoom > room && room < bound) {
        room = std::min(bound, written + std::max(detail::kEncodeClaim, kChunkRoom));
        OutputText.resize(room);
        output = OutputText.data();
      }
      const std::size_t chunkEnd = std::min(size - 1, position + kChunk);
      while (position < chunkEnd) {
        const std::size_t character = input[position];
        const std::size_t unit = kUnitUpTo[std::min(character, kLastLooked)];
        // Neither the untranslatable (0) nor the start of a pair.
        if (unit - 1 < kPairMark - 1) [[likely]] {
          append(unit);
          ++position;
          continue;
        }
        const char16_t next = input[position + 1];
        if (character == detail::kDigraphFirst) {
          const bool digraph = next == detail::kDigraphSecond;
          append(digraph ? detail::kDigraphUnit : unit & ~std::size_t{kPairMark});
          position += digraph ? 2 : 1;
        } else if (character == u'\r' && next == u'\n') {
          append(detail::kLineBreakUnit);
          position += 2;
        } else {
          OutputText.resize(written);
          return position;
        }
      }
    }
    if (position + 1 == size) {
      if (written + kSlack > room) {
        OutputText.resize(written + kSlack);
        output = OutputText.data();
      }
      const detail::UnitRead read = detail::UnitAt(InputText, position);
      if (read.length != 0) {
        append(read.unit);
        position += read.length;
      }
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

}  // namespace engine
