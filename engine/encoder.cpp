#include "engine/encoder.h"

#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/part_threads.h"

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

// Whether the units of a text cut at `position` are those of its two sides
// read alone: no "ch" or CR LF is cut. Neither "h" nor LF begins a pair, so a
// cut after either is always one.
bool CutsNoPair(std::u16string_view text, std::size_t position) {
  const char16_t before = text[position - 1];
  const char16_t after = text[position];
  return !(before == detail::kDigraphFirst && after == detail::kDigraphSecond) &&
         !(before == u'\r' && after == u'\n');
}

// Calls `sent` with each unit of `part` read alone, its end the end of the
// text, up to the first character without a unit; returns the characters
// read.
template <typename Sent>
std::size_t WalkUnits(std::u16string_view part, Sent&& sent) {
  const std::size_t size = part.size();
  std::size_t position = 0;
  while (position + 1 < size) {
    const std::size_t character = part[position];
    const std::size_t unit = kUnitUpTo[std::min(character, kLastLooked)];
    if (unit - 1 < kPairMark - 1) [[likely]] {
      sent(unit);
      ++position;
      continue;
    }
    const char16_t next = part[position + 1];
    if (character == detail::kDigraphFirst) {
      const bool digraph = next == detail::kDigraphSecond;
      sent(digraph ? detail::kDigraphUnit : unit & ~std::size_t{kPairMark});
      position += digraph ? 2 : 1;
    } else if (character == u'\r' && next == u'\n') {
      sent(detail::kLineBreakUnit);
      position += 2;
    } else {
      return position;
    }
  }
  if (position + 1 == size) {
    const detail::UnitRead read = detail::UnitAt(part, position);
    if (read.length != 0) {
      sent(read.unit);
      position += read.length;
    }
  }
  return position;
}

// What the first pass learns of one part.
struct Counted {
  std::size_t read = 0;
  std::size_t length = 0;
};

Counted CountPart(std::u16string_view part) noexcept {
  Counted counted;
  counted.read = WalkUnits(part, [&](std::size_t unit) { counted.length += kSentOf[unit].back(); });
  return counted;
}

// Writes the `length` characters that the units of `part` make at `output`,
// and nothing past them: the fixed-size copies stop short of the end, so that
// a part never writes into the next one's output.
void WritePart(std::u16string_view part, char16_t* output, std::size_t length) noexcept {
  constexpr std::size_t kSlack = std::tuple_size_v<Sent>;
  char16_t* const end = output + length;
  WalkUnits(part, [&](std::size_t unit) {
    const Sent& sent = kSentOf[unit];
    if (static_cast<std::size_t>(end - output) >= kSlack) [[likely]] {
      std::memcpy(output, sent.data(), sizeof sent);
    } else {
      std::memcpy(output, sent.data(), sent.back() * sizeof(char16_t));
    }
    output += sent.back();
  });
}

// The threads that encode the parts beside the calling thread, one fewer
// than the parts may be, started when a text is first cut into parts.
detail::PartThreads& SharedThreads() {
  static detail::PartThreads threads(
      std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, detail::kEncodeMostParts) -
      1);
  return threads;
}

}  // namespace

namespace detail {

std::size_t EncodeTextInParts(std::u16string_view InputText, std::u16string& OutputText,
                              std::size_t parts) {
  const std::size_t size = InputText.size();
  parts = std::clamp<std::size_t>(parts, 1, std::max<std::size_t>(size, 1));
  // Cuts near equal shares, each moved past a pair it would split.
  std::vector<std::size_t> cuts(parts + 1, size);
  cuts[0] = 0;
  for (std::size_t part = 1; part < parts; ++part) {
    std::size_t cut = std::max(cuts[part - 1], size / parts * part);
    if (cut > 0 && cut < size && !CutsNoPair(InputText, cut)) {
      ++cut;
    }
    cuts[part] = cut;
  }
  const auto partText = [&](std::size_t part) {
    return InputText.substr(cuts[part], cuts[part + 1] - cuts[part]);
  };
  // The parts are counted, the room for the output up to the first part that
  // stops claimed, and the parts written, each pass on the threads when no
  // other text is being encoded on them, else on the calling thread alone.
  PartThreads& threads = SharedThreads();
  const std::unique_lock<std::mutex> ours(threads.Busy(), std::try_to_lock);
  const auto onParts = [&](auto& work) {
    if (ours.owns_lock()) {
      threads.Run(parts, work);
    } else {
      for (std::size_t part = 0; part < parts; ++part) {
        work(part);
      }
    }
  };
  std::vector<Counted> counted(parts);
  auto count = [&](std::size_t part) { counted[part] = CountPart(partText(part)); };
  onParts(count);
  // The text ends where the first part that stops does.
  std::size_t used = 0;
  while (used + 1 < parts && counted[used].read == cuts[used + 1] - cuts[used]) {
    ++used;
  }
  ++used;
  std::vector<std::size_t> starts(used);
  std::size_t length = OutputText.size();
  for (std::size_t part = 0; part < used; ++part) {
    starts[part] = length;
    length += counted[part].length;
  }
  // The same capacity as the loop of one part leaves; the room claimed at
  // once, as long as the output, so that nothing is checked while writing.
  OutputText.reserve(OutputText.size() + size * kLongestSentPerCharacter + std::tuple_size_v<Sent>);
  OutputText.resize(length);
  char16_t* const output = OutputText.data();
  auto write = [&](std::size_t part) {
    if (part < used) {
      WritePart(partText(part).substr(0, counted[part].read), output + starts[part],
                counted[part].length);
    }
  };
  onParts(write);
  return cuts[used - 1] + counted[used - 1].read;
}

}  // namespace detail

// A character is looked up alone, but for the two that may begin a pair,
// which are rare: only they take a branch that the text decides.
std::size_t EncodeText(std::u16string_view InputText, std::u16string& OutputText) {
  if (InputText.size() >= detail::kEncodeSplitFrom) {
    const std::size_t parts =
        std::min({std::size_t{std::thread::hardware_concurrency()}, detail::kEncodeMostParts,
                  InputText.size() / detail::kEncodePartLeast});
    if (parts > 1) {
      return detail::EncodeTextInParts(InputText, OutputText, parts);
    }
  }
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
