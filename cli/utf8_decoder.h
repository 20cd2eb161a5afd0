#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace cli {

// Turns UTF-8, given in blocks that may split a character anywhere, into the
// engine's text: UTF-16, with every line break as CR LF. A line feed is a line
// break, and so is a carriage return followed by a line feed; a carriage
// return on its own stays one, where the engine stops, as the window's does.
// A byte-order mark at the very start is skipped, as text tools skip it;
// anywhere else it is a character like any other.
class Utf8Decoder {
 public:
  Utf8Decoder() = default;
  // A decoder for the rest of an input whose first `offset` bytes were read
  // elsewhere and ended with a whole character that is not a carriage return.
  explicit Utf8Decoder(std::uint64_t offset) : offset_(offset) {}

  // Appends the characters of `bytes` to `text`. Returns false at the first
  // byte that cannot continue a well-formed text, having appended every
  // character before it; the decoder is then spent.
  bool Append(std::string_view bytes, std::u16string& text);

  // Whether the input may end here: false when it ends inside a character.
  bool Finish();

  // After a failure: where the first ill-formed character begins, counted
  // from 0, and its first byte. A character is ill-formed when a byte cannot
  // begin one, a byte cannot continue it, or the input ends inside it.
  std::uint64_t BadSequenceOffset() const { return sequenceStart_; }
  std::uint8_t BadByte() const { return badByte_; }

 private:
  void Fail(std::uint64_t sequenceStart, std::uint8_t byte);

  // Bytes read so far, and where the character being read began.
  std::uint64_t offset_ = 0;
  std::uint64_t sequenceStart_ = 0;
  // The character being read: its first byte, its value so far, the bytes it still needs and
  // the range its next byte must fall in.
  std::uint8_t lead_ = 0;
  char32_t partial_ = 0;
  int missing_ = 0;
  std::uint8_t nextLow_ = 0x80;
  std::uint8_t nextHigh_ = 0xBF;
  // Whether the last byte was a carriage return, whose line feed then
  // completes a line break already begun.
  bool afterCarriageReturn_ = false;
  std::uint8_t badByte_ = 0;
};

}  // namespace cli
