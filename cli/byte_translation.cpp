/*
 * Turns input bytes into output bytes through tables filled once in the constructor, and leaves
 * that fast route for good at the first byte the tables do not settle. Translate and Finish feed
 * Run, which steps over a leading byte-order mark and picks Encode or Decode; these write into
 * output_ from written_ on and report how far they got. What they leave is either a short
 * undecided end, kept in carry_ and joined to the next block, or, once HandOver has set plain_,
 * the rest of the input, which Pass forwards. Later calls then go straight to plain_.
 */
#include "cli/byte_translation.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "engine/encoder.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace cli {

namespace {

// The most output bytes one input byte makes ("." sends "....../"), and the
// room one eight-byte copy may write past the end.
constexpr std::size_t kMostPerByte = engine::kLongestCode + 1;
constexpr std::size_t kCopySlack = 8;
// The junction of a carried end and the next block: the carry is at most
// two bytes (a part of the byte-order mark), and three decide any of it.
constexpr std::size_t kJunction = 8;
constexpr unsigned char kByteOrderMark[] = {0xEF, 0xBB, 0xBF};

// The translators' output is ASCII, and a CR LF pair, which becomes a line feed.
template <typename Text>
void SetSent(std::uint64_t& bytes, std::uint64_t& length, const Text& text) {
  // Eight characters are the limit, so a text may have no more once its carriage returns are
  // dropped. The buffer is copied in memory order, so the later eight-byte copies write the
  // characters in the right order on any endianness.
  char narrow[8] = {};
  std::size_t count = 0;
  for (const char16_t unit : text) {
    if (unit != u'\r') {
      narrow[count++] = static_cast<char>(unit);
    }
  }
  std::memcpy(&bytes, narrow, sizeof bytes);
  length = count;
}

// Which of 64 bytes are each Morse byte, a bit each, the first byte lowest.
struct MorseBytes {
  std::uint64_t dots = 0;
  std::uint64_t dashes = 0;
  std::uint64_t slashes = 0;
  std::uint64_t lineFeeds = 0;
};

// Reads exactly 64 bytes, so the caller must have that many left; `data` needs no alignment.
MorseBytes MorseBytesOf(const unsigned char* data) {
  MorseBytes masks;
#if defined(__SSE2__)
  const auto mask = [](__m128i bytes, char c) {
    return static_cast<std::uint64_t>(
        static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(c)))));
  };
  for (std::size_t i = 0; i < 4; ++i) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + 16 * i));
    masks.dots |= mask(bytes, '.') << (16 * i);
    masks.dashes |= mask(bytes, '-') << (16 * i);
    masks.slashes |= mask(bytes, '/') << (16 * i);
    masks.lineFeeds |= mask(bytes, '\n') << (16 * i);
  }
#else
  for (std::size_t i = 0; i < 64; ++i) {
    const std::uint64_t bit = std::uint64_t{1} << i;
    masks.dots |= data[i] == '.' ? bit : 0;
    masks.dashes |= data[i] == '-' ? bit : 0;
    masks.slashes |= data[i] == '/' ? bit : 0;
    masks.lineFeeds |= data[i] == '\n' ? bit : 0;
  }
#endif
  return masks;
}

}  // namespace

