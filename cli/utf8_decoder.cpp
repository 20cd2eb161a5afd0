#include "cli/utf8_decoder.h"

#include <cstring>

namespace cli {

namespace {

// What a leading byte announces: the bytes that follow it and the range the
// first of them must fall in, which rules out overlong forms, surrogates and
// values above U+10FFFF. No bytes follow a byte that cannot lead.
struct Lead {
  int following;
  std::uint8_t low;
  std::uint8_t high;
};

constexpr Lead LeadOf(std::uint8_t byte) {
  if (byte >= 0xC2 && byte <= 0xDF) {
    return {1, 0x80, 0xBF};
  }
  if (byte == 0xE0) {
    return {2, 0xA0, 0xBF};
  }
  if (byte == 0xED) {
    return {2, 0x80, 0x9F};
  }
  if (byte >= 0xE1 && byte <= 0xEF) {
    return {2, 0x80, 0xBF};
  }
  if (byte == 0xF0) {
    return {3, 0x90, 0xBF};
  }
  if (byte >= 0xF1 && byte <= 0xF3) {
    return {3, 0x80, 0xBF};
  }
  if (byte == 0xF4) {
    return {3, 0x80, 0x8F};
  }
  return {0, 0, 0};
}

// Eight bytes with no byte of 0x80 or above and no line feed, which then
// widen one to one.
bool PlainAsciiEight(const unsigned char* bytes) {
  std::uint64_t word;
  std::memcpy(&word, bytes, sizeof word);
  constexpr std::uint64_t kOnes = 0x0101010101010101;
  constexpr std::uint64_t kHighs = 0x8080808080808080;
  const std::uint64_t lineFeeds = word ^ (kOnes * '\n');
  return ((word | ((lineFeeds - kOnes) & ~lineFeeds)) & kHighs) == 0;
}

// Editors on Windows begin a UTF-8 file with it; it is no part of the text.
constexpr char32_t kByteOrderMark = 0xFEFF;

}  // namespace

void Utf8Decoder::Fail(std::uint64_t sequenceStart, std::uint8_t byte) {
  sequenceStart_ = sequenceStart;
  badByte_ = byte;
  missing_ = -1;
}

bool Utf8Decoder::Append(std::string_view bytes, std::u16string& text) {
  if (missing_ < 0) {
    return false;
  }
  const auto* const data = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t size = bytes.size();
  // Room for the worst case: no byte adds more than two characters, a line
  // feed or the last byte of a character beyond U+FFFF.
  const std::size_t start = text.size();
  text.resize(start + 2 * size);
  char16_t* out = text.data() + start;
  std::size_t i = 0;
  const auto finish = [&](bool result) {
    text.resize(static_cast<std::size_t>(out - text.data()));
    offset_ += i;
    return result;
  };
  while (i < size) {
    if (missing_ == 0) {
      if (i + 8 <= size && PlainAsciiEight(data + i)) {
        for (std::size_t k = 0; k < 8; ++k) {
          out[k] = data[i + k];
        }
        out += 8;
        i += 8;
        afterCarriageReturn_ = data[i - 1] == '\r';
        continue;
      }
      const std::uint8_t byte = data[i];
      if (byte < 0x80) {
        if (byte == '\n' && !afterCarriageReturn_) {
          *out++ = u'\r';
        }
        *out++ = byte;
        afterCarriageReturn_ = byte == '\r';
        ++i;
        continue;
      }
      afterCarriageReturn_ = false;
      // A whole two-byte character, the most common in Czech, goes straight through.
      if (byte >= 0xC2 && byte <= 0xDF && i + 1 < size && (data[i + 1] & 0xC0) == 0x80) {
        *out++ = static_cast<char16_t>(((byte & 0x1F) << 6) | (data[i + 1] & 0x3F));
        i += 2;
        continue;
      }
      const Lead lead = LeadOf(byte);
      if (lead.following == 0) {
        Fail(offset_ + i, byte);
        return finish(false);
      }
      sequenceStart_ = offset_ + i;
      lead_ = byte;
      partial_ = byte & (0x3F >> lead.following);
      missing_ = lead.following;
      nextLow_ = lead.low;
      nextHigh_ = lead.high;
      ++i;
      continue;
    }
    const std::uint8_t byte = data[i];
    if (byte < nextLow_ || byte > nextHigh_) {
      Fail(sequenceStart_, lead_);
      return finish(false);
    }
    partial_ = (partial_ << 6) | (byte & 0x3F);
    nextLow_ = 0x80;
    nextHigh_ = 0xBF;
    ++i;
    if (--missing_ == 0) {
      // Two characters at most, as the room allows for this byte.
      if (partial_ == kByteOrderMark && sequenceStart_ == 0) {
        continue;
      }
      if (partial_ < 0x10000) {
        *out++ = static_cast<char16_t>(partial_);
      } else {
        const char32_t above = partial_ - 0x10000;
        *out++ = static_cast<char16_t>(0xD800 + (above >> 10));
        *out++ = static_cast<char16_t>(0xDC00 + (above & 0x3FF));
      }
    }
  }
  return finish(true);
}

bool Utf8Decoder::Finish() {
  if (missing_ > 0) {
    Fail(sequenceStart_, lead_);
  }
  return missing_ == 0;
}

}  // namespace cli
