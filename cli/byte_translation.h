#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "cli/stream_translation.h"
#include "cli/text_position.h"
#include "engine/alphabet.h"
#include "engine/code_table.h"

namespace cli {

// StreamTranslation's output and stops, byte for byte, made without the
// engine's UTF-16 text: the encoder's characters and the Morse signs go
// straight from the UTF-8 input to the output bytes, Morse 64 bytes at a
// time, and the line and column are known from the line breaks met, not
// counted over every character. At the first byte it leaves to the plain
// translation (a character that stops or is not one it knows, a carriage
// return without a line feed, a byte that is not UTF-8) the rest of the
// input goes to a StreamTranslation begun at that byte, which finds whether
// and why it stops. Memory is bounded by the largest block.
class ByteTranslation {
 public:
  // `table` must have been filled and must outlive the translation.
  ByteTranslation(Direction direction, const engine::CodeTable& table);

  // The translation of the next block of input, valid until the next call:
  // nothing once the translation has stopped (see stop()).
  std::string_view Translate(std::string_view block);

  // Ends the input: the translation of what only the end decides.
  std::string_view Finish();

  const std::optional<Stop>& stop() const;

 private:
  // The output of one unit, padded so that one eight-byte copy writes it.
  struct Sent {
    std::uint64_t bytes = 0;
    std::uint64_t length = 0;
  };

  // Translates the start of `size` bytes at `data` into the output, and
  // gives how many it took: all, but for an end of fewer than three bytes
  // that only the next block decides (unless `last`), or up to the byte it
  // hands to the plain translation.
  std::size_t Run(const unsigned char* data, std::size_t size, bool last);
  std::size_t Encode(const unsigned char* data, std::size_t from, std::size_t size, bool last);
  std::size_t Decode(const unsigned char* data, std::size_t from, std::size_t size, bool last);
  // Notes a line feed at `offset`, after the continuation bytes counted.
  void LineBreakAt(std::uint64_t offset);
  void HandOver(std::uint64_t offset);
  // Gives the rest of the input to the plain translation and its output to this call's.
  void Pass(std::string_view rest);
  std::string_view Output() const { return {output_.data(), written_}; }

  Direction direction_;
  const engine::CodeTable& table_;

  // Encoding: the output of every ASCII character and of every character of
  // two bytes, by its value (length 0 for the ones decided elsewhere), the
  // "c" and the digraph "ch".
  std::array<Sent, 0x80> ascii_{};
  std::array<Sent, 0x800> twoBytes_{};
  Sent c_;
  Sent digraph_;

  // Decoding: the text of every code by its length and its signs, the first
  // in the lowest bit ("-" a 1), at (1 << length) - 1 + signs, and one slot
  // more, empty, for every longer code; the code not yet closed.
  static constexpr std::size_t kTooLong = engine::kCodeSlots;
  std::array<Sent, engine::kCodeSlots + 1> codes_{};
  std::uint64_t signs_ = 0;
  std::size_t signCount_ = 0;

  // Where the input is: the bytes taken before the ones being translated,
  // the line breaks, and where the line began, in bytes and in the bytes
  // that continue a character before it.
  std::uint64_t offset_ = 0;
  std::uint64_t lineBreaks_ = 0;
  std::uint64_t lineStart_ = 0;
  std::uint64_t continuations_ = 0;
  std::uint64_t lineStartContinuations_ = 0;

  // The undecided end of the last block.
  std::string carry_;
  // The output room, never shrunk, and what this call wrote into it.
  std::string output_;
  std::size_t written_ = 0;
  std::optional<StreamTranslation> plain_;
  std::string plainOutput_;
};

}  // namespace cli