ByteTranslation::ByteTranslation(Direction direction, const engine::CodeTable& table)
    : direction_(direction), table_(table) {
  namespace detail = engine::detail;
  // Both tables are indexed by character value, and the smaller one bounds the loop. Characters
  // without a unit keep length 0, which Encode takes as "not settled here".
  const std::size_t characters = std::min(detail::kUnitOfCharacter.size(), twoBytes_.size());
  for (std::size_t c = 0; c < characters; ++c) {
    const std::size_t unit = detail::kUnitOfCharacter[c];
    if (unit == 0) {
      continue;
    }
    const detail::SentText& sent = detail::kSentByUnit[unit];
    Sent& mine = c < ascii_.size() ? ascii_[c] : twoBytes_[c];
    SetSent(mine.bytes, mine.length, std::u16string_view(sent.padded.data(), sent.length));
  }
  // "c" looks at the character after it; CR and LF are line breaks.
  c_ = ascii_[static_cast<unsigned char>(detail::kDigraphFirst)];
  // An emptied slot makes Encode fall through to its own branches for these three, which would
  // otherwise never be reached if the table had an output for them.
  ascii_[static_cast<unsigned char>(detail::kDigraphFirst)] = {};
  ascii_['\r'] = {};
  ascii_['\n'] = {};
  const detail::SentText& digraph = detail::kSentByUnit[detail::kDigraphUnit];
  SetSent(digraph_.bytes, digraph_.length,
          std::u16string_view(digraph.padded.data(), digraph.length));

  // Goes through every possible code up to the longest. The lengths fill consecutive ranges:
  // length 0 has slot 0, length 1 slots 1 and 2, length 2 slots 3 to 6. For ".-" the dash is the
  // second sign, so signs is 2 and the slot is 4 - 1 + 2 = 5. Codes the table does not know stay
  // empty.
  for (std::size_t length = 0; length <= engine::kLongestCode; ++length) {
    for (std::uint64_t signs = 0; signs < (std::uint64_t{1} << length); ++signs) {
      std::u16string code;
      for (std::size_t i = 0; i < length; ++i) {
        code += ((signs >> i) & 1) != 0 ? u'-' : u'.';
      }
      if (const auto text = table.TextForCode(code)) {
        Sent& sent = codes_[(std::size_t{1} << length) - 1 + signs];
        SetSent(sent.bytes, sent.length, *text);
      }
    }
  }
}

// Only the plain translation can stop, so before the hand-over there is an empty value to refer
// to.
const std::optional<Stop>& ByteTranslation::stop() const {
  static const std::optional<Stop> kNone;
  return plain_ ? plain_->stop() : kNone;
}

// continuations_ must be up to date here, as it becomes the base for the columns of the new line.
void ByteTranslation::LineBreakAt(std::uint64_t offset) {
  ++lineBreaks_;
  lineStart_ = offset + 1;
  lineStartContinuations_ = continuations_;
}

// The column counts characters, not bytes. With a line begun at byte 10, this byte at 15 and one
// two-byte character between them, it is 1 + 5 - 1 = 5. The caller must first write its local
// continuation count back.
void ByteTranslation::HandOver(std::uint64_t offset) {
  const TextPosition at{lineBreaks_ + 1,
                        1 + (offset - lineStart_) - (continuations_ - lineStartContinuations_)};
  plain_.emplace(direction_, table_, at, offset);
}

// Appends behind what the fast route wrote in this call, so written_ must already be final for
// that part.
void ByteTranslation::Pass(std::string_view rest) {
  plainOutput_.clear();
  plain_->Translate(rest, plainOutput_);
  std::memcpy(output_.data() + written_, plainOutput_.data(), plainOutput_.size());
  written_ += plainOutput_.size();
}

std::string_view ByteTranslation::Translate(std::string_view block) {
  if (plain_) {
    plainOutput_.clear();
    plain_->Translate(block, plainOutput_);
    return plainOutput_;
  }
  const std::size_t room = kMostPerByte * (block.size() + kJunction) + 2 * kCopySlack;
  if (output_.size() < room) {
    output_.resize(room);
  }
  written_ = 0;
  std::size_t from = 0;
  if (!carry_.empty()) {
    // With one byte carried and a long block, seven bytes are taken to make a junction of eight.
    const std::size_t taken = std::min(block.size(), kJunction - carry_.size());
    const std::string junction = carry_ + std::string(block.substr(0, taken));
    const std::size_t used =
        Run(reinterpret_cast<const unsigned char*>(junction.data()), junction.size(), false);
    if (plain_) {
      Pass(std::string_view(junction).substr(used));
      Pass(block.substr(taken));
      return Output();
    }
    // Not even the carry was decided, which happens only when the block was too short to fill the
    // junction. The whole block is in the junction then, so nothing of it is lost by returning.
    if (used < carry_.size()) {
      carry_ = junction.substr(used);
      return Output();
    }
    // Only block bytes already translated are skipped. If the junction of one carried and seven
    // new bytes ends in an undecided "c", used is 7 and from is 6, so the "c" is read again from
    // the block with its successor in view.
    from = used - carry_.size();
    carry_.clear();
  }
  const std::string_view rest = block.substr(from);
  const std::size_t used =
      Run(reinterpret_cast<const unsigned char*>(rest.data()), rest.size(), false);
  if (plain_) {
    Pass(rest.substr(used));
  } else {
    carry_ = rest.substr(used);
  }
  return Output();
}

std::string_view ByteTranslation::Finish() {
  if (plain_) {
    plainOutput_.clear();
    plain_->Finish(plainOutput_);
    return plainOutput_;
  }
  // Translate may never have been called, so the room cannot be taken for granted.
  if (output_.size() < kMostPerByte * kJunction + 2 * kCopySlack) {
    output_.resize(kMostPerByte * kJunction + 2 * kCopySlack);
  }
  written_ = 0;
  // With `last` set nothing stays undecided: the carry is either translated or handed over.
  const std::size_t used =
      Run(reinterpret_cast<const unsigned char*>(carry_.data()), carry_.size(), true);
  if (plain_) {
    Pass(std::string_view(carry_).substr(used));
    plainOutput_.clear();
    plain_->Finish(plainOutput_);
    std::memcpy(output_.data() + written_, plainOutput_.data(), plainOutput_.size());
    written_ += plainOutput_.size();
  }
  carry_.clear();
  return Output();
}

std::size_t ByteTranslation::Run(const unsigned char* data, std::size_t size, bool last) {
  std::size_t from = 0;
  // A byte-order mark is skipped at the very start only.
  if (offset_ == 0 && size > 0 && data[0] == kByteOrderMark[0]) {
    const std::size_t seen = std::min(size, sizeof kByteOrderMark);
    if (std::memcmp(data, kByteOrderMark, seen) == 0) {
      // Taking nothing leaves offset_ at 0, so the check is made again when more bytes have come.
      if (seen < sizeof kByteOrderMark && !last) {
        return 0;
      }
      if (seen == sizeof kByteOrderMark) {
        from = seen;
        // Columns count from after the mark, so the first character is still column 1.
        lineStart_ = seen;
      }
    }
  }
  const std::size_t used = direction_ == Direction::kEncode ? Encode(data, from, size, last)
                                                            : Decode(data, from, size, last);
  // Advanced only afterwards, because Encode and Decode add offset_ to their index to get
  // positions in the whole input.
  offset_ += used;
  return used;
}

std::size_t ByteTranslation::Encode(const unsigned char* data, std::size_t from, std::size_t size,
                                    bool last) {
  constexpr auto kFirst = static_cast<unsigned char>(engine::detail::kDigraphFirst);
  constexpr auto kSecond = static_cast<unsigned char>(engine::detail::kDigraphSecond);
  // The output bytes may alias any member, so the loop keeps its own
  // pointer and count and gives them back once.
  char* out = output_.data() + written_;
  std::uint64_t continuations = continuations_;
  const auto put = [&out](const Sent& sent) {
    std::memcpy(out, &sent.bytes, sizeof sent.bytes);
    out += sent.length;
  };
  const auto lineBreak = [&](std::uint64_t offset) {
    *out++ = '\n';
    // LineBreakAt reads the member, so the local count is stored first.
    continuations_ = continuations;
    LineBreakAt(offset);
  };
  const auto done = [&](std::size_t at) {
    written_ = static_cast<std::size_t>(out - output_.data());
    continuations_ = continuations;
    return at;
  };
  std::size_t at = from;
  while (at < size) {
    const unsigned char byte = data[at];
    if (byte < 0x80) {
      const Sent& sent = ascii_[byte];
      if (sent.length != 0) {
        put(sent);
        ++at;
        continue;
      }
      // A "c" as the last byte waits for the next block, which may begin with the digraph's second
      // letter; at the end of the input it is sent alone.
      if (byte == kFirst && (at + 1 < size || last)) {
        const bool digraph = at + 1 < size && data[at + 1] == kSecond;
        put(digraph ? digraph_ : c_);
        at += digraph ? 2 : 1;
        continue;
      }
      if (byte == '\n') {
        lineBreak(offset_ + at);
        ++at;
        continue;
      }
      if (byte == '\r' && at + 1 < size && data[at + 1] == '\n') {
        // The break is noted at the line feed, so the next line starts after both bytes.
        lineBreak(offset_ + at + 1);
        at += 2;
        continue;
      }
      if ((byte == kFirst || byte == '\r') && at + 1 == size && !last) {
        return done(at);
      }
    } else if (byte >= 0xC2 && byte <= 0xDF) {
      if (at + 1 == size && !last) {
        return done(at);
      }
      if (at + 1 < size && (data[at + 1] & 0xC0) == 0x80) {
        // Joins the five low bits of the first byte and the six of the second: C4 8D gives 0x100 +
        // 0x0D = 0x10D.
        const Sent& sent = twoBytes_[((byte & 0x1Fu) << 6) | (data[at + 1] & 0x3Fu)];
        if (sent.length != 0) {
          put(sent);
          ++continuations;
          at += 2;
          continue;
        }
      }
    }
    // Must precede HandOver, which reads continuations_, and Pass, which reads written_.
    done(at);
    HandOver(offset_ + at);
    return at;
  }
  return done(at);
}

std::size_t ByteTranslation::Decode(const unsigned char* data, std::size_t from, std::size_t size,
                                    bool last) {
  constexpr std::size_t kChunk = 64;
  // As in Encode, the loop's state lives in locals.
  char* out = output_.data() + written_;
  std::uint64_t signs = signs_;
  std::size_t count = signCount_;
  const auto addSigns = [&signs, &count](std::uint64_t dashes, std::size_t added) {
    if (count + added > engine::kLongestCode) {
      // One past the longest marks the code as too long. Further signs keep it so until closeCode
      // resets the count.
      count = engine::kLongestCode + 1;
      return;
    }
    signs |= (dashes & ((std::uint64_t{1} << added) - 1)) << count;
    count += added;
  };
  const auto closeCode = [&] {
    const Sent& sent =
        codes_[count <= engine::kLongestCode ? (std::size_t{1} << count) - 1 + signs : kTooLong];
    std::memcpy(out, &sent.bytes, sizeof sent.bytes);
    out += sent.length;
    signs = 0;
    count = 0;
  };
  const auto lineBreak = [&](std::uint64_t offset) {
    *out++ = '\n';
    LineBreakAt(offset);
  };
  const auto done = [&](std::size_t at) {
    written_ = static_cast<std::size_t>(out - output_.data());
    signs_ = signs;
    signCount_ = count;
    return at;
  };
  std::size_t at = from;
  while (at < size) {
    if (at + kChunk <= size) {
      const MorseBytes masks = MorseBytesOf(data + at);
      // All 64 bits set means that the chunk holds nothing but Morse bytes.
      if ((masks.dots | masks.dashes | masks.slashes | masks.lineFeeds) == ~std::uint64_t{0}) {
        // Signs gather between the "/" and line feeds; each "/" closes a
        // code, each line feed is copied where it stands.
        std::uint64_t events = masks.slashes | masks.lineFeeds;
        std::size_t start = 0;
        while (events != 0) {
          const auto event = static_cast<std::size_t>(std::countr_zero(events));
          // Clears the lowest set bit, so the events come in input order.
          events &= events - 1;
          // For a chunk starting ".-/" the event is 2 and start is 0: two signs are added, with
          // the dash in bit 1. Two events in a row add none.
          addSigns(masks.dashes >> start, event - start);
          if (((masks.slashes >> event) & 1) != 0) {
            closeCode();
          } else {
            lineBreak(offset_ + at + event);
          }
          start = event + 1;
        }
        // Signs after the last event stay open for the next chunk or block. When the event was the
        // last byte, start is 64, and a shift by that much would be undefined.
        if (start < kChunk) {
          addSigns(masks.dashes >> start, kChunk - start);
        }
        at += kChunk;
        continue;
      }
    }
    // Byte by byte to the end of the chunk, where it holds anything else.
    const std::size_t end = std::min(size, at + kChunk);
    while (at < end) {
      const unsigned char byte = data[at];
      if (byte == '.' || byte == '-') {
        addSigns(byte == '-' ? 1 : 0, 1);
        ++at;
      } else if (byte == '/') {
        closeCode();
        ++at;
      } else if (byte == '\n') {
        lineBreak(offset_ + at);
        ++at;
      } else if (byte == '\r' && at + 1 < size && data[at + 1] == '\n') {
        lineBreak(offset_ + at + 1);
        at += 2;
      } else if (byte == '\r' && at + 1 == size && !last) {
        return done(at);
      } else {
        done(at);
        HandOver(offset_ + at);
        return at;
      }
    }
  }
  return done(at);
}

}  // namespace cli
